// MKTROSK: builds a self-extracting TROSK archive from the untrosk program
// beside it and the given files.
#include <string>

#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "sfx/trosk_builder.h"

namespace {

constexpr int kBuilt = 0;
constexpr int kNotBuilt = 1;
constexpr int kUsage = 2;

void WriteUsage() {
  tav::WriteTextLine("Usage: mktrosk <archive> <file> [<file> ...]");
  tav::WriteTextLine("Writes <archive>, a program that unpacks the files into the current directory.");
  // One of the 2978 entries of a directory goes to the extractor, which leaves 2977.
  tav::WriteTextLine("File names must fit the DOS 8.3 form; at most 2977 files.");
}

}  // namespace

int main(int argc, char** argv) {
  // The option counts only as the sole argument. Followed by others, it is taken as the archive's
  // path.
  if (argc == 2 && std::string(argv[1]) == "--help") {
    WriteUsage();
    return kBuilt;
  }
  if (argc < 3) {
    WriteUsage();
    return kUsage;
  }
  tav::TroskBuildRequest request;
  request.archivePath = argv[1];
  for (int i = 2; i < argc; ++i) request.files.push_back(argv[i]);
  std::string self = tav::HostProgramPath();
  // The extractor is looked for beside this program, not in the current directory. Nothing is put
  // between the two parts, so the directory has to come with its separator.
  request.extractorPath = std::string(tav::DirectoryPart(self)) + "untrosk" + std::string(tav::kProgramExtension);

  tav::Text message;
  if (!tav::BuildTroskArchive(request, message)) {
    tav::WriteTextLine("mktrosk: " + message);
    return kNotBuilt;
  }
  return kBuilt;
}
