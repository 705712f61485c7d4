/*
 * Holds one process-wide flag, false until a test sets it.
 */
#include "platform/dos_shell.h"

namespace tav {
namespace {
bool testSwitch = false;
}  // namespace

bool HostRuns4Dos() { return testSwitch; }
void Set4DosForTests(bool loaded) { testSwitch = loaded; }

}  // namespace tav
