#include "platform/console.h"

#include <cstdlib>
#include <string>

#include "platform/standard_streams.h"

namespace tav {
namespace {

// Above this much held text the lines go out, so a long listing needs no
// more memory than this.
constexpr std::size_t kHeldLimit = 32 * 1024;

bool holdingFlag = false;
bool onStandardError = false;
bool failuresOnStandardError = false;

std::string& Held() {
  static std::string held;
  return held;
}

void Put(std::string_view text, bool lineEnd) {
  if (InstalledConsoleWriter != nullptr) {
    InstalledConsoleWriter(text);
    if (lineEnd) InstalledConsoleWriter(kConsoleLineEnd);
    return;
  }
  if (!holdingFlag) {
    if (!lineEnd) {
      WriteConsoleBytes(text);
      return;
    }
    std::string line(text);
    line += kConsoleLineEnd;
    WriteConsoleBytes(line);
    return;
  }
  std::string& held = Held();
  held += text;
  if (lineEnd) held += kConsoleLineEnd;
  if (held.size() >= kHeldLimit) FlushConsole();
}

}  // namespace

ConsoleWriter InstalledConsoleWriter = nullptr;

void WriteText(std::string_view text) { Put(text, false); }
void WriteTextLine(std::string_view text) { Put(text, true); }

void SendConsoleToStandardError() {
  FlushConsole();
  onStandardError = true;
  // A person watching standard error sees the lines as they come.
  if (ConsoleIsTerminal()) holdingFlag = false;
}

bool ConsoleOnStandardError() { return onStandardError; }

void SendFailuresToStandardError(bool on) { failuresOnStandardError = on; }

void WriteFailureLine(std::string_view text) {
  if (failuresOnStandardError && !onStandardError && InstalledConsoleWriter == nullptr) WriteErrorLine(text);
  else WriteTextLine(text);
}

void HoldConsoleOutput() {
  if (holdingFlag || ConsoleIsTerminal()) return;
  Held().reserve(kHeldLimit);  // made before the exit hook, so it is still there when the hook runs
  static bool hooked = false;
  if (!hooked) std::atexit(FlushConsole);
  hooked = true;
  holdingFlag = true;
}

void StopHoldingConsoleOutput() {
  FlushConsole();
  holdingFlag = false;
}

void FlushConsole() {
  std::string& held = Held();
  if (held.empty()) return;
  WriteConsoleBytes(held);
  held.clear();
}

}  // namespace tav
