// The Windows build's own configuration (config/windows/TAV.DAT) against
// the Linux one: compiled by tav, both hold the same identifiers in the
// same order (tests, patterns, descriptions, the type each belongs to), so
// a file gets the same type and details on both hosts; only programs,
// flags and templates differ. And every program the Windows configuration
// names has a line in its TAV.PKG, which tells where to get it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process/program_packages.h"
#include "store/compiled_configuration.h"
#include "store/string_store.h"
#include "testing/program_run.h"

namespace tavtest {
namespace {

const std::string kLinuxSource = std::string(TAV_SOURCE_DIR) + "/config/TAV.DAT";
const std::string kWindowsSource = std::string(TAV_SOURCE_DIR) + "/config/windows/TAV.DAT";

struct Compiled {
  std::vector<std::string> identifiers;  // one text per identifier record
  std::set<std::string> programs;
  std::vector<std::string> typeNames;
};

std::string Quoted(const tav::Text& s) { return "'" + std::string(s.View()) + "'"; }

// Compiles source in a scratch directory with the built tav and reads the
// records back through the loader.
Compiled Compile(const std::string& source) {
  ScratchDirectory dir;
  WriteFile(dir.File("TAV.DAT"), ReadFile(source));
  ProgramCall call;
  call.program = "tav";
  call.arguments = {"-C=" + dir.File("TAV")};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 7) << source << "\n" << r.out << r.err;
  tav::ConfigurationFileNameSet names;
  names.Source = dir.File("TAV.DAT");
  names.Strings = dir.File("TAV.ECS");
  names.Types = dir.File("TAV.ECR");
  names.Identifiers = dir.File("TAV.ECX");
  tav::LoadedConfiguration loaded;
  tav::LoadConfiguration(loaded, names, tav::CountedString<255>(dir.File("tav")));
  Compiled c;
  auto text = [&loaded](std::int16_t number) {
    return number <= 0 ? std::string("-") : Quoted(tav::GetString(loaded.StringsHandle, number));
  };
  for (int k = 0; k < loaded.FileTypeCount; ++k) {
    const tav::FileTypeRecord& t = loaded.FileTypeTable[k];
    c.typeNames.push_back(text(t.NameNumber));
    for (std::int16_t number : {t.ProgramNumber, t.AltProgramNumber}) {
      if (number <= 0) continue;
      std::string name(tav::GetString(loaded.StringsHandle, number).View());
      if (!name.empty() && name != "*") c.programs.insert(name);
    }
  }
  for (int k = 0; k < loaded.IdentifierCount; ++k) {
    const tav::IdentifierRecord& x = loaded.IdentifierTable[k];
    std::ostringstream line;
    const int type = x.FileTypeNumber;
    line << "type " << type << " "
         << (type >= 1 && type <= loaded.FileTypeCount ? text(loaded.FileTypeTable[type - 1].NameNumber) : "?");
    for (int t = 0; t < x.TestCount && t < tav::kMaxTestsPerIdentifier; ++t)
      line << " [" << x.Tests[t].Position << "," << x.Tests[t].ScanLimit << ","
           << static_cast<int>(x.Tests[t].PositionBase) << " " << text(x.Tests[t].PatternNumber) << "]";
    line << " == " << text(x.DescriptionNumber);
    c.identifiers.push_back(line.str());
  }
  tav::CloseConfiguration(loaded);
  return c;
}

TEST(WindowsConfiguration, CompilesToTheSameIdentifiersAsTheLinuxOne) {
  Compiled linux = Compile(kLinuxSource);
  Compiled windows = Compile(kWindowsSource);
  ASSERT_FALSE(linux.identifiers.empty());
  EXPECT_EQ(windows.typeNames, linux.typeNames);
  ASSERT_EQ(windows.identifiers.size(), linux.identifiers.size());
  for (std::size_t k = 0; k < linux.identifiers.size(); ++k)
    EXPECT_EQ(windows.identifiers[k], linux.identifiers[k]) << "identifier " << k + 1;
}

TEST(WindowsConfiguration, EveryProgramItNamesHasAPlaceToGetItFrom) {
  const std::string table = ReadFile(std::string(TAV_SOURCE_DIR) + "/config/windows/TAV.PKG");
  Compiled windows = Compile(kWindowsSource);
  ASSERT_FALSE(windows.programs.empty());
  for (const std::string& program : windows.programs)
    EXPECT_FALSE(tav::WhereToGetInTable(table, program).Empty()) << program << " has no line in TAV.PKG";
  // Nothing but the Windows programs: no Linux unarchiver slipped in.
  EXPECT_EQ(windows.programs, (std::set<std::string>{"7Z", "TAVPLACE"}));
}

}  // namespace
}  // namespace tavtest
