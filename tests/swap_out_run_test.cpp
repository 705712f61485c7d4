// Runs of tav whose script is run by a recording command interpreter: it
// notes tav's resident memory and the swap file while it runs, and can cut
// or take the swap file's name. A large configuration (512 types, 1024
// identifiers) makes the swapped part of tav large.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/program_run.h"

namespace tavtest {
namespace {

// Each byte as the configuration language's #code.
std::string Codes(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += "#" + std::to_string(c);
  return out;
}

// ZIP first, with the given flags; then filler types that match nothing.
std::string LargeConfiguration(int zipFlags) {
  std::string dat = "ZIP\nUNZIP\n" + std::to_string(zipFlags) +
                    "\n#80#75#3#4? ;== ZIP archive\n#80#75#5#6 ;== ZIP without members\n"
                    "#UNP -C @OWR(-o,-n) @PFD(,-j) #OFN #MSK\n#UNP -t -C #OFN #MSK\n#UNP -p -C #OFN #MSK\n"
                    "#UNP -l -C #OFN #MSK\n.ZIP\n";
  // Long descriptions and templates, so that the loaded strings make an
  // image well above what a run's resident memory is counted to.
  const std::string words(180, 'w');
  for (int i = 2; i <= 512; ++i) {
    std::string n = std::to_string(i);
    dat += "Filler-" + n + "\nUNZIP\n0\n" + Codes("XQ" + n + "a") + " ;== filler " + n + " first " + words + "\n" +
           Codes("XQ" + n + "b") + " ;== filler " + n + " second " + words + "\n" + "#UNP -x" + n + " " + words + " @OWR(-o,-n) #OFN\n" +
           "#UNP -t" + n + " " + words + " #OFN\n#UNP -p" + n + " " + words + " #OFN\n#UNP -l" + n + " " + words +
           " #OFN\n.F" + n + "\n";
  }
  return dat + "; end of the configuration\n";
}

// Stands in for the command interpreter: one line per run, tav's resident
// memory in kB and the size of the swap file (0 when there is none); CUT
// cuts the swap file, PLANT takes its name for the next run.
const char kRecorder[] =
    "#!/bin/sh\n"
    "rss=$(awk '/^VmRSS:/ { print $2 }' /proc/$PPID/status)\n"
    "swap=\n"
    "for f in \"$TEMP\"/*/'VOVOVER.$WP'; do [ -f \"$f\" ] && [ ! -L \"$f\" ] && swap=$f; done\n"
    "size=0\n"
    "[ -n \"$swap\" ] && size=$(stat -c %s \"$swap\")\n"
    "echo \"$rss $size\" >> \"$RECORD\"\n"
    "[ -n \"$CUT\" ] && [ -n \"$swap\" ] && : > \"$swap\"\n"
    "if [ -z \"$swap\" ]; then\n"
    "  for d in \"$TEMP\"/*/; do\n"
    "    case \"$PLANT\" in\n"
    "      directory) mkdir \"$d/VOVOVER.\\$WP\" ;;\n"
    "      link) ln -s \"$OUTSIDE\" \"$d/VOVOVER.\\$WP\" ;;\n"
    "    esac\n"
    "  done\n"
    "fi\n"
    "exit 0\n";

struct Record {
  long rssKilobytes = 0;
  long swapBytes = 0;
};

struct SwapRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work, temp, home, bin;
  std::string types;  // the last line of the configuration listing

  void SetUp() override {
    work = dir.File("work");
    temp = dir.File("temp");
    home = dir.File("home");
    bin = dir.File("bin");
    for (const std::string& d : {work, temp, home, bin}) mkdir(d.c_str(), 0700);
    WriteFile(bin + "/record", kRecorder);
    chmod((bin + "/record").c_str(), 0700);
    WriteFile(work + "/t1.doc", "first document\n");
    ASSERT_EQ(Run("/usr/bin/zip", {"-q", "a.zip", "t1.doc"}).exitCode, 0);
  }

