// make_seeds DIR SOURCE...: the seeds that no sample file gives. Compiles
// each configuration source and writes its three compiled files, packed as
// the loader harness reads them, into DIR/loader, and every template of
// every type, with outside texts that need quoting, as an input of the
// script harness into DIR/script; a small TROSK archive into DIR/untrosk.
#include <cstdio>
#include <string>

#include <filesystem>

#include "fuzz/configuration_files.h"
#include "sfx/trosk_format.h"
#include "store/string_store.h"

namespace {

std::string FileNameFor(std::string path) {
  for (char& c : path)
    if (c == '/') c = '_';
  return path;
}

void WriteTemplateSeeds(const tav::LoadedConfiguration& loaded, const std::string& directory, const std::string& stem) {
  const std::string texts = std::string("\0/dl/My Archive 50%.zip\0pa ss|w%rd\0/out dir\0*.TXT a\"b.doc", 57);
  for (int k = 0; k < loaded.FileTypeCount; ++k) {
    const tav::FileTypeRecord& type = loaded.FileTypeTable[k];
    for (int action = 0; action < tav::kActionCount; ++action) {
      if (type.TemplateNumbers[action] <= 0) continue;
      std::string compiled = tav::GetString(loaded.StringsHandle, type.TemplateNumbers[action]).Str();
      std::string seed = std::string(1, static_cast<char>(type.TypeFlags)) + compiled + texts;
      tavfuzz::WriteBytes(directory + stem + "." + std::to_string(k + 1) + "." + std::to_string(action), seed);
    }
  }
}

// An extractor stand-in, a text and a member with a name of its own case.
std::string TroskArchive() {
  struct Member {
    const char* name;
    std::string data;
  } members[] = {{"UNTROSK.EXE", "MZ stands in for the extractor"}, {"HELLO.TXT", "hello\r\n"}, {"Mixed.Doc", "x"}};
  std::string archive, directory;
  for (const Member& m : members) {
    archive += m.data;
    tav::MemberEntry entry;
    entry.nameLength = static_cast<std::uint8_t>(std::string_view(m.name).size());
    entry.name = m.name;
    entry.attributes = 0x20;
    entry.size = static_cast<std::int32_t>(m.data.size());
    entry.stamp = {0x5A21, 0x6000};
    std::uint8_t bytes[tav::kMemberEntrySize];
    tav::EncodeMemberEntry(entry, bytes);
    directory.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  std::uint8_t trailer[tav::kTrailerSize];
  tav::EncodeTrailer(static_cast<std::uint16_t>(std::size(members)), trailer);
  return archive + directory + std::string(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_seeds DIR SOURCE...\n");
    return 2;
  }
  std::string loaderDirectory = std::string(argv[1]) + "/loader/";
  std::string scriptDirectory = std::string(argv[1]) + "/script/";
  std::string untroskDirectory = std::string(argv[1]) + "/untrosk/";
  for (const std::string& d : {loaderDirectory, scriptDirectory, untroskDirectory}) std::filesystem::create_directories(d);
  tavfuzz::WriteBytes(untroskDirectory + "three-members", TroskArchive());
  int failed = 0;
  tavfuzz::StartConfigurationWork();
  for (int i = 2; i < argc; ++i) {
    tavfuzz::ConfigurationFiles files("S");
    tavfuzz::WriteBytes(files.Source(), tavfuzz::ReadBytes(argv[i]));
    if (tavfuzz::Compile(files) != tav::kCompiled) {
      std::fprintf(stderr, "make_seeds: %s does not compile\n", argv[i]);
      ++failed;
      continue;
    }
    std::string stem = FileNameFor(argv[i]);
    tavfuzz::WriteBytes(loaderDirectory + stem, tavfuzz::PackCompiled(files));
    tav::LoadedConfiguration loaded;
    tavfuzz::Load(files, loaded);
    WriteTemplateSeeds(loaded, scriptDirectory, stem);
    tav::CloseConfiguration(loaded);
  }
  return failed ? 1 : 0;
}
