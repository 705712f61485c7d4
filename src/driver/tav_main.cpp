// TAV: identifies archives and runs the configured unarchiver on them.
#include <string>
#include <vector>

#include "driver/run_flow.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  tav::RunMainProgram(arguments);
}
