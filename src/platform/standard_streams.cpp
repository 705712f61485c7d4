#include "platform/standard_streams.h"

#include <string>

#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/host.h"

namespace tav {

void WriteErrorLine(std::string_view text) {
  FlushConsole();  // after the output lines held before it
  std::string line(text);
  line += kConsoleLineEnd;
  WriteHostFile(StandardHostFile(StandardStream::Error), line.data(), static_cast<long>(line.size()));
}

void WriteErrorText(std::string_view text) {
  WriteHostFile(StandardHostFile(StandardStream::Error), text.data(), static_cast<long>(text.size()));
}

}  // namespace tav
