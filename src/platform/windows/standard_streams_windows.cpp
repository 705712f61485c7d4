// Windows implementation of the standard streams: the process's standard
// handles, replaced with SetStdHandle.
#include "platform/standard_streams.h"

#include "platform/device_names.h"
#include "platform/termination_signals.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

DWORD StandardOf(StandardStream stream) {
  return stream == StandardStream::Input    ? STD_INPUT_HANDLE
         : stream == StandardStream::Output ? STD_OUTPUT_HANDLE
                                            : STD_ERROR_HANDLE;
}

HostFile Failed(DWORD error) {
  FailWithHostError(error);
  return kNoHostFile;
}

}  // namespace

HostFile OpenRedirectionFile(std::string_view path, RedirectionMode mode) {
  bool read = mode == RedirectionMode::Read;
  std::string real = DosDeviceOf(path) == DosDevice::Console ? std::string(read ? "CONIN$" : "CONOUT$")
                                                             : ResolveHostPath(path);
  if (real.empty()) return Failed(ERROR_FILE_NOT_FOUND);
  DWORD attributes = GetFileAttributesU(real.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Failed(ERROR_ACCESS_DENIED);
  DWORD disposition = read ? OPEN_EXISTING : mode == RedirectionMode::Write ? CREATE_ALWAYS : OPEN_ALWAYS;
  HANDLE h = CreateFileU(real.c_str(), read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  if (mode == RedirectionMode::Append) SetFilePointer(h, 0, nullptr, FILE_END);
  return FileOf(h);
}

HostFile ReplaceStandardStream(StandardStream stream, HostFile file) {
  HANDLE saved = GetStdHandle(StandardOf(stream));
  if (!SetStdHandle(StandardOf(stream), HandleOf(file))) {
    DWORD e = GetLastError();
    CloseHostFile(file);
    return Failed(e);
  }
  // The handle now is the stream; the one it replaces comes back on restore.
  return saved == nullptr || saved == INVALID_HANDLE_VALUE ? FileOf(nullptr) : FileOf(saved);
}

void RestoreStandardStream(StandardStream stream, HostFile saved) {
  if (saved == kNoHostFile) return;
  HANDLE replaced = GetStdHandle(StandardOf(stream));
  SetStdHandle(StandardOf(stream), HandleOf(saved));
  if (replaced && replaced != INVALID_HANDLE_VALUE && replaced != HandleOf(saved)) CloseHandle(replaced);
}

HostFile DivertStandardOutput() {
  HANDLE kept = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (kept == INVALID_HANDLE_VALUE || kept == nullptr) return Failed(ERROR_INVALID_HANDLE);
  if (!SetStdHandle(STD_OUTPUT_HANDLE, error)) return Failed(GetLastError());
  return FileOf(kept);
}

void WriteKeptOutput(HostFile kept, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(HandleOf(kept), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
      // A reader that went away: the pipe is closed (or broken).
      DWORD e = GetLastError();
      if (e == ERROR_NO_DATA || e == ERROR_BROKEN_PIPE) NoteClosedOutput();
      return;
    }
    text.remove_prefix(written);
  }
}

// A pipe's reader that went away shows only when a write fails.
bool StandardOutputReaderGone() { return false; }

bool IsTerminalStream(StandardStream stream) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(StandardOf(stream)), &mode) != 0;
}

bool ReadStandardInputLine(std::string& line) {
  line.clear();
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  while (true) {
    char c;
    DWORD n = 0;
    if (!ReadFile(in, &c, 1, &n, nullptr) || n == 0) return !line.empty();
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += c;
  }
}

long ReadAvailable(HostFile file, void* buffer, long count) {
  DWORD n = 0;
  if (ReadFile(HandleOf(file), buffer, static_cast<DWORD>(count), &n, nullptr)) return static_cast<long>(n);
  DWORD e = GetLastError();
  if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) return 0;  // the writer is gone: the end
  FailWithHostError(e == ERROR_INVALID_HANDLE ? e : ERROR_READ_FAULT);
  return -1;
}

long ReadStandardInputOnce(void* buffer, long count) {
  return ReadAvailable(StandardHostFile(StandardStream::Input), buffer, count);
}

// Windows has no progress line, for which these two are asked.
int TerminalColumns(StandardStream) { return 0; }
bool SameTerminal(StandardStream, StandardStream) { return false; }

// A write to a pipe whose reader has gone fails with an error already.
void ReportBrokenPipes() {}

}  // namespace tav
