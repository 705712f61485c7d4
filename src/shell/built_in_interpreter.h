// For the editions that run their scripts with this interpreter built in
// (POSIX hosts, where the edition's build defines TAV_BUILT_IN_INTERPRETER
// and links it); elsewhere the scripts go to the host's own interpreter.
#pragma once

#include "platform/child_process.h"
#ifdef TAV_BUILT_IN_INTERPRETER
#include "shell/interpreter_start.h"
#endif

namespace tav {

// The interpreter for the edition's hooks (EditionHooks::Interpreter), or
// none.
inline BuiltInInterpreter TheBuiltInInterpreter() {
#ifdef TAV_BUILT_IN_INTERPRETER
  return &RunInterpreter;
#else
  return nullptr;
#endif
}

}  // namespace tav
