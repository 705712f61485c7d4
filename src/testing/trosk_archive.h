// TROSK archives for the runs of untrosk and mktrosk, put together byte by
// byte here rather than with the code under test: member data end to end
// from offset 0, one 22-byte entry per member (name length, 12 name bytes,
// attribute byte, size, DOS time, DOS date), the 16-bit count, 01h "KX".
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "testing/program_run.h"

namespace tavtest {

struct HandMember {
  std::string name;
  std::string data;
  std::uint8_t attributes = 0x20;
  std::uint16_t time = (12 << 11) | (34 << 5) | 28;  // 12:34:56
  std::uint16_t date = (21 << 9) | (2 << 5) | 3;     // 2001-02-03
  int nameLength = -1;                               // -1: the name's own length
};

// The archive's bytes: the members' data, their directory and the trailer.
std::string HandArchive(const std::vector<HandMember>& members);
// Only the part after the data.
std::string HandDirectory(const std::vector<HandMember>& members);

struct ParsedMember {
  std::string name;
  std::uint8_t attributes = 0;
  std::int32_t size = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};
// Reads the directory of an archive's bytes; false when the trailer is wrong.
bool ParseArchive(const std::string& bytes, std::vector<ParsedMember>& members);

// The built extractor, the first member of every real archive.
std::string ExtractorBytes();
HandMember ExtractorMember();

// Writes an archive as an executable file.
void WriteProgram(const std::string& path, const std::string& bytes);

// Runs a self-extracting archive in directory with the given answers.
RunResult RunArchive(const std::string& archive, const std::string& directory, const std::string& input = "");

// What untrosk writes: the banner, and the field after each member name.
bool StartsWithBanner(const std::string& out);
std::string BannerOnly(const std::string& out);  // the first three lines of out
std::string WritingText(const std::string& name);
std::string QuestionText(const std::string& name);

// Modification times in seconds; DOS stamps of local times.
std::time_t ModificationTime(const std::string& path);
void SetModificationTime(const std::string& path, std::time_t when);
std::time_t LocalTime(int year, int month, int day, int hours, int minutes, int seconds);
std::uint16_t DosDate(std::time_t when);
std::uint16_t DosTime(std::time_t when);

}  // namespace tavtest
