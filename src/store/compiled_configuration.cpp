#include "store/compiled_configuration.h"

#include <algorithm>
#include <cstring>

#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/swap_arena.h"
#include "platform/user_directories.h"
#include "store/record_file.h"
#include "store/string_store.h"

namespace tav {

// Taken from the arena at the first call: a LoadedConfiguration made while
// the program starts (one at namespace scope elsewhere) finds its tables.
FileTypeRecord* FileTypeTableRoom() {
  static FileTypeRecord* const room = ArenaZeroArray<FileTypeRecord>(kMaxFileTypes);
  return room;
}
IdentifierRecord* IdentifierTableRoom() {
  static IdentifierRecord* const room = ArenaZeroArray<IdentifierRecord>(kMaxIdentifiers);
  return room;
}

namespace {
// Taken when the program starts at the latest, in the arena's order of old.
[[maybe_unused]] const FileTypeRecord* const fileTypeRoom = FileTypeTableRoom();
[[maybe_unused]] const IdentifierRecord* const identifierRoom = IdentifierTableRoom();
}  // namespace

// Record 0 of TAV.ECR: the version in byte 0, no program and no name.
void BuildTypesCheckRecord(std::uint8_t* record) {
  FileTypeRecord r;
  r.ProgramNumber = kNoString;
  r.NameNumber = kNoString;
  EncodeFileTypeRecord(r, record);
  // Set after the encoding, so that nothing the encoding puts in byte 0 replaces it.
  record[0] = static_cast<std::uint8_t>(kFormatVersion);
}

// Record 0 of TAV.ECX: the version at offset 64, the string "TAV" at 8.
void BuildIdentifiersCheckRecord(std::int16_t checkStringNumber, std::uint8_t* record) {
  std::memset(record, 0, kIdentifierRecordSize);
  little_endian::PutWord(record + 8, checkStringNumber);
  little_endian::PutWord(record + 64, static_cast<std::int16_t>(kFormatVersion));
}

// Byte 0 is read unsigned, the word at 64 signed, as the older readers did.
bool TypesCheckRecordValid(const std::uint8_t* record) { return record[0] >= kFormatVersion; }
// Later versions pass too. A word of 0x8000 counts as -32768 and fails, whereas a byte of 0xFF in
// the types record counts as 255.
bool IdentifiersCheckRecordValid(const std::uint8_t* record) {
  return little_endian::SignedWord(record + 64) >= kFormatVersion;
}

Text ConfigurationPath(const Text& directory, const Text& name) {
  if (!DirectoryPart(name.View()).empty()) return name;
  // No separator is added, so directory must already end with one.
  return directory + name;
}

Text UserConfigurationPlace(const ConfigurationFileNameSet& names) {
  std::string user = UserConfigurationDirectory();
  // If the longest name fits behind the directory, the other three do as well.
  std::size_t longest = 0;
  for (const Text* name : {&names.Source, &names.Strings, &names.Types, &names.Identifiers})
    longest = std::max<std::size_t>(longest, name->View().size());
  if (user.empty() || user.size() + longest > static_cast<std::size_t>(Text::kMaximum)) return Text();
  return Text(user);
}

namespace {

// A directory that is not there holds neither file: one look, not one per
// name (most users never make theirs, and an installation under PREFIX/bin
// alone has no PREFIX/share/tav).
bool HoldsConfiguration(const Text& directory, const ConfigurationFileNameSet& names) {
  const bool bothWithin =
      DirectoryPart(names.Identifiers.View()).empty() && DirectoryPart(names.Source.View()).empty();
  if (bothWithin && !HostDirectoryExists(directory.View())) return false;
  return HostFileExists(ConfigurationPath(directory, names.Identifiers).View()) ||
         HostFileExists(ConfigurationPath(directory, names.Source).View());
}

// PREFIX/share/tav/ for a program in PREFIX/bin/; empty when the program's
// directory has no parent or the path would not fit.
Text SharedDataDirectory(std::string_view programDirectory) {
  if (programDirectory.size() < 2) return Text();
  std::string_view parent = DirectoryPart(programDirectory.substr(0, programDirectory.size() - 1));
  if (parent.empty()) return Text();
  std::string shared = std::string(parent) + "share" + kPathSeparator + "tav" + kPathSeparator;
  if (shared.size() > static_cast<std::size_t>(Text::kMaximum)) return Text();
  return Text(shared);
}

}  // namespace

Text InstalledConfigurationDirectory(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath) {
  const std::string_view programDirectory = DirectoryPart(programBasePath.View());
  // Looked for by their file names alone: a name with a directory part of
  // its own says nothing of what is installed.
  Text shared = SharedDataDirectory(programDirectory);
  if (!shared.Empty() && HostDirectoryExists(shared.View()) &&
      (HostFileExists((shared + Text(FileNamePart(names.Identifiers.View()))).View()) ||
       HostFileExists((shared + Text(FileNamePart(names.Source.View()))).View())))
    return shared;
  return Text(programDirectory);
}

CountedString<255> ConfigurationDirectory(const ConfigurationFileNameSet& names,
                                          const CountedString<255>& programBasePath) {
  Text user = UserConfigurationPlace(names);
  if (!user.Empty() && HoldsConfiguration(user, names)) return user;
  return InstalledConfigurationDirectory(names, programBasePath);
}

bool ConfigurationLoaded(const LoadedConfiguration& c) {
  return c.StringsHandle > 0 && c.TypesHandle > 0 && c.IdentifiersHandle > 0;
}

void CloseConfiguration(LoadedConfiguration& c) {
  if (c.TypesHandle > 0) CloseRecordFile(c.TypesHandle);
  if (c.IdentifiersHandle > 0) CloseRecordFile(c.IdentifiersHandle);
  if (c.StringsHandle > 0) FreeStringStore(c.StringsHandle);
  c.TypesHandle = c.IdentifiersHandle = c.StringsHandle = -1;
  c.FileTypeCount = c.IdentifierCount = 0;
  c.WorkedOut.reset();
}

}  // namespace tav
