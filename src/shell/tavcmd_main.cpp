// tavcmd: the command interpreter that runs TAV's batch scripts, and
// ordinary DOS batch files, on hosts without one.
#include <string>
#include <vector>

#include "shell/interpreter_start.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return tav::RunInterpreter(arguments);
}
