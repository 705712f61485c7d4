// Identification of any file's bytes with the default configuration: every
// identifier's tests and descriptions run against what the file holds.
#include <cstdlib>

#include "fuzz/configuration_files.h"
#include "identify/identification.h"

namespace {
tav::LoadedConfiguration loaded;  // the default configuration, for every input
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavfuzz::StartConfigurationWork();
  static tavfuzz::ConfigurationFiles defaults("D");
  tavfuzz::WriteBytes(defaults.Source(), tavfuzz::ReadBytes(std::string(TAV_SOURCE_DIR) + "/config/TAV.DAT"));
  if (tavfuzz::Compile(defaults) != tav::kCompiled) std::abort();
  tavfuzz::Load(defaults, loaded);
  if (!tav::ConfigurationLoaded(loaded)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = tavfuzz::Scratch() + "sample.bin";
  tavfuzz::WriteBytes(path, tavfuzz::Bytes(data, size));
  tav::IdentifyPath(loaded, path, static_cast<std::int32_t>(size), false);
  return 0;
}
