/*
 * Holds the global Script and splits an archive's path into its directory, name and extension.
 */
#include "batch/script_context.h"

#include "platform/directory_search.h"

namespace tav {

ScriptContext Script;

void SetArchivePath(ScriptContext& context, std::string_view path) {
  context.ArchivePath = path;
  std::string_view all = path;
  std::size_t nameStart = DirectoryPart(all).size();
  context.ArchiveDir = all.substr(0, nameStart);
  std::string_view rest = all.substr(nameStart);
  // The first dot counts, not the last: "a.tar.gz" gives the name "a" and the extension ".tar.gz".
  std::size_t dot = rest.find('.');
  context.ArchiveName = rest.substr(0, dot);
  context.ArchiveExt = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
  context.ArchiveDrive = std::string_view(context.ArchiveDir).substr(0, 1);
}

}  // namespace tav
