// Runs of what tav tells the user: a failure is shown whatever -Q or -Q+
// hide, and a view's standard output carries the member's bytes alone;
// with the default configuration beside the built programs and archives
// made here by zip, 7z, tar and bsdtar.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <map>

#include "testing/program_run.h"

namespace tavtest {
namespace {

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct TellingTheUser : ::testing::Test {
  ScratchDirectory dir;
  std::string work;

  void SetUp() override {
    work = dir.File("work");
    MakeDirectories(work + "/tree/sub");
    // Bytes that a line-minded path would change: CR LF, a DOS end of
    // file, a zero byte, every byte value.
    std::string bytes = "first line\r\nsecond\n\x1A\x00 end";
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    WriteFile(work + "/tree/member.bin", bytes);
    WriteFile(work + "/tree/sub/other.txt", "other\n");
  }

  // A shell command in the work directory, for the archivers.
  RunResult Shell(const std::string& command) { return RunShell(command, work); }
  void Make(const std::string& command) { ASSERT_EQ(Shell(command).exitCode, 0) << command; }
};

// Each failure kind, under -Q and -Q+: told with -Q on standard output,
// with -Q+ on standard error and not on standard output.
TEST_F(TellingTheUser, FailuresAreNeverHidden) {
  if (!ToolsOnPath({"zip", "tar"})) return;
  Make("cd tree && zip -q -r ../whole.zip member.bin sub && head -c 200 ../whole.zip > ../cut.zip && "
       "tar -cf ../whole.tar member.bin sub && head -c 700 ../whole.tar > ../cut.tar && "
       "echo plain > ../a-file");
  // The PATH of a machine without unzip: the build's programs only.
  const std::string noUnzip = TAV_BIN_DIR;
  struct Case {
    std::vector<std::string> words;
    std::string path;  // PATH of the run; empty: the usual one
    std::vector<std::string> told;
  } cases[] = {
      {{"cut.zip", "-x", "-Wout1"}, "", {" ended with error level "}},
      {{"cut.zip", "-t"}, "", {" ended with error level "}},
      {{"whole.zip", "-x", "-Wout2"}, noUnzip, {":-( program UNZIP not found !", "    install it with: apt-get install unzip"}},
      {{"whole.zip", "-x", "-Wa-file/out"}, "", {":-( output path a-file/out cannot be made !"}},
      {{"whole.zip", "-x", "--fresh", "-Wa-file/out"}, "", {":-( cannot make a directory in "}},
      {{"cut.tar", "-x", "--fresh", "-Wout3"}, "", {":-( unpacked files kept in "}},
  };
  for (const Case& c : cases) {
    for (const char* quiet : {"-q", "-q+"}) {
      ProgramCall call = TavCall(c.words, work);
      call.arguments.push_back(quiet);
      if (!c.path.empty()) call.environment["PATH"] = c.path;
      RunResult r = RunProgram(call);
      const bool quieter = std::string(quiet) == "-q+";
      const std::string& where = quieter ? r.err : r.out;
      for (const std::string& line : c.told) {
        EXPECT_TRUE(Contains(where, line)) << c.words[0] << " " << quiet << "\nout: " << r.out << "\nerr: " << r.err;
        if (quieter) {
          EXPECT_FALSE(Contains(r.out, line)) << c.words[0] << " " << quiet;
        }
      }
      // The summary is what -Q hides.
      EXPECT_FALSE(Contains(r.out, "matched 1 files")) << c.words[0] << " " << quiet;
    }
  }
}

// A chain's first program that is missing is skipped with the line that
// installs it, and the next one unpacks; only where no program of the
// chain is there is the missing one named before anything runs (above).
TEST_F(TellingTheUser, AMissingFirstProgramOfAChainIsSkipped) {
  if (!ToolsOnPath({"zip", "7z"})) return;
  Make("cd tree && zip -q -r ../whole.zip member.bin sub");
  // The PATH of a machine with 7z and without unzip.
  const std::string only7z = dir.File("only7z");
  MakeDirectories(only7z);
  Make("ln -s \"$(command -v 7z)\" " + only7z + "/7z");
  ProgramCall call = TavCall({"whole.zip", "-x", "-p", "-Wout", "--status"}, work);
  call.environment["PATH"] = std::string(TAV_BIN_DIR) + ":" + only7z;
  RunResult r = RunProgram(call);
  const std::string told = r.out + r.err;
  EXPECT_EQ(r.exitCode, 0) << told;
  EXPECT_EQ(ReadFile(work + "/out/member.bin"), ReadFile(work + "/tree/member.bin")) << told;
  EXPECT_EQ(ReadFile(work + "/out/sub/other.txt"), "other\n") << told;
  EXPECT_TRUE(Contains(told, "tavplace: program UNZIP not found, skipped")) << told;
  EXPECT_TRUE(Contains(told, "    install it with: apt-get install unzip")) << told;
  EXPECT_FALSE(Contains(told, "program UNZIP not found !")) << told;
}

// The failures that end a run or leave a file out, before any unarchiver
// runs: under -Q+ and in a view each goes to standard error, and standard
// output holds none of them.
TEST_F(TellingTheUser, FailuresOfTheRunGoToStandardError) {
  WriteFile(work + "/a.txt", "plain text\n");
  WriteFile(work + "/b\na.txt", "plain text\n");
  MakeDirectories(work + "/t\nx");
  MakeDirectories(work + "/tmpdir");
  // Every write to a file fails ("File too large"), to a pipe none does.
  const std::string noFileWrites = "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"";
  struct Case {
    std::string program;
    std::vector<std::string> words;
    std::map<std::string, std::string> environment;
    std::string wrapper;  // a shell command that runs the program, or none
    std::vector<std::string> told;
  } cases[] = {
      {"tav", {"missing.zip", "other*.7z"}, {}, "",
       {":-( no archived files found.", "    not found: missing.zip", "    not found: other*.7z"}},
      {"tavfast", {"missing.zip"}, {}, "", {":-( no archived files found.", "    not found: missing.zip"}},
      {"tav", {"a.txt", "-z"}, {}, "", {":-( invalid options given.", "    unknown option: -z"}},
      {"tav", {"a.txt", "-Gp\nq"}, {}, "", {":-( a password, output path or file mask holds a line break."}},
      {"tav", {"a.txt", std::string(256, 'm')}, {}, "", {":-( a word of the command line is longer than 255 characters."}},
      {"tav", {"a.txt", "-Unothere"}, {}, "", {":-( file nothere.ECS not found or corrupt !"}},
      {"tavfast", {"a.txt", "-Unothere"}, {}, "", {"use full feature version to configure TAV !"}},
      {"tav", {"*.txt"}, {}, "", {":-( skipped, its name holds a line break or control character: b?a.txt"}},
      {"tav", {"a.txt"}, {{"TEMP", work + "/t\nx"}, {"TMPDIR", work + "/tmpdir"}}, "",
       {":-( temporary directory refused: its path holds a line break: " + work + "/t?x"}},
      {"tav", {"a.txt"}, {}, noFileWrites, {":-( temporary files cannot be written in ", ":-( no archived files found."}},
  };
  for (const Case& c : cases) {
    for (const char* how : {"-q+", "-d"}) {
      ProgramCall call = TavCall(c.words, work);
      call.program = c.program;
      call.arguments.push_back(how);
      for (const auto& [name, value] : c.environment) call.environment[name] = value;
      if (!c.wrapper.empty()) {
        call.arguments.insert(call.arguments.begin(), {"-c", c.wrapper, BuiltProgram(c.program)});
        call.program = "/bin/sh";
      }
      RunResult r = RunProgram(call);
      const std::string what = c.program + " " + c.words[0] + " " + how;
      for (const std::string& line : c.told) {
        EXPECT_TRUE(Contains(r.err, line)) << what << "\nout: " << r.out << "\nerr: " << r.err;
        EXPECT_FALSE(Contains(r.out, line)) << what << "\nout: " << r.out;
      }
      // A view's standard output has nothing of tav's own.
      if (std::string(how) == "-d") {
        EXPECT_EQ(r.out, "") << what;
      }
    }
  }
}

// A view's standard output is the member's bytes, exactly as the
// unarchiver's own view gives them; every line of tav's own, banner
// included, is on standard error.
TEST_F(TellingTheUser, AViewIsTheMembersBytes) {
  if (!ToolsOnPath({"zip", "unzip", "7z", "tar", "bsdtar"})) return;
  Make("cd tree && zip -q -r ../a.zip member.bin sub && 7z a -bd -bso0 ../a.7z member.bin sub && "
       "tar -cf ../a.tar member.bin sub && tar -czf ../a.tar.gz member.bin sub");
  struct Case {
    std::string archive, own;
  } cases[] = {
      {"a.zip", "unzip -p a.zip member.bin"},
      {"a.7z", "7z e -so a.7z member.bin"},
      {"a.tar", "bsdtar -xOf a.tar member.bin"},
      {"a.tar.gz", "bsdtar -xOf a.tar.gz member.bin"},
  };
  const std::string member = ReadFile(work + "/tree/member.bin");
  for (const Case& c : cases) {
    RunResult own = Shell(c.own);
    ASSERT_EQ(own.exitCode, 0) << c.own;
    ASSERT_EQ(own.out, member) << c.own;
    for (std::vector<std::string> options : std::vector<std::vector<std::string>>{
             {"-d", "member.bin"}, {"-s", "member.bin"}, {"-d", "member.bin", "-q"}, {"-d", "member.bin", "-q+"}}) {
      std::vector<std::string> words{c.archive};
      words.insert(words.end(), options.begin(), options.end());
      RunResult r = Tav(words, work);
      EXPECT_EQ(r.exitCode, 1) << c.archive << " " << options.back() << r.err;
      EXPECT_TRUE(r.out == own.out) << c.archive << " " << options.back() << ": " << r.out.size() << " bytes, not "
                                    << own.out.size() << "\n" << r.err;
      EXPECT_TRUE(Contains(r.err, "TAV 1.70")) << c.archive << " " << options.back();
    }
  }
}

// A search that finds nothing names each archive word that matched
// nothing; a run that finds a file names none.
TEST_F(TellingTheUser, WordsThatMatchedNothingAreNamed) {
  WriteFile(work + "/here.zip", "PK\x03\x04");
  struct Case {
    std::vector<std::string> words;
    int code;
    std::vector<std::string> named;
  } cases[] = {
      {{"missing.zip", "other*.7z", "-i"}, 3, {"missing.zip", "other*.7z"}},
      {{"a.zip,My Archive.zip", "-x"}, 3, {"a.zip", "My Archive.zip"}},
      {{"missing.zip", "here.zip", "-i"}, 1, {}},
  };
  for (const Case& c : cases) {
    RunResult r = Tav(c.words, work);
    EXPECT_EQ(r.exitCode, c.code) << r.out;
    std::vector<std::string> lines = Lines(r.out), named;
    for (const std::string& line : lines)
      if (line.rfind("    not found: ", 0) == 0) named.push_back(line.substr(15));
    EXPECT_EQ(named, c.named) << r.out;
    if (c.code == 3) {
      ASSERT_GE(lines.size(), c.named.size() + 1);
      EXPECT_EQ(lines[lines.size() - c.named.size() - 1], ":-( no archived files found.");
    }
  }
}

// Whether a compressed file holds a tar is asked of bsdtar first; that
// question has no complaint to show (text of single words looks like an
// mtree description to bsdtar, which says so). Every action on a good
// compressed text is quiet but for what it was asked.
TEST_F(TellingTheUser, TheProbeForATarShowsNoComplaint) {
  if (!ToolsOnPath({"gzip", "xz", "bsdtar"})) return;
  Make("printf 'one\\ntwo\\nthree\\n' > words.txt && gzip -k words.txt && xz -k words.txt && rm words.txt");
  for (const char* archive : {"words.txt.gz", "words.txt.xz"}) {
    for (const char* action : {"-x", "-t", "-l", "-d"}) {
      RunResult r = Tav({archive, action}, work);
      EXPECT_EQ(r.exitCode, 1) << archive << " " << action << r.out << r.err;
      for (const std::string& text : {r.out, r.err}) {
        EXPECT_FALSE(Contains(text, "mtree")) << archive << " " << action << "\n" << text;
        EXPECT_FALSE(Contains(text, "error level")) << archive << " " << action << "\n" << text;
      }
      if (std::string(action) == "-d") {
        EXPECT_EQ(r.out, "one\ntwo\nthree\n") << archive;
      }
    }
    EXPECT_EQ(ReadFile(work + "/words.txt"), "one\ntwo\nthree\n") << archive;
    std::remove((work + "/words.txt").c_str());
  }
}

// A script that can run more than one program (a compressed tar: bsdtar,
// and the compressor for a file that holds no tar) names the one that
// failed.
TEST_F(TellingTheUser, TheProgramThatFailedIsNamed) {
  if (!ToolsOnPath({"tar", "xz", "gzip", "bsdtar"})) return;
  Make("cd tree && tar -cf ../whole.tar member.bin sub && cd .. && head -c 700 whole.tar > cut.tar && "
       "xz -k cut.tar && gzip -c tree/member.bin | head -c 100 > cut.bin.gz");
  struct Case {
    std::string archive, failed, notFailed;
  } cases[] = {
      {"cut.tar.xz", "BSDTAR", "XZ"},
      {"cut.bin.gz", "GZIP", "BSDTAR"},
  };
  for (const Case& c : cases) {
    for (const char* action : {"-x", "-t"}) {
      RunResult r = Tav({c.archive, action, "-Wout-" + c.archive}, work);
      EXPECT_TRUE(Contains(r.out, ":-( " + c.failed + " ended with error level ")) << c.archive << " " << action << r.out;
      EXPECT_FALSE(Contains(r.out, ":-( " + c.notFailed + " ended")) << c.archive << " " << action << r.out;
    }
  }
}

}  // namespace
}  // namespace tavtest
