// The ScriptContext: what the batch writer derives for the current archive
// before it expands a template. On POSIX the paths are held whole (the
// archive's path is a directory and a name of up to 255 characters each,
// and ScriptBase is as long as TempDir makes it); every other field holds up
// to 255 characters, so a real path is never cut into the name of another
// file.
#pragma once

#include <string>

#include "run/run_options.h"
#include "text/counted_string.h"

namespace tav {

struct ScriptContext {
  std::string ArchivePath;  // the archive's path as found
  std::string ArchiveDir;   // ArchivePath up to and including its last separator
  Text ArchiveName;   // the rest up to (not including) its first dot
  Text ArchiveExt;    // from that dot to the end; empty without a dot
  Text ArchiveDrive;  // first character of ArchiveDir
  std::string ScriptBase;  // TempDir + the unique name of this script
  Text RequiredExt;   // the extension the unarchiver insists on
  std::string WorkPath;  // ArchivePath, or its temporary name while renamed
  std::string MainProgram;  // the primary program name, or ArchivePath for "*"
  std::string AltProgram;   // the alternative (or primary) name, or ArchivePath
  Text OutArg;        // OutputPath, or "." when that is empty
  Text PwdArg;        // Password
  // The options of the run the script is written for: the variables
  // choose their texts by them.
  RunOptions Options;
};

extern ScriptContext Script;

// Sets ArchivePath and the four fields split from it.
void SetArchivePath(ScriptContext& context, std::string_view path);

}  // namespace tav
