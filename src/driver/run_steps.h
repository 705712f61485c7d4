// The steps of a run that every edition takes the same way; each edition's
// run flow puts its own steps between them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"
#include "store/compiled_configuration.h"
#include "text/counted_string.h"

namespace tav {

// Start-up of the services, before anything is printed: the record-file
// table, the command text and the program's path, the program runner and
// the scrambler key. A command line too long for the command text ends the
// run here with code 2. From here on Terminate ends run and closes
// configuration.
void StartServices(Run& run, LoadedConfiguration& configuration, const std::vector<std::string>& arguments);

// Whether the command text asks for files on standard output (-D, -S):
// known before the banner, which then goes to standard error with every
// other line of the run's own.
bool ViewsFiles(std::string_view commandText);
// Whether the command text asks for a quieter run (-Q+): known before the
// first line, so that every failure goes to standard error.
bool QuieterRun(std::string_view commandText);

// --formats: the table of the loaded configuration, then the end with 0.
[[noreturn]] void ListFormatsAndEnd(const Run& run, const LoadedConfiguration& configuration);

// No earlier run's RAVARO may be taken for this run's result.
void DeleteResultVariable();

// Lists a loadable configuration and ends with code 9; returns when the
// type records cannot be loaded, so that the run goes on.
void ShowConfigurationStep(const Run& run, LoadedConfiguration& configuration);

void WriteLines(const std::vector<std::string>& lines);

// After the banner: says which directory for temporary files was passed
// over, so that a TEMP the run could not use is not ignored in silence.
void ReportRefusedTempDirs();

// Code 2 for an unknown option, with the line that names the word.
[[noreturn]] void TerminateForUnknownOption(const RunOptions& options);

// Code 3 when the search found nothing, with a line for each archive word
// that matched nothing.
[[noreturn]] void TerminateForNoArchives(const std::vector<std::string>& unmatchedArchiveWords);

// An unknown option letter ends the run (code 2, the word named), then the
// archive search (code 3 when it finds nothing), then the compiled
// configuration is loaded.
void SearchAndLoadConfiguration(Run& run, LoadedConfiguration& configuration);

// After a configuration step made the compiled files afresh: the code of
// the first file that did not load (strings, identifiers, types), else 7.
[[noreturn]] void TerminateAfterConfiguring(const LoadedConfiguration& configuration);

// Identifies the found files, or runs the action's script for each one
// with the answer files in place; gives the TypeName of the last file.
Text RunFilePasses(Run& run, const LoadedConfiguration& configuration);

// The file passes, then the end with 0, or with 1 and the type in RAVARO
// when one file was found.
[[noreturn]] void ProcessFoundFiles(Run& run, const LoadedConfiguration& configuration);

}  // namespace tav
