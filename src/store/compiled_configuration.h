// The loaded configuration: the three compiled files, found, checked and
// read into two tables that every run works from.
#pragma once

#include <cstdint>

#include "run/run_options.h"
#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

extern int StringsHandle;       // string store TAV.ECS; > 0 when loaded and valid
extern int TypesHandle;         // record file TAV.ECR
extern int IdentifiersHandle;   // record file TAV.ECX
// Records held in the tables: 0 for a file that was refused, never more
// than the room of 512 and 1024 whatever a file claims.
extern std::int16_t FileTypeCount;
extern std::int16_t IdentifierCount;
// Entry k - 1 holds record k; kMaxFileTypes and kMaxIdentifiers entries,
// in the swap arena.
extern FileTypeRecord* const FileTypeTable;
extern IdentifierRecord* const IdentifierTable;
// Moves on whenever the tables are loaded or closed: what is worked out
// from them once (the identification's view of the first tests) is
// worked out again. Code that fills the tables by other means moves it on
// as well.
extern std::uint32_t ConfigurationGeneration;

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
void LoadConfiguration(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath);
// Whether all three files loaded and passed their checks.
bool ConfigurationLoaded();
// Lists every file type; nothing unless both handles are above 0.
void ShowConfiguration(int typesHandle, int stringsHandle);

// Closes and frees what LoadConfiguration opened (the run's end, and before
// the compiler rewrites the files).
void CloseConfiguration();

// The checks of record 0, shared by the compiler that writes it.
void BuildTypesCheckRecord(std::uint8_t* record);
void BuildIdentifiersCheckRecord(std::int16_t checkStringNumber, std::uint8_t* record);
bool TypesCheckRecordValid(const std::uint8_t* record);
bool IdentifiersCheckRecordValid(const std::uint8_t* record);

}  // namespace tav
