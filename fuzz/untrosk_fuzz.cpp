// The self-extractor on any archive: its directory read and its members
// written into a directory of their own (the current one), emptied after
// each input.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "sfx/untrosk_run.h"

namespace {

const std::string& Target() {
  static const std::string target = tavfuzz::Scratch() + "out/";
  return target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavfuzz::QuietStandardStreams();  // its questions read the end of input
  std::filesystem::create_directory(Target());
  if (chdir(Target().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string archive = tavfuzz::Scratch() + "ARCHIVE.EXE";
  tavfuzz::WriteBytes(archive, tavfuzz::Bytes(data, size));
  tav::RunUntrosk(archive);
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Target(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  return 0;
}
