// The loaded configuration: the three compiled files, found, checked and
// read into two tables that every run works from.
#pragma once

#include <cstdint>
#include <memory>

#include "run/run_options.h"
#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

// What a later layer works out once from the tables of a loaded
// configuration (the identification's view of the first tests). It lives
// and dies with the configuration: loading or closing drops it. Outside
// the swap arena: the run's end drops it while the arena may be out.
struct WorkedOutTables {
  virtual ~WorkedOutTables() = default;
};

// The tables' room: kMaxFileTypes and kMaxIdentifiers entries in the swap
// arena, the program's one pair (one configuration is loaded at a time).
FileTypeRecord* FileTypeTableRoom();
IdentifierRecord* IdentifierTableRoom();

struct LoadedConfiguration {
  int StringsHandle = -1;      // string store TAV.ECS; > 0 when loaded and valid
  int TypesHandle = -1;        // record file TAV.ECR
  int IdentifiersHandle = -1;  // record file TAV.ECX
  // Records held in the tables: 0 for a file that was refused, never more
  // than the room of 512 and 1024 whatever a file claims.
  std::int16_t FileTypeCount = 0;
  std::int16_t IdentifierCount = 0;
  // Entry k - 1 holds record k.
  FileTypeRecord* FileTypeTable = FileTypeTableRoom();
  IdentifierRecord* IdentifierTable = IdentifierTableRoom();
  // Made when first wanted, by the layer that wants it.
  mutable std::unique_ptr<WorkedOutTables> WorkedOut;
};

// The title of the string store and its first two strings.
inline constexpr std::string_view kStoreTitle = " TAV 1.70";
inline constexpr std::string_view kStoreCheckText = "TAV";
inline constexpr std::string_view kStoreStarText = "*";

// The directory of the compiled files, ending with the separator: the
// user's configuration directory when it holds the identifier file or the
// source, else the installed default configuration. The current
// directory is never looked in unless a name says so: an archive unpacked
// there could otherwise choose the programs of the next run.
CountedString<255> ConfigurationDirectory(const ConfigurationFileNameSet& names,
                                          const CountedString<255>& programBasePath);
// The installed default configuration: PREFIX/share/tav/ for a program in
// PREFIX/bin/ when it holds the identifier file or the source, else the
// program's own directory (a build tree, a Windows folder).
Text InstalledConfigurationDirectory(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath);
// A configuration file in that directory. A name with a directory part of
// its own ("./mine.ECX", "/etc/tav/TAV.ECX") stands as it is, relative to
// the current directory.
Text ConfigurationPath(const Text& directory, const Text& name);
// The user's configuration directory when all four names fit behind it in a
// text; empty otherwise (a cut path would name another file).
Text UserConfigurationPlace(const ConfigurationFileNameSet& names);

// Opens and checks the three files and fills the tables; a missing or
// invalid file shows as a handle of -1. What an earlier call had loaded is
// released first.
void LoadConfiguration(LoadedConfiguration& configuration, const ConfigurationFileNameSet& names,
                       const CountedString<255>& programBasePath);
// Whether all three files loaded and passed their checks.
bool ConfigurationLoaded(const LoadedConfiguration& configuration);
// Lists every file type; nothing unless both handles are above 0.
void ShowConfiguration(int typesHandle, int stringsHandle);

// Closes and frees what LoadConfiguration opened (the run's end, and before
// the compiler rewrites the files).
void CloseConfiguration(LoadedConfiguration& configuration);

// The checks of record 0, shared by the compiler that writes it.
void BuildTypesCheckRecord(std::uint8_t* record);
void BuildIdentifiersCheckRecord(std::int16_t checkStringNumber, std::uint8_t* record);
bool TypesCheckRecordValid(const std::uint8_t* record);
bool IdentifiersCheckRecordValid(const std::uint8_t* record);

}  // namespace tav
