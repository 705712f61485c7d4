// For the editions that run their scripts with this interpreter built in
// (POSIX hosts, where the edition's build defines TAV_BUILT_IN_INTERPRETER
// and links it); elsewhere the scripts go to the host's own interpreter.
#pragma once

#ifdef TAV_BUILT_IN_INTERPRETER
#include "process/program_runner.h"
#include "shell/interpreter_start.h"
#endif

namespace tav {

inline void BuildInTheInterpreter() {
#ifdef TAV_BUILT_IN_INTERPRETER
  UseBuiltInInterpreter(&RunInterpreter);
#endif
}

}  // namespace tav
