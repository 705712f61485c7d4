#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device_names.h"

#include "testing/scratch_directory.h"

namespace tav {
namespace {

// NUL and CON lead to device nodes of the test's own: a fault here must not
// remove /dev/null for every program (the tests run as root). Only root may
// make device nodes; for other users regular files stand in, which serves
// as well, since the rule is about the names.
TEST(DeviceNames, AreNeverDeletedOrRenamed) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "a.txt", "a");
  const HostDevicePaths system = DevicePaths();
  DevicePaths() = {scratch / "null", scratch / "tty"};
  for (const std::string& node : {DevicePaths().Null, DevicePaths().Console})
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) tavtest::WriteBytes(node, "stand-in");
  for (const char* device : {"NUL", "nul:", "CON"}) {
    EXPECT_FALSE(DeleteHostFile(device)) << device;
    EXPECT_EQ(LastDosError(), kDosAccessDenied);
    EXPECT_FALSE(RenameHostFile(device, scratch / "moved")) << device;
    EXPECT_FALSE(RenameHostFile(scratch / "a.txt", device)) << device;
  }
  // What the names open is the node.
  HostFile null = OpenHostFile("NUL", FileAccess::Read);
  struct stat opened, node;
  ASSERT_NE(null, kNoHostFile);
  ASSERT_EQ(fstat(null.Handle, &opened), 0);
  CloseHostFile(null);
  DevicePaths() = system;
  ASSERT_EQ(stat((scratch / "null").c_str(), &node), 0);
  EXPECT_EQ(opened.st_ino, node.st_ino);
  EXPECT_TRUE(tavtest::Exists(scratch / "tty"));
  EXPECT_TRUE(tavtest::Exists(scratch / "a.txt"));
  EXPECT_FALSE(tavtest::Exists(scratch / "moved"));
}

// What a deletion does with each kind of entry: a file or a link goes (the
// link alone, never what it names), a directory is refused as under DOS
// and stays, a missing name is "not found".
TEST(DeleteHostFile, EachKindOfEntry) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "target.txt", "kept");
  tavtest::WriteBytes(scratch / "plain.txt", "x");
  ASSERT_EQ(symlink((scratch / "target.txt").c_str(), (scratch / "link").c_str()), 0);
  ASSERT_EQ(symlink((scratch / "sub").c_str(), (scratch / "dirlink").c_str()), 0);
  tavtest::MakeDirectories(scratch / "sub");
  struct Case {
    const char* name;
    bool deleted;
    int error;
  } cases[] = {
      {"plain.txt", true, 0},
      {"link", true, 0},
      {"dirlink", true, 0},
      {"sub", false, kDosAccessDenied},
      {"missing.txt", false, kDosFileNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeleteHostFile(scratch / c.name), c.deleted) << c.name;
    if (!c.deleted) {
      EXPECT_EQ(LastDosError(), c.error) << c.name;
    }
    struct stat st;
    EXPECT_EQ(lstat((scratch / c.name).c_str(), &st) == 0, !c.deleted && c.error != kDosFileNotFound) << c.name;
  }
  EXPECT_EQ(tavtest::ReadBytes(scratch / "target.txt"), "kept");
  EXPECT_TRUE(tavtest::Exists(scratch / "sub"));
}

// A read at an offset gives what lies there, as far as the file goes, and
// leaves the position of ordinary reads where it was.
TEST(ReadHostFileAt, ReadsAtTheOffsetAndKeepsThePosition) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "f.bin", "0123456789");
  HostFile file = OpenHostFile(scratch / "f.bin", FileAccess::Read);
  ASSERT_NE(file, kNoHostFile);
  char first[2];
  ASSERT_EQ(ReadHostFile(file, first, 2), 2);
  struct Case {
    std::int64_t offset;
    long count;
    std::string bytes;
  } cases[] = {{0, 3, "012"}, {7, 3, "789"}, {8, 5, "89"}, {10, 4, ""}, {20, 1, ""}};
  for (const Case& c : cases) {
    std::string got(static_cast<std::size_t>(c.count), '?');
    long n = ReadHostFileAt(file, c.offset, got.data(), c.count);
    EXPECT_EQ(got.substr(0, static_cast<std::size_t>(n < 0 ? 0 : n)), c.bytes) << c.offset;
  }
  char next[2];
  ASSERT_EQ(ReadHostFile(file, next, 2), 2);
  EXPECT_EQ(std::string(next, 2), "23");
  CloseHostFile(file);
}

}  // namespace
// A found file that became a FIFO after the search (anyone who can write to
// the searched directory can swap one in) must not stop the run: opening it
// for identification returns at once, and it reads as nothing.
TEST(FoundFiles, AFifoInTheFilesPlaceDoesNotBlockTheOpen) {
  tavtest::UnitScratch scratch;
  const std::string fifo = scratch / "swapped.zip";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(10);  // the open that blocks ends here, killed
    HostFile f = OpenFoundHostFile(fifo);
    unsigned char head[16];
    long got = f == kNoHostFile ? 0 : ReadHostFileAt(f, 0, head, sizeof head);
    _exit(got <= 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace tav
