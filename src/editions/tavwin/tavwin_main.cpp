// TAVWIN: tav's engine in a window of its own; the DOS side runs in
// sessions that it starts and waits for.
#include "platform/command_arguments.h"
#include "editions/tavwin/windowed_run.h"

int main(int argc, char** argv) { tav::RunWindowedProgram(tav::CommandArguments(argc, argv)); }
