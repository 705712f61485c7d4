// Runs of the programs that ship together finding each other: tav looks
// for tavplace, tavcmd and the helpers beside its own program before PATH,
// and for every other program along PATH only.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

TEST(ShippedPrograms, FoundBesideTavBeforePath) {
  if (!ToolsOnPath({"zip", "unzip"})) return;
  ScratchDirectory dir;
  MakeDirectories(dir.File("fake"));
  WriteFile(dir.File("a.txt"), "a\n");
  ProgramCall zip;
  zip.program = "/usr/bin/zip";
  zip.arguments = {"-q", "a.zip", "a.txt"};
  zip.directory = dir.path;
  ASSERT_EQ(RunProgram(zip).exitCode, 0);
  // Stand-ins on PATH that only leave a mark: the shipped ones must not be
  // taken from there, the unarchiver must.
  for (const char* name : {"tavplace", "tavcmd", "unzip"}) {
    WriteFile(dir.File(std::string("fake/") + name),
              "#!/bin/sh\necho ran > " + dir.File(std::string("mark-") + name) + "\nexit 0\n");
    chmod(dir.File(std::string("fake/") + name).c_str(), 0755);
  }
  struct Case {
    std::string path;
    bool fakeUnzip;
  } cases[] = {{"/usr/bin:/bin", false}, {dir.File("fake") + ":/usr/bin:/bin", true}};
  for (const Case& c : cases) {
    std::string out = dir.File(c.fakeUnzip ? "out-fake" : "out");
    ProgramCall call = TavCall({"a.zip", "-x", "-W" + out}, dir.path);
    call.environment["PATH"] = c.path;
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
    EXPECT_FALSE(FileExists(dir.File("mark-tavplace"))) << c.path;
    EXPECT_FALSE(FileExists(dir.File("mark-tavcmd"))) << c.path;
    EXPECT_EQ(FileExists(dir.File("mark-unzip")), c.fakeUnzip) << c.path;
    // The stand-in unzip unpacks nothing and ends with 0: the chain's next
    // program (7z, along PATH) unpacks the file.
    EXPECT_EQ(ListDirectory(out), std::vector<std::string>{"a.txt"}) << c.path << r.out;
  }
}

}  // namespace
}  // namespace tavtest
