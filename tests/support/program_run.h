// Running a built program for a test: arguments, environment additions,
// working directory and standard input in; exit code and outputs back.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavtest {

struct RunResult {
  int exitCode = -1;  // 128 + signal when a signal ended it
  int endSignal = 0;  // the signal that ended it; 0 when it exited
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

// A fresh directory below the system's temporary one, removed with its
// contents when the object goes.
struct ScratchDirectory {
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string path;  // without a trailing separator
  std::string File(const std::string& name) const { return path + "/" + name; }
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The names in a directory, sorted, without "." and "..".
std::vector<std::string> ListDirectory(const std::string& path);

// The lines of a text, split at LF; a CR anywhere fails the caller's check.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tavtest