  RunResult Run(const std::string& program, std::vector<std::string> arguments,
                std::map<std::string, std::string> environment = {}, const std::string& input = "") {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = work;
    call.environment = std::move(environment);
    call.environment.insert({{"PATH", "/usr/bin:/bin"}, {"TEMP", temp}, {"HOME", home}, {"XDG_CONFIG_HOME", home},
                             {"COMSPEC", bin + "/record"}, {"RECORD", dir.File("record.txt")}});
    call.unset = {"TAVENVBLOCK"};
    call.input = input;
    return RunProgram(call);
  }
  void Compile(const std::string& name, const std::string& dat) {
    WriteFile(work + "/" + name + ".DAT", dat);
    RunResult r = Run("tav", {"-c" + work + "/" + name});
    ASSERT_EQ(r.exitCode, 7) << r.out;
    RunResult shown = Run("tav", {"-h", "-u" + work + "/" + name});
    ASSERT_EQ(shown.exitCode, 9) << shown.out;
    types = Lines(shown.out).back();
  }
  std::vector<Record> Records() {
    std::vector<Record> records;
    std::istringstream in(ReadFile(dir.File("record.txt")));
    for (Record r; in >> r.rssKilobytes >> r.swapBytes;) records.push_back(r);
    std::remove(dir.File("record.txt").c_str());
    return records;
  }
};

TEST_F(SwapRuns, TheSwappedPartLeavesMemoryWhileTheScriptRuns) {
  Compile("SWAPPED", LargeConfiguration(0));
  Compile("RESIDENT", LargeConfiguration(16));
  EXPECT_EQ(types, ":-) configuration includes 512 file types and 1024 identifiers.");
  RunResult swapped = Run("tav", {"a.zip", "-l", "-u" + work + "/SWAPPED"});
  EXPECT_EQ(swapped.exitCode, 1) << swapped.out;
  std::vector<Record> out = Records();
  RunResult resident = Run("tav", {"a.zip", "-l", "-u" + work + "/RESIDENT"});
  EXPECT_EQ(resident.exitCode, 1) << resident.out;
  std::vector<Record> in = Records();
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(in.size(), 1u);
  // Flags 16: no swap file. Otherwise the image of the arena is in it, and
  // most of it is out of tav's resident memory.
  EXPECT_EQ(in[0].swapBytes, 0);
  // The tables of 512 types and 1024 identifiers and the loaded strings.
  EXPECT_GT(out[0].swapBytes, 600 << 10);
  EXPECT_GT((in[0].rssKilobytes - out[0].rssKilobytes) * 1024, out[0].swapBytes / 2)
      << "resident " << in[0].rssKilobytes << " kB, swapped " << out[0].rssKilobytes << " kB, image "
      << out[0].swapBytes << " bytes";
  // The run went on with its configuration in place, and left nothing.
  EXPECT_NE(swapped.out.find(":-) matched 1 files, prepared 1 file listings"), std::string::npos) << swapped.out;
  EXPECT_EQ(ListDirectory(temp), std::vector<std::string>{});
}

TEST_F(SwapRuns, ACutSwapFileEndsTheRunWith254) {
  Compile("SWAPPED", LargeConfiguration(0));
  RunResult r = Run("tav", {"a.zip", "-l", "-u" + work + "/SWAPPED"}, {{"CUT", "yes"}});
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_EQ(r.out.find("matched"), std::string::npos);  // ended at once
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(ListDirectory(temp), std::vector<std::string>{});
}

TEST_F(SwapRuns, ASwapFileThatCannotBeMadeLeavesTheScriptRunningUnswapped) {
  // The first archive's type runs unswapped; its script takes the swap
  // file's name in the run's directory, so that the second cannot swap.
  Compile("TWO", std::string("Zip-Resident\nUNZIP\n16\n#80#75#3#4 -63:") + Codes("TAVRES") +
                     " ;== resident\n#UNP -C @OWR(-o,-n) #OFN #MSK\n#UNP -t #OFN\n#UNP -p #OFN\n#UNP -l #OFN\n.ZIP\n" +
                     LargeConfiguration(0).substr(0, LargeConfiguration(0).find("Filler-2\n")) +
                     "; end of the configuration\n");
  ASSERT_EQ(Run("/usr/bin/zip", {"-q", "-z", "r.zip", "t1.doc"}, {}, "TAVRES\n").exitCode, 0);
  const std::string outside = dir.File("outside.txt");
  for (const char* plant : {"directory", "link"}) {
    WriteFile(outside, "keep me");
    RunResult r = Run("tav", {"r.zip,a.zip", "-l", "-u" + work + "/TWO"}, {{"PLANT", plant}, {"OUTSIDE", outside}});
    EXPECT_EQ(r.exitCode, 0) << plant << r.out;
    EXPECT_NE(r.out.find(":-) matched 2 files, prepared 2 file listings"), std::string::npos) << plant << r.out;
    std::vector<Record> records = Records();
    ASSERT_EQ(records.size(), 2u) << plant;
    EXPECT_EQ(records[0].swapBytes, 0) << plant;
    EXPECT_EQ(records[1].swapBytes, 0) << plant;
    EXPECT_EQ(ReadFile(outside), "keep me") << plant;
  }
}

}  // namespace
}  // namespace tavtest
