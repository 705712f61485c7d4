#include "run/termination.h"

#include <cstdlib>

namespace tav {
namespace {

RunEnd InstalledEnd = nullptr;

[[noreturn]] void End(int code, const std::string_view* message) {
  if (InstalledEnd != nullptr) InstalledEnd(code, message);
  // No edition took over the end, or its end came back: either is a fault
  // of the program, never a result a caller could take for the run's.
  std::abort();
}

}  // namespace

void InstallRunEnd(RunEnd end) { InstalledEnd = end; }

void Terminate(int code) { End(code, nullptr); }

void TerminateWithMessage(int code, std::string_view message) { End(code, &message); }

}  // namespace tav
