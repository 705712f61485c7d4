// tavfast: tav without the configuration compiler; it reads the compiled
// configuration that tav wrote.
#include <string>
#include <vector>

#include "fast/fast_run_flow.h"
#ifdef TAV_BUILT_IN_INTERPRETER
#include "process/program_runner.h"
#include "shell/interpreter_start.h"
#endif

int main(int argc, char** argv) {
#ifdef TAV_BUILT_IN_INTERPRETER
  tav::UseBuiltInInterpreter(&tav::RunInterpreter);
#endif
  std::vector<std::string> arguments(argv + 1, argv + argc);
  tav::RunFastProgram(arguments);
}
