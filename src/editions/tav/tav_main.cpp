// TAV: identifies archives and runs the configured unarchiver on them.
#include "editions/tav/run_flow.h"
#include "platform/command_arguments.h"
#include "shell/built_in_interpreter.h"

int main(int argc, char** argv) {
  tav::RunMainProgram(tav::CommandArguments(argc, argv), tav::TheBuiltInInterpreter());
}
