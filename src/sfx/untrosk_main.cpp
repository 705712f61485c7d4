// UNTROSK: the front of a self-extracting archive. It reads no command line.
#include "platform/program_path.h"
#include "sfx/untrosk_run.h"

int main() { return tav::RunUntrosk(tav::HostProgramPath()); }
