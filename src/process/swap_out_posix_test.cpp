#include "process/swap_out.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/environment.h"
#include "platform/swap_arena.h"
#include "process/program_runner.h"
#include "run/edition_hooks.h"
#include "run/termination.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;

TEST(SwapOut, PiecesOf32768BytesFromTheStart) {
  struct Case {
    std::size_t bytes;
    std::vector<std::size_t> pieces;
  };
  const Case cases[] = {
      {0, {}},
      {1, {1}},
      {32768, {32768}},
      {32769, {32768, 1}},
      {65536, {32768, 32768}},
      {100000, {32768, 32768, 32768, 1696}},
  };
  for (const Case& c : cases) EXPECT_EQ(SwapPieceSizes(c.bytes), c.pieces) << c.bytes;
}

TEST(SwapOut, FreeSpaceMustExceedTheImage) {
  EXPECT_FALSE(SwapSpaceSuffices(40960, 40960));
  EXPECT_TRUE(SwapSpaceSuffices(40961, 40960));
  EXPECT_FALSE(SwapSpaceSuffices(-1, 4096));  // the file system could not be asked
}

int hookRuns = 0;
void EarlierHook() { ++hookRuns; }

// An image of its own: a block of the arena filled with a pattern.
struct Image {
  // More than one piece of 32768 bytes, so that the image also exercises the later pieces.
  static constexpr std::size_t kBytes = 40000;
  std::uint8_t* block = static_cast<std::uint8_t*>(ArenaAllocate(kBytes, 16));
  Image() {
    // The cast keeps the value modulo 256: byte 0 is 3, byte 1 is 10, and byte 37 is 262 - 256 =
    // 6.
    for (std::size_t i = 0; i < kBytes; ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  ~Image() { ArenaRelease(block, kBytes); }
  bool Intact() const {
    for (std::size_t i = 0; i < kBytes; ++i)
      if (block[i] != static_cast<std::uint8_t>(i * 7 + 3)) return false;
    return true;
  }
};

struct SwapOutRun : ::testing::Test {
  UnitScratch scratch;
  std::string name = scratch / "VOVOVER.$WP";
  void SetUp() override {
    hookRuns = 0;
    EndOfProgram = EarlierHook;
  }
  void TearDown() override {
    // ShutdownSwap comes first because it puts EarlierHook back when a reservation stands; the
    // chain is emptied after that.
    ShutdownSwap();
    EndOfProgram = nullptr;
  }
};

TEST_F(SwapOutRun, ReservedRunAndShutDown) {
  // PrepareSwap refuses an empty arena, so each run needs a block in it.
  Image image;
  ASSERT_TRUE(PrepareSwap(name));
  EXPECT_TRUE(SwapReserved());
  struct stat st;
  ASSERT_EQ(lstat(name.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(EndOfProgram, EarlierHook);
  // A second preparation while reserved changes nothing.
  EXPECT_FALSE(PrepareSwap(scratch / "OTHER.$WP"));
  EXPECT_FALSE(tavtest::Exists(scratch / "OTHER.$WP"));
  EXPECT_TRUE(SwapReserved());

  // The child sees the image in the swap file, whole, and the run goes on
  // with it in place again.
  int status = -1;
  const std::string copy = scratch / "copy";
  // The shell takes name as $0 and copy as $1. The copy is made while the pages are out, and exit
  // 3 shows that the child's own status comes through.
  ASSERT_TRUE(SwapExec("/bin/sh", {"-c", "cp \"$0\" \"$1\"; exit 3", name, copy}, status));
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(image.Intact());
  std::string written = tavtest::ReadBytes(copy);
  ASSERT_EQ(written.size(), ArenaImageSize());
  // The file holds the arena from its base, so the block lies in the copy at its distance from
  // ArenaBase.
  EXPECT_EQ(std::memcmp(written.data() + (image.block - ArenaBase()), image.block, Image::kBytes), 0);

  ShutdownSwap();
  EXPECT_FALSE(SwapReserved());
  EXPECT_FALSE(tavtest::Exists(name));
  EXPECT_EQ(EndOfProgram, EarlierHook);
}

TEST_F(SwapOutRun, TheEndOfProgramDeletesTheFileAndRunsOnDownTheChain) {
  Image image;
  ASSERT_TRUE(PrepareSwap(name));
  RunEndOfProgramChain();
  EXPECT_FALSE(tavtest::Exists(name));
  EXPECT_FALSE(SwapReserved());
  // SwapEndHook put EarlierHook back, and the chain then ran it once; it puts nothing back itself,
  // which leaves the chain empty.
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(EndOfProgram, nullptr);
}

TEST_F(SwapOutRun, FailedPreparationsLeaveTheChainAsBefore) {
  Image image;
  const std::string outside = scratch / "outside.txt";
  tavtest::WriteBytes(outside, "keep me");
  ASSERT_EQ(symlink(outside.c_str(), name.c_str()), 0);
  tavtest::MakeDirectories(scratch / "taken/VOVOVER.$WP");
  // In turn: a directory that does not exist, a symbolic link, a directory under the swap name,
  // and an empty name.
  for (const std::string& refused : {scratch / "missing/VOVOVER.$WP", name, scratch / "taken/VOVOVER.$WP",
                                     std::string()}) {
    EXPECT_FALSE(PrepareSwap(refused)) << refused;
    // The second try shows that the first refusal left no reservation or hook behind.
    EXPECT_FALSE(PrepareSwap(refused)) << refused;
    EXPECT_EQ(EndOfProgram, EarlierHook) << refused;
    EXPECT_FALSE(SwapReserved());
  }
  // The link's target was neither written through nor deleted.
  EXPECT_EQ(tavtest::ReadBytes(outside), "keep me");
  int status = -1;
  EXPECT_FALSE(SwapExec("/bin/true", {}, status));  // nothing reserved: nothing runs
  EXPECT_EQ(status, -1);
}

TEST_F(SwapOutRun, AFileOfAnEarlierRunIsReplaced) {
  Image image;
  tavtest::WriteBytes(name, "left over");
  chmod(name.c_str(), 0644);
  ASSERT_TRUE(PrepareSwap(name));
  struct stat st;
  ASSERT_EQ(lstat(name.c_str(), &st), 0);
  // Mode 0600 and size 0 show a new file, not the old one with its 0644 and its content.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(SwapOutRun, AnImageThatCannotComeBackEndsTheRun) {
  // A swap file cut in its first or a later piece gives 254, and the end of
  // the run still deletes it.
  for (const char* damage : {": > \"$0\"", "truncate -s 32868 \"$0\""}) {
    EXPECT_EXIT(
        {
          InstallEditionHooks({.End = [](tav::Run&, int code, const std::string_view*) {
            RunEndOfProgramChain();
            std::exit(code);
          }});
          Image image;
          if (!PrepareSwap(name)) std::exit(100);
          int status = -1;
          SwapExec("/bin/sh", {"-c", damage, name}, status);
          std::exit(101);
        },
        ::testing::ExitedWithCode(kExitSwapFileLost), "")
        << damage;
    EXPECT_FALSE(tavtest::Exists(name)) << damage;
  }
}

TEST_F(SwapOutRun, AnImageThatCannotBeWrittenLeavesTheChildRunningUnswapped) {
  // A file size limit below the image makes the swap file's pieces fail.
  const std::string record = scratch / "recorded.txt";
  // SIGXFSZ is ignored so that a write past the limit fails instead of killing the process. At
  // 4096 bytes even the first piece cannot be written whole, yet the recorder's few lines fit.
  EXPECT_EXIT(
      {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 4096;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::exit(100);
        Image image;
        if (!PrepareSwap(name)) std::exit(101);
        int status = -1;
        if (SwapExec("/bin/sh", {"-c", "exit 7"}, status) || status != -1 || !image.Intact()) std::exit(102);
        ShutdownSwap();
        // RunCommand then runs the interpreter as without swapping.
        TempDir = scratch.path;
        CommandInterpreter = TAV_TEST_RECORDER;
        SetEnvironmentValue("TAV_RECORD_FILE", record);
        SwapAllowed = true;
        RunCommand("call X.BAT");
        std::exit(SwapAllowed || tavtest::Exists(name) ? 103 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  // The text after "/c" arrives as one argument, and the single record shows that the child ran
  // once.
  EXPECT_EQ(tavtest::ReadBytes(record), std::string(TAV_TEST_RECORDER) + "\n/c\ncall X.BAT\n--\n");
}

}  // namespace
}  // namespace tav
