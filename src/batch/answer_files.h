// Answer files: small files in TempDir holding one answer character on as
// many lines as an unarchiver's questions need; scripts redirect standard
// input from them.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// TempDir + "TAV@TAV@"; empty while no answer files exist. A whole host
// path, as long as TempDir makes it.
extern std::string AnswerBase;

// The file name for character code c: AnswerBase + "." + c in decimal.
std::string AnswerFileName(std::uint8_t character);

// Makes sure the answer file exists. count >= 0 keeps an existing file; a
// negative count always writes it anew with |count| lines. Mode 1 leaves
// out the line ends; character 0 writes only the line ends. False when the
// file cannot be written whole (a full disk): no part of it is left, and
// AnswerFileFailure says why.
bool CreateAnswerFile(std::uint8_t character, std::int16_t count, std::uint8_t mode);

// Why an answer file could not be written, since it was last cleared:
// the script that would read it must not run.
extern std::string AnswerFileFailure;

// Sets AnswerBase and makes the files for "Y" and "N" (512 lines), "A", "S"
// and the empty line (1 line each); false when one cannot be written.
bool CreateStandardAnswerFiles();

// Deletes the answer files this run made or reused through
// CreateAnswerFile, each one that opens for writing, then clears
// AnswerBase. Without AnswerBase it touches nothing.
void DeleteAnswerFiles();

}  // namespace tav
