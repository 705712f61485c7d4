// The table of programs and packages (config/TAV.PKG) against this machine:
// every program that the default configuration names (but the helpers that
// ship with TAV) is found on PATH, and
// the file found belongs to the package the table names. A program reached
// through an alternatives link fails: which package owns the link's target
// depends on what was installed and in which order.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/program_search.h"
#include "process/program_packages.h"
#include "store/compiled_configuration.h"
#include "store/string_store.h"
#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

// The program names of every type of the compiled default configuration,
// main and alternative; "*" (the archive runs itself) is none.
std::set<std::string> ConfiguredPrograms() {
  tav::ConfigurationFileNameSet names;
  const std::string bin = TAV_BIN_DIR;
  names.Source = bin + "/TAV.DAT";
  names.Strings = bin + "/TAV.ECS";
  names.Types = bin + "/TAV.ECR";
  names.Identifiers = bin + "/TAV.ECX";
  tav::LoadedConfiguration loaded;
  tav::LoadConfiguration(loaded, names, tav::CountedString<255>(bin + "/tav"));
  std::set<std::string> programs;
  for (int k = 0; k < loaded.FileTypeCount; ++k) {
    for (std::int16_t number : {loaded.FileTypeTable[k].ProgramNumber, loaded.FileTypeTable[k].AltProgramNumber}) {
      if (number <= 0) continue;
      std::string name(tav::GetString(loaded.StringsHandle, number).View());
      if (!name.empty() && name != "*") programs.insert(name);
    }
  }
  tav::CloseConfiguration(loaded);
  return programs;
}

// The packages dpkg names for a path; on a merged /usr a file of /usr/bin
// may be known under /bin.
std::string OwnerOf(const std::string& path) {
  for (std::string asked : {path, path.rfind("/usr/", 0) == 0 ? path.substr(4) : std::string()}) {
    if (asked.empty()) continue;
    ProgramCall call;
    call.program = "/usr/bin/dpkg-query";
    call.arguments = {"-S", asked};
    RunResult r = RunProgram(call);
    if (r.exitCode != 0) continue;
    for (const std::string& line : Lines(r.out)) {
      std::string::size_type colon = line.rfind(": " + asked);
      if (colon != std::string::npos && line.rfind("diversion by", 0) != 0 &&
          colon + 2 + asked.size() == line.size())
        return line.substr(0, colon);
    }
  }
  return "";
}

TEST(ProgramPackages, EveryConfiguredProgramIsFoundInTheTablesPackage) {
  const std::string table = ReadFile(std::string(TAV_SOURCE_DIR) + "/config/TAV.PKG");
  // The table ships beside the programs.
  EXPECT_EQ(ReadFile(std::string(TAV_BIN_DIR) + "/TAV.PKG"), table);
  const char* path = std::getenv("PATH");
  std::set<std::string> programs = ConfiguredPrograms();
  ASSERT_FALSE(programs.empty());
  for (const std::string& program : programs) {
    // TAV's own helpers ship beside it: no package holds them.
    std::string own = program;
    for (char& ch : own) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (fs::exists(std::string(TAV_BIN_DIR) + "/" + own)) continue;
    std::string package(tav::PackageInTable(table, program).View());
    EXPECT_FALSE(package.empty()) << program << " has no package in TAV.PKG";
    std::string found = tav::FindHostProgram(program, path ? path : "", {});
    // The promise of packages/debian.txt: every program is there.
    EXPECT_FALSE(found.empty()) << program << " is not on PATH";
    if (package.empty() || found.empty()) continue;
    // Follow the links that no package owns until a file that one does.
    std::string at = found, owner;
    for (int step = 0; step < 16 && owner.empty(); ++step) {
      owner = OwnerOf(at);
      if (!owner.empty()) break;
      std::error_code error;
      fs::path target = fs::read_symlink(at, error);
      ASSERT_FALSE(error) << program << ": " << at << " belongs to no package";
      at = (fs::path(at).parent_path() / target).lexically_normal().string();
      EXPECT_NE(at.rfind("/etc/alternatives/", 0), 0u)
          << program << " is reached through an alternatives link: name its own package's program";
    }
    EXPECT_EQ(owner, package) << program << " found as " << found << " (" << at << ")";
  }
}

// Every program a type's chain tries, as --formats shows it (the first one
// of a placement and each after "--or" too, not only the two of the type's
// program line), is found and has its package in the table: a chain's
// program that is missing is skipped with the line that installs it.
TEST(ProgramPackages, EveryProgramOfTheChainsIsShownWithItsPackage) {
  ProgramCall call;
  call.program = BuiltProgram("tav");
  call.arguments = {"--formats"};
  RunResult r = RunProgram(call);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::set<std::string> shown;
  std::string type;
  for (const std::string& line : Lines(r.out)) {
    if (line.empty() || line.rfind("TAV", 0) == 0) continue;
    if (line.rfind("    ", 0) != 0) {
      type = line.substr(0, line.find("  "));
      continue;
    }
    std::istringstream words(line);
    std::string program, path;
    words >> program >> path;
    shown.insert(type + " " + program);
    if (path.rfind(TAV_BIN_DIR, 0) == 0) continue;  // TAV's own helpers
    EXPECT_EQ(path.rfind("/", 0), 0u) << type << ": " << line;
    EXPECT_NE(line.find(" ("), std::string::npos) << type << ": " << line << " names no package";
  }
  for (const char* expected : {"LHA UNAR", "LHA 7Z", "CAB CABEXTRACT", "CAB UNAR", "ARC ARC", "ARC NOMARCH", "xar UNAR"})
    EXPECT_EQ(shown.count(expected), 1u) << expected << "\n" << r.out;
}

}  // namespace
}  // namespace tavtest
