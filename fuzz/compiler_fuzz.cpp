// The configuration compiler on any source text. What it compiles without
// an error its own loader must accept.
#include <cstdlib>

#include "compiler/configuration_compiler.h"
#include "fuzz/configuration_files.h"
#include "fuzz/fuzz_support.h"
#include "store/compiled_configuration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavfuzz::StartConfigurationWork();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavfuzz::ConfigurationFiles files("F");
  tavfuzz::WriteBytes(files.Source(), tavfuzz::Bytes(data, size));
  if (tavfuzz::Compile(files) != tav::kCompiled) return 0;
  tav::LoadedConfiguration configuration;
  tavfuzz::Load(files, configuration);
  bool loaded = tav::ConfigurationLoaded(configuration);
  tav::CloseConfiguration(configuration);
  if (!loaded) std::abort();  // written, then refused
  return 0;
}
