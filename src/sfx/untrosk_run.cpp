/*
 * Opens the program's own file, reads the member directory from it and extracts the members one
 * after another until the last one or a Quit, closing the file on both ways out once the directory
 * is read or refused.
 */
#include "sfx/untrosk_run.h"

#include <vector>

#include "platform/console.h"
#include "platform/file_io.h"
#include "sfx/member_extraction.h"
#include "sfx/trosk_directory.h"

namespace tav {

int RunUntrosk(std::string_view ownPath) {
  WriteText(kConsoleLineEnd);
  WriteTextLine("UNTROSK/SFX 1.21  unpacks the stored archive it carries");
  WriteTextLine();

  HostFile archive = ownPath.empty() ? kNoHostFile : OpenHostFile(ownPath, FileAccess::Read);
  if (archive == kNoHostFile) return kUntroskNoArchive;
  std::vector<MemberEntry> entries;
  if (!ReadTroskDirectory(archive, entries)) {
    CloseHostFile(archive);
    return kUntroskNoArchive;
  }

  ExtractionState state;
  std::int64_t dataPosition = 0;
  for (const MemberEntry& entry : entries) {
    if (ExtractMember(archive, dataPosition, entry, state) == MemberOutcome::Quit) break;
    // Advances whatever the outcome was: after members of 100 and 50 bytes the third gets position
    // 150.
    dataPosition += entry.size;
  }
  CloseHostFile(archive);
  return kUntroskDone;
}

}  // namespace tav
