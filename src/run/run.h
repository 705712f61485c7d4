// Run: what the command line and the start-up give one run, made once by the
// edition's run flow and passed to each step that reads it.
#pragma once

#include <string>

#include "run/found_file_list.h"
#include "run/run_options.h"
#include "text/counted_string.h"

namespace tav {

struct Run {
  RunOptions Options;
  LongOptionSet LongOptions;
  ConfigurationFileNameSet ConfigurationFileNames;
  // The command text (the arguments joined, of any length) and the
  // program's own path without its extension, captured once at start-up.
  std::string CommandTail;
  CountedString<255> ProgramBasePath;
  // What the archive search found, from the search to the run's end.
  FoundFileList FoundFiles;
};

}  // namespace tav
