// Running a built program for a test: arguments, environment additions,
// working directory and standard input in; exit code and outputs back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "testing/scratch_directory.h"

namespace tavtest {

struct RunResult {
  int exitCode = -1;  // 128 + signal when a signal ended it
  std::string out;
  std::string err;
};

struct ProgramCall {
  std::string program;  // a path, or a name of the build's bin directory
  std::vector<std::string> arguments;
  std::string directory;                             // empty: the current one
  std::map<std::string, std::string> environment;    // set over the inherited one
  std::vector<std::string> unset;                    // removed from it
  std::string input;                                 // standard input
};

RunResult RunProgram(const ProgramCall& call);

// The path of a built program.
std::string BuiltProgram(const std::string& name);

// Whether PATH holds an executable of that name.
bool OnPath(const std::string& program);

// PATH with the build's bin directory first, where the scripts that tav
// writes find the helper programs, as an installed tav's do.
std::string PathWithBuiltPrograms();

}  // namespace tavtest
