// Run: one run's state (what the command line and the start-up give it,
// what its search finds, what its end tells), made once by the edition's
// run flow and passed to each step that reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  // The archive words of the last search that matched no file, as typed,
  // in their order: a run that finds nothing names them.
  std::vector<std::string> UnmatchedArchiveWords;

  // What the run's end tells (--status, the windowed edition's box). The
  // files of the run that failed: an action that did not succeed (an
  // error level, a missing program, an output path not made, an action
  // the type has not), or, identifying, a file not identified.
  std::int32_t FailedFileCount = 0;
  // The files the search works with could not be had (the list of the
  // files found not written, the copy of standard input not written or
  // its input not read): the run ends as one that found nothing, and that
  // is a failure, not an empty search.
  bool SearchFilesFailed = false;
  // Every failure line of the action runs (a failed unarchiver, a program
  // missing and where to get it, what was refused or kept, the count of
  // failed runs), also when quiet: the windowed edition shows them in its
  // result box.
  std::vector<std::string> RunFailureLines;
};

}  // namespace tav
