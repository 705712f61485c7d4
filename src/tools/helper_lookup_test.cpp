// The helpers are found as generated scripts name them (MORKEYS, MORCAPT),
// and the build puts nothing beside tav that would stand in for a program
// of the host, such as its tee.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "process/program_runner.h"

namespace tav {
namespace {

TEST(HelperLookup, ScriptNamesFindTheHelpers) {
  std::string saved = SearchPath;
  SearchPath = TAV_BIN_DIR;
  for (auto [name, file] : {std::pair{"MORKEYS", "morkeys"}, {"MORCAPT", "morcapt"}, {"tavtee", "tavtee"}}) {
    EXPECT_EQ(FindProgram(name), std::string(TAV_BIN_DIR) + kPathSeparator + file + std::string(kProgramExtension))
        << name;
  }
  EXPECT_EQ(FindProgram("TEE"), std::nullopt);
  SearchPath = saved;
}

}  // namespace
}  // namespace tav
