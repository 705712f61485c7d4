// ECHO and REM.
#include "platform/console.h"
#include "shell/argument_split.h"
#include "shell/command_table.h"
#include "shell/shell_state.h"

namespace tav {

void RunEcho(std::string_view rest) {
  if (TrimShellBlanks(rest).empty()) {
    WriteTextLine(Shell.echoOn ? "ECHO is on" : "ECHO is off");
    return;
  }
  // The one character after the name separates it from the text: a blank,
  // or "." "," ":" ";" and the like, so that "ECHO." prints an empty line.
  std::string_view text = rest.substr(1);
  if (IsShellBlank(rest.front())) {
    std::string_view word = TrimShellBlanks(text);
    if (IsSameWord(word, "ON") || IsSameWord(word, "OFF")) {
      Shell.echoOn = IsSameWord(word, "ON");
      return;
    }
  }
  WriteTextLine(text);
}

void RunRem(std::string_view) {}

}  // namespace tav
