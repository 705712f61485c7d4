#include "shell/environment_sync.h"

#include "platform/environment.h"
#include "platform/environment_block_file.h"
#include "shell/shell_state.h"

namespace tav {

void StartShellEnvironment() {
  Shell.environment = EnvironmentEntries();
  if (!GetEnvironmentValue("TAVENVBLOCK")) {
    Shell.blockPath = CreateEnvironmentBlockFile();
    RemoveBlockFileOnTermination(Shell.blockPath);
  }
}

void EndShellEnvironment() {
  if (!Shell.blockPath.empty()) RemoveEnvironmentBlockFile(Shell.blockPath);
  RemoveBlockFileOnTermination("");
  Shell.blockPath.clear();
  Shell.blockWritten = false;
}

std::vector<std::string> PrepareProgramEnvironment() {
  std::vector<std::string> environment = Shell.environment;
  // The parts of a pipe share the block that the pipe as a whole prepared.
  if (!Shell.inPipeTask) {
    Shell.blockWritten = false;
    if (!Shell.blockPath.empty()) {
      // An environment too large for a block runs the programs without one.
      if (auto block = BuildEnvironmentBlock(Shell.environment, kBlockFreeRoom))
        Shell.blockWritten = WriteEnvironmentBlockFile(Shell.blockPath, *block);
    }
  }
  if (Shell.blockWritten) environment.push_back("TAVENVBLOCK=" + Shell.blockPath);
  return environment;
}

void TakeBackProgramEnvironment() {
  if (Shell.inPipeTask || !Shell.blockWritten) return;
  EnvironmentBlock block;
  if (ReadEnvironmentBlockFile(Shell.blockPath, block)) Shell.environment = EnvironmentBlockEntries(block);
}

}  // namespace tav
