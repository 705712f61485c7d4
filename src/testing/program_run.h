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
  int endSignal = 0;  // the signal that ended it; 0 when it exited
  std::string out;
  std::string err;
};

// HOME and XDG_CONFIG_HOME, unless the call sets them, name an empty
// scratch directory of the run's own: tav reads the user's configuration
// directory first, and no run may see the real one or another run's.
struct ProgramCall {
  std::string program;  // a path, or a name of the build's bin directory
  std::vector<std::string> arguments;
  std::string directory;                             // empty: the current one
  std::map<std::string, std::string> environment;    // set over the inherited one
  std::vector<std::string> unset;                    // removed from it
  std::string input;                                 // standard input
};

RunResult RunProgram(const ProgramCall& call);

// A shell command run in directory (the archivers that make a test's
// archives, mostly).
RunResult RunShell(const std::string& command, const std::string& directory);

// The path of a built program.
std::string BuiltProgram(const std::string& name);

// A DOS program of 150 bytes: header 64 bytes, image end 100 (1 page of
// 100 bytes, 4 header paragraphs), the rest overlay.
std::string SmallDosProgram();

// Whether PATH holds an executable of that name.
bool OnPath(const std::string& program);

// Whether PATH holds every one of the tools. Each one it lacks is a failure
// of the running test, named with the package list that installs it: a test
// whose tool is missing fails, never skips or passes. The caller stops where
// this returns false.
bool ToolsOnPath(const std::vector<std::string>& tools);

// A run of the built tav kept apart from the machine it runs on: a home of
// its own, the build's programs first on PATH (the scripts that tav writes
// find tavplace and the helpers there), and neither the COMSPEC nor the
// environment block of an interpreter that started the test.
ProgramCall TavCall(std::vector<std::string> arguments, const std::string& directory = "");
RunResult Tav(std::vector<std::string> arguments, const std::string& directory = "");

// PATH with the build's bin directory first, where the scripts that tav
// writes find the helper programs, as an installed tav's do.
std::string PathWithBuiltPrograms();

}  // namespace tavtest
