// The samples of samples/make-samples.sh, made once per build for every
// group of runs that needs them.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "testing/program_run.h"

namespace tavtest {

// The samples, made once per build: ctest runs every test as its own
// process, so the first one that needs them makes them beside the build's
// programs and the others take them from there. The directory's name holds
// a digest of the script and the fixtures, so a change of either makes new
// samples. A failed script leaves nothing behind but its complaint, which
// every test that needs the samples then shows.
inline std::string& SamplesFailure() {
  static std::string failure;
  return failure;
}

inline const std::string& SamplesDirectory() {
  static const std::string directory = [] {
    std::string recipe = ReadFile(std::string(TAV_SOURCE_DIR) + "/samples/make-samples.sh");
    for (auto& entry : std::filesystem::directory_iterator(std::string(TAV_SOURCE_DIR) + "/samples/fixtures"))
      recipe += entry.path().filename().string() + ReadFile(entry.path().string());
    std::string ready = std::string(TAV_BIN_DIR) + "/../test-samples-" + std::to_string(std::hash<std::string>{}(recipe));
    if (std::filesystem::exists(ready + "/members")) return ready;
    std::string making = ready + ".XXXXXX";
    if (!mkdtemp(making.data())) return ready;
    ProgramCall call;
    call.program = "/bin/sh";
    call.arguments = {std::string(TAV_SOURCE_DIR) + "/samples/make-samples.sh", making};
    RunResult made = RunProgram(call);
    if (made.exitCode != 0) {
      SamplesFailure() = "samples/make-samples.sh failed: " + made.out + made.err;
      std::filesystem::remove_all(making);
      return ready;
    }
    std::error_code failed;
    std::filesystem::rename(making, ready, failed);
    if (failed) std::filesystem::remove_all(making);  // another test program was first
    return ready;
  }();
  return directory;
}

}  // namespace tavtest
