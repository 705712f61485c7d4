// CLS, PAUSE, BREAK and VER.
#include "platform/console.h"
#include "platform/interrupt_key.h"
#include "platform/terminal.h"
#include "shell/argument_split.h"
#include "shell/command_table.h"
#include "shell/shell_state.h"

namespace tav {

void RunCls(std::string_view) { ClearTerminalScreen(); }

void RunPause(std::string_view) {
  WriteText("Press any key to continue . . .");
  // A Ctrl-C right after the text is shown ends the wait as well.
  WaitForKeyOrLine(WaitForInputUnlessInterrupted);
  WriteTextLine();
}

void RunBreak(std::string_view rest) {
  std::string_view word = TrimShellBlanks(rest);
  if (word.empty()) WriteTextLine(Shell.breakOn ? "BREAK is on" : "BREAK is off");
  else if (IsSameWord(word, "ON") || IsSameWord(word, "OFF")) Shell.breakOn = IsSameWord(word, "ON");
  else ReportShellError("Must specify ON or OFF");
}

void RunVer(std::string_view) { WriteTextLine(kShellVersionLine); }

}  // namespace tav
