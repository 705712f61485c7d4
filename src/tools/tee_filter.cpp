/*
 * Copies text lines through a buffered reader with one byte of look-ahead. CopyTextLines peeks at
 * a byte, decides what it means and then advances position itself, so PeekByte may be asked again
 * for the same byte. End of input and read failure travel as negative codes beside the byte
 * values.
 */
#include "tools/tee_filter.h"

#include <string>

#include "platform/standard_streams.h"
#include "text/counted_string.h"

namespace tav {
namespace {

constexpr int kEndOfInput = -1;
constexpr int kReadFailed = -2;
constexpr char kCtrlZ = 0x1A;

// Text-file reading with look-ahead, as the end test before each line needs.
struct LineInput {
  HostFile file = kNoHostFile;
  char buffer[4096];
  long length = 0;
  long position = 0;
  bool endFlag = false;
};

int PeekByte(LineInput& in) {
  if (in.endFlag) return kEndOfInput;
  // Refills only when every buffered byte has been used.
  if (in.position == in.length) {
    long n = ReadAvailable(in.file, in.buffer, sizeof in.buffer);
    if (n < 0) return kReadFailed;
    in.position = 0;
    in.length = n;
    if (n == 0) in.endFlag = true;
  }
  // Ctrl-Z ends the text for good, whatever follows it.
  if (in.endFlag || in.buffer[in.position] == kCtrlZ) {
    in.endFlag = true;
    return kEndOfInput;
  }
  // Through unsigned char, FFh becomes 255 and cannot be mistaken for the negative kEndOfInput.
  return static_cast<unsigned char>(in.buffer[in.position]);
}

bool WriteLine(HostFile file, const std::string& line) {
  return WriteHostFile(file, line.data(), static_cast<long>(line.size())) == static_cast<long>(line.size());
}

}  // namespace

int CopyTextLines(HostFile input, HostFile output, HostFile copy) {
  LineInput in;
  in.file = input;
  for (;;) {
    int c = PeekByte(in);
    if (c == kEndOfInput) return kDosNoError;
    if (c == kReadFailed) return LastDosError();
    CountedString<kMaxTeeLine> line;
    while ((c = PeekByte(in)) >= 0 && c != '\r') {
      line.Append(static_cast<char>(c));  // beyond 255 the rest is skipped
      ++in.position;
    }
    if (c == '\r') {
      ++in.position;
      c = PeekByte(in);
      if (c == '\n') ++in.position;
    }
    // Tested before writing: a line broken off by a read error is dropped, while one that stops at
    // the end of input is still written.
    if (c == kReadFailed) return LastDosError();
    std::string text = line.Str() + "\r\n";
    if (!WriteLine(output, text)) return LastDosError();
    if (copy != kNoHostFile && !WriteLine(copy, text)) return LastDosError();
  }
}

}  // namespace tav
