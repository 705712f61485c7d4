// TAV: identifies archives and runs the configured unarchiver on them.
#include "driver/run_flow.h"
#include "platform/command_arguments.h"
#ifdef TAV_BUILT_IN_INTERPRETER
#include "process/program_runner.h"
#include "shell/interpreter_start.h"
#endif

int main(int argc, char** argv) {
#ifdef TAV_BUILT_IN_INTERPRETER
  tav::UseBuiltInInterpreter(&tav::RunInterpreter);
#endif
  tav::RunMainProgram(tav::CommandArguments(argc, argv));
}
