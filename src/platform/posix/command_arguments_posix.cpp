/*
 * Gives the arguments without the program name, an empty list when argc is 0 or 1, and no written
 * command line.
 */
#include "platform/command_arguments.h"

namespace tav {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::vector<std::string> RuntimeArguments(int argc, char** argv) { return CommandArguments(argc, argv); }

std::optional<std::string> WrittenCommandLine() { return std::nullopt; }

}  // namespace tav
