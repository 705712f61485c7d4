// tavfast: tav without the configuration compiler; it reads the compiled
// configuration that tav wrote.
#include <string>
#include <vector>

#include "editions/tavfast/fast_run_flow.h"
#include "shell/built_in_interpreter.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  tav::RunFastProgram(arguments, tav::TheBuiltInInterpreter());
}
