// The windowed edition's DOS side: every command runs in a console of its
// own, shown minimized, and the edition waits until it has ended. Scripts
// run through the session file ZAROROZ.PIF, and what their unarchiver wrote
// into the list file is shown in the window afterwards.
#pragma once

#include <string_view>

#include "run/edition_hooks.h"

namespace tav {

// The break key read from the keyboard, and the scripts run as sessions.
BreakKeys WindowBreakKeys();
ScriptSessions DosSessions();

// Starts line in a session of its own and returns when it has ended. A
// first word with a dot is started itself; any other goes to the command
// interpreter with "/c". "ZAROROZ.PIF /C command" runs command as a DOS
// session: a program (.EXE, .COM) is started directly, so that its command
// text reaches no interpreter; anything else (a script) goes to the command
// interpreter, through a real ZAROROZ.PIF beside the program when there is
// one. The result is the session's exit code (for a script, its last
// level), 255 when nothing could be started.
int RunSessionCommand(std::string_view line);

// Shows the list file's lines in the window and deletes it; nothing when
// there is none.
void ShowListFile(std::string_view listFile);

}  // namespace tav
