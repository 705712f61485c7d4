// --json: one JSON object per file, one line each, on standard output;
// everything else the run writes (banner, reports, messages, and what the
// unarchivers print) goes to standard error instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/format_table.h"
#include "driver/fresh_extraction.h"
#include "identify/identification.h"

namespace tav {

// Moves the run's other output to standard error; from the start of a run
// that asks for JSON, before the banner.
void StartJsonOutput();
bool JsonOutputOn();

// What an action run did with one file.
struct ActionOutcome {
  std::uint8_t Action = 0;
  std::int16_t Result = 0;  // of RunBatchAction, or kFreshUnavailable
  int Level = -1;           // -1: nothing ran
  const FreshExtraction* Fresh = nullptr;
  // The names an extraction kept because the target had them; null where
  // the action keeps nothing.
  const std::vector<std::string>* Kept = nullptr;
  // With --nested: the archive it came out of, as shown (empty: a found file).
  const std::string* Inside = nullptr;
};

// A fresh run whose private directory could not be made: nothing ran.
inline constexpr std::int16_t kFreshUnavailable = 100;
// Nested extraction: the guard stopped the unarchiver; an archive nested
// deeper than the depth that is unpacked.
inline constexpr std::int16_t kNestedStopped = 101;
inline constexpr std::int16_t kNestedTooDeep = 102;

// Whether the action failed for this file: nothing ran (any result but
// done: no command for the action, a program, the interpreter or the
// temporary files missing, a refused script), or the script ended with a
// level above 0.
inline bool ActionFailed(const ActionOutcome& outcome) { return outcome.Result != 0 || outcome.Level != 0; }

// One object for an identified file, with the action's fields when outcome
// is given.
std::string FileJson(const Identification& file, const ActionOutcome* outcome);
std::string FormatJson(const FormatEntry& entry);

// Writes one object and its line end to standard output.
void WriteJsonLine(const std::string& object);

// "key":"text", and beside it "key_bytes" with the bytes themselves when
// the text is not UTF-8 (a name of the host is any bytes).
void AddNameField(std::string& object, std::string_view key, std::string_view bytes);

}  // namespace tav
