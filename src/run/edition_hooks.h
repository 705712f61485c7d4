// What an edition hands the engine, installed once before its run begins:
// how the run ends, how the break key is read, how scripts run, how a match
// is described. The engine reaches no edition by any other way; a hook left
// empty keeps the engine's own behaviour.
#pragma once

#include <string_view>

#include "platform/child_process.h"
#include "run/break_keys.h"
#include "run/termination.h"
#include "text/counted_string.h"

namespace tav {

// How an edition runs its scripts. Without one, the command interpreter
// runs each with "call", swapped out where the type allows. With one, the
// script's keywords write the unarchiver's output into its list file
// (ScriptBase + ".LST"), Run starts the script, and Shown gets the list
// file once the script is deleted.
struct ScriptSessions {
  int (*Run)(std::string_view scriptName) = nullptr;  // the script's level
  void (*Shown)(std::string_view listFile) = nullptr;
};

struct EditionHooks {
  // The edition's end of a run; without one, Terminate aborts the program.
  RunEnd End = nullptr;
  // The windowed edition's messages stand alone, without the ":-( " and
  // ":-) " that begin failures and successes.
  bool BareMessages = false;
  // How a matched identifier's description becomes SubversionInfo: for the
  // editions that show subversion information (ExpandDescription). Without
  // it SubversionInfo keeps "unknown" and no description is expanded.
  Text (*DescribeMatch)(const Text& description) = nullptr;
  // A break key that is not the host's signal (the windowed edition has no
  // console); without it, the host's break signals.
  BreakKeys Break = {};
  ScriptSessions Sessions = {};
  // The interpreter that ships beside the program, built in: scripts for it
  // run in a copy of the running program.
  BuiltInInterpreter Interpreter = nullptr;
};

void InstallEditionHooks(const EditionHooks& hooks);
const EditionHooks& InstalledEditionHooks();

}  // namespace tav
