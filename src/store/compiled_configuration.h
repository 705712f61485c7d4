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

// The title of the string store and its first two strings.
inline constexpr std::string_view kStoreTitle = " TAV 1.70";
inline constexpr std::string_view kStoreCheckText = "TAV";
inline constexpr std::string_view kStoreStarText = "*";

// The directory of the compiled files: the current one when it holds the
// identifier file, else the directory part of the program's base path;
// ends with the separator.
CountedString<255> ConfigurationDirectory(const ConfigurationFileNameSet& names,
                                          const CountedString<255>& programBasePath);
// A configuration file in that directory; a name that is an absolute path
// of its own stands as it is.
Text ConfigurationPath(const Text& directory, const Text& name);

// Opens and checks the three files and fills the tables; a missing or
// invalid file shows as a handle of -1. What an earlier call had loaded is
// released first.
void LoadConfiguration(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath);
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
