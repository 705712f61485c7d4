// The loader on any three compiled files (packed as configuration_files.h
// says), and the listing of what it accepted.
#include "fuzz/configuration_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavfuzz::StartConfigurationWork();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavfuzz::ConfigurationFiles files("L");
  tavfuzz::UnpackCompiled(tavfuzz::Bytes(data, size), files);
  tav::LoadedConfiguration loaded;
  tavfuzz::Load(files, loaded);
  tav::ShowConfiguration(loaded.TypesHandle, loaded.StringsHandle);
  tav::CloseConfiguration(loaded);
  return 0;
}
