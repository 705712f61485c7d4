// The four configuration files of one stem in the scratch directory, named
// by absolute paths so that no lookup rule chooses others.
#pragma once

#include <algorithm>
#include <string>

#include "compiler/configuration_compiler.h"
#include "fuzz/fuzz_support.h"
#include "run/run_options.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"
#include "text/counted_string.h"

namespace tavfuzz {

// Once before the first compilation or load.
inline void StartConfigurationWork() {
  QuietStandardStreams();
  tav::InitRecordFiles();
}

struct ConfigurationFiles {
  tav::ConfigurationFileNameSet names;
  explicit ConfigurationFiles(const std::string& stem) {
    std::string base = Scratch() + stem;
    names.Source = tav::Text(base + ".DAT");
    names.Strings = tav::Text(base + ".ECS");
    names.Types = tav::Text(base + ".ECR");
    names.Identifiers = tav::Text(base + ".ECX");
  }
  std::string Source() const { return names.Source.Str(); }
};

// The three compiled files in one input: two 32-bit little-endian lengths
// before the string store and the type records, the identifier records
// after them to the end.
inline std::string PackCompiled(const ConfigurationFiles& files) {
  std::string packed;
  auto length = [&packed](std::size_t n) {
    for (int i = 0; i < 4; ++i) packed += static_cast<char>((n >> (8 * i)) & 0xFF);
  };
  std::string strings = tavfuzz::ReadBytes(files.names.Strings.Str());
  std::string types = tavfuzz::ReadBytes(files.names.Types.Str());
  length(strings.size());
  packed += strings;
  length(types.size());
  packed += types;
  return packed + tavfuzz::ReadBytes(files.names.Identifiers.Str());
}

inline void UnpackCompiled(std::string packed, const ConfigurationFiles& files) {
  auto part = [&packed]() {
    std::size_t n = 0;
    for (int i = 0; i < 4 && i < static_cast<int>(packed.size()); ++i)
      n |= static_cast<std::size_t>(static_cast<unsigned char>(packed[i])) << (8 * i);
    packed.erase(0, std::min<std::size_t>(4, packed.size()));
    std::string bytes = packed.substr(0, n);
    packed.erase(0, bytes.size());
    return bytes;
  };
  tavfuzz::WriteBytes(files.names.Strings.Str(), part());
  tavfuzz::WriteBytes(files.names.Types.Str(), part());
  tavfuzz::WriteBytes(files.names.Identifiers.Str(), packed);
}

inline int Compile(const ConfigurationFiles& files) {
  return tav::CompileConfiguration(files.names, tav::Text(Scratch() + "tav"));
}

inline void Load(const ConfigurationFiles& files, tav::LoadedConfiguration& loaded) {
  tav::LoadConfiguration(loaded, files.names, tav::Text(Scratch() + "tav"));
}

}  // namespace tavfuzz
