// TAV: identifies archives and runs the configured unarchiver on them.
#include "driver/run_flow.h"
#include "platform/command_arguments.h"

int main(int argc, char** argv) { tav::RunMainProgram(tav::CommandArguments(argc, argv)); }
