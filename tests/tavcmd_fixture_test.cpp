// Batch files with the output they must give. Each tests/tavcmd/NAME.bat
// runs as "tavcmd NAME.bat [ARGS]" in a fresh directory, with the
// arguments of NAME.args (one a line) and standard input from NAME.in when
// those exist. Standard output must equal NAME.out and standard error
// NAME.err (empty when there is no such file), with the directory's path
// written as $SCRATCH and the probe's directory as $PROBE. PATH holds only the test probe's directory and the
// system's, so "tavcmd_probe" is the host program the fixtures run.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_run.h"

namespace tavtest {
namespace {

const std::string kFixtureDirectory = std::string(TAV_SOURCE_DIR) + "/tests/tavcmd";

std::string ProbeDirectory() { return std::filesystem::weakly_canonical(std::string(TAV_BIN_DIR) + "/../probe"); }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const std::string& file : ListDirectory(kFixtureDirectory))
    if (file.size() > 4 && file.substr(file.size() - 4) == ".bat") names.push_back(file.substr(0, file.size() - 4));
  return names;
}

class TavcmdFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(TavcmdFixture, GivesItsOutput) {
  const std::string name = GetParam();
  const std::string base = kFixtureDirectory + "/" + name;
  ScratchDirectory dir;
  WriteFile(dir.File(name + ".bat"), ReadFile(base + ".bat"));
  ProgramCall call;
  call.program = "tavcmd";
  call.arguments = {name + ".bat"};
  if (FileExists(base + ".args"))
    for (const std::string& a : Lines(ReadFile(base + ".args"))) call.arguments.push_back(a);
  if (FileExists(base + ".in")) call.input = ReadFile(base + ".in");
  call.directory = dir.path;
  call.environment["PATH"] = ProbeDirectory() + ":/usr/bin:/bin";
  call.unset = {"TAVENVBLOCK"};
  RunResult r = RunProgram(call);
  std::string scratch = std::filesystem::canonical(dir.path);
  auto normalise = [&](const std::string& text) {
    return ReplaceAll(ReplaceAll(text, scratch, "$SCRATCH"), ProbeDirectory(), "$PROBE");
  };
  EXPECT_EQ(normalise(r.out), ReadFile(base + ".out")) << name;
  std::string expectedErr = FileExists(base + ".err") ? ReadFile(base + ".err") : std::string();
  EXPECT_EQ(normalise(r.err), expectedErr) << name;
}

INSTANTIATE_TEST_SUITE_P(Batch, TavcmdFixture, ::testing::ValuesIn(FixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tavtest
