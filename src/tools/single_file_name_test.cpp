#include "tools/single_file_name.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(SingleFileName, TheArchivesNameLessItsCompressorsExtension) {
  struct Case {
    const char* archive;
    const char* extension;
    const char* name;
  } cases[] = {
      {"notes.txt.gz", ".gz", "notes.txt"},
      {"NOTES.TXT.GZ", ".gz", "NOTES.TXT"},
      {"data.foo", ".gz", "data"},          // the last extension, no trailing dot
      {"download", ".gz", "download"},      // no extension: ".out" only beside the archive
      {".gz", ".gz", ".gz.out"},            // no name left
      {"x..gz", ".gz", "x..gz.out"},        // a name ending in a dot
      {"a.b.", ".xz", "a.b"},
      {".profile", ".gz", ".profile"},      // a hidden name has no extension
      {"v-1.2.tar.zst", ".zst", "v-1.2.tar"},
      {"file.Z", ".Z", "file"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SingleFileName(c.archive, c.extension), c.name) << c.archive;
}

}  // namespace
}  // namespace tav
