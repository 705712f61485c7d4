// The loaded configuration: the three compiled files, found, checked and
// read into two tables that every run works from.
#pragma once

#include <cstdint>

#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

extern int StringsHandle;       // string store TAV.ECS; > 0 when loaded and valid
extern int TypesHandle;         // record file TAV.ECR
extern int IdentifiersHandle;   // record file TAV.ECX
extern std::int16_t FileTypeCount;
extern std::int16_t IdentifierCount;
// Entry k - 1 holds record k; never more than the room of 512 and 1024.
extern FileTypeRecord FileTypeTable[kMaxFileTypes];
extern IdentifierRecord IdentifierTable[kMaxIdentifiers];

// The directory of the compiled files: the current one when it holds the
// identifier file, else the program's own; ends with the separator.
CountedString<255> ConfigurationDirectory();

void LoadConfiguration();
void ShowConfiguration(int typesHandle, int stringsHandle);

// Closes and frees what LoadConfiguration opened (the run's end).
void CloseConfiguration();

}  // namespace tav
