/*
 * Builds archives in memory from member descriptions, reads their directories back, and runs them
 * as programs. HandArchive puts the data first and lets HandDirectory append entries and trailer;
 * ParseArchive goes the other way, from the trailer back to the first entry. The remaining helpers
 * produce expected output texts and convert between file times and DOS stamps, using local time
 * throughout.
 */
#include "testing/trosk_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstring>

#include "text/little_endian.h"

namespace tavtest {
namespace {

void PutWord(std::string& out, std::uint16_t value) {
  char b[2];
  tav::little_endian::PutWord(b, value);
  out.append(b, 2);
}

std::uint16_t Word(const std::string& bytes, std::size_t at) { return tav::little_endian::Word(bytes.data() + at); }

struct tm LocalFields(std::time_t when) {
  struct tm t;
  localtime_r(&when, &t);
  return t;
}

}  // namespace

std::string HandDirectory(const std::vector<HandMember>& members) {
  std::string out;
  for (const HandMember& m : members) {
    std::string entry(22, '\0');
    // nameLength lets a test store a length byte that disagrees with the name.
    entry[0] = static_cast<char>(m.nameLength < 0 ? m.name.size() : static_cast<std::size_t>(m.nameLength));
    // At most 12 bytes are copied, so a longer name cannot run into the attribute byte at 13; a
    // shorter one leaves zeros behind it.
    std::memcpy(&entry[1], m.name.data(), std::min<std::size_t>(m.name.size(), 12));
    entry[13] = static_cast<char>(m.attributes);
    tav::little_endian::PutLong(entry.data() + 14, static_cast<std::uint32_t>(m.data.size()));
    std::string stamp;
    PutWord(stamp, m.time);
    PutWord(stamp, m.date);
    // The time goes to offset 18 and the date to 20, where ParseArchive reads them.
    entry.replace(18, 4, stamp);
    out += entry;
  }
  PutWord(out, static_cast<std::uint16_t>(members.size()));
  out += "\x01KX";
  return out;
}

std::string HandArchive(const std::vector<HandMember>& members) {
  std::string out;
  for (const HandMember& m : members) out += m.data;
  return out + HandDirectory(members);
}

bool ParseArchive(const std::string& bytes, std::vector<ParsedMember>& members) {
  // Cleared before the checks, so a rejected archive leaves no members from an earlier call.
  members.clear();
  // Five bytes are the least possible: the two of the count and the three of the mark.
  if (bytes.size() < 5 || bytes.compare(bytes.size() - 3, 3, "\x01KX") != 0) return false;
  std::size_t count = Word(bytes, bytes.size() - 5);
  if (bytes.size() < 5 + 22 * count) return false;
  // Entries are found from the end. With 149 bytes and 2 members the directory starts at 149 - 5 -
  // 44 = 100.
  std::size_t at = bytes.size() - 5 - 22 * count;
  for (std::size_t i = 0; i < count; ++i, at += 22) {
    ParsedMember m;
    m.name = bytes.substr(at + 1, static_cast<unsigned char>(bytes[at]));
    m.attributes = static_cast<std::uint8_t>(bytes[at + 13]);
    m.size = static_cast<std::int32_t>(tav::little_endian::Long(bytes.data() + at + 14));
    m.time = Word(bytes, at + 18);
    m.date = Word(bytes, at + 20);
    members.push_back(m);
  }
  return true;
}

std::string ExtractorBytes() { return ReadFile(BuiltProgram("untrosk")); }

HandMember ExtractorMember() {
  HandMember m;
  m.name = "UNTROSK";
  m.data = ExtractorBytes();
  return m;
}

void WriteProgram(const std::string& path, const std::string& bytes) {
  WriteFile(path, bytes);
  chmod(path.c_str(), 0755);
}

RunResult RunArchive(const std::string& archive, const std::string& directory, const std::string& input) {
  ProgramCall call;
  // The archive's path needs a slash, or RunProgram looks for it in the build's bin directory. A
  // relative one is resolved from directory.
  call.program = archive;
  call.directory = directory;
  call.input = input;
  return RunProgram(call);
}

bool StartsWithBanner(const std::string& out) {
  std::vector<std::string> lines = Lines(out);
  return lines.size() >= 3 && lines[0].empty() && lines[1].rfind("UNTROSK/SFX 1.21", 0) == 0 && lines[2].empty();
}

std::string BannerOnly(const std::string& out) {
  // The search starts at 1 to pass the LF of the empty first line. In "\nB\n\nrest" it finds index
  // 2, and 2 + 2 = 4 bytes take in the blank third line.
  std::size_t first = out.find('\n', 1);
  return first == std::string::npos ? out : out.substr(0, first + 2);
}

std::string WritingText(const std::string& name) {
  // The closing NUL is added by count, as a "\0" literal would append nothing.
  return "\rWriting " + name + std::string(39, ' ') + std::string(1, '\0');
}

std::string QuestionText(const std::string& name) { return "\rOverwrite " + name + " (Y/N/A/Q) ? "; }

std::time_t ModificationTime(const std::string& path) {
  struct stat st;
  // lstat gives the time of a link itself, whereas SetModificationTime follows links.
  if (lstat(path.c_str(), &st) != 0) return -1;
  return st.st_mtime;
}

void SetModificationTime(const std::string& path, std::time_t when) {
  struct timespec times[2] = {{when, 0}, {when, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::time_t LocalTime(int year, int month, int day, int hours, int minutes, int seconds) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hours;
  t.tm_min = minutes;
  t.tm_sec = seconds;
  // -1 leaves it to mktime to find out whether daylight saving time applies.
  t.tm_isdst = -1;
  return mktime(&t);
}

std::uint16_t DosDate(std::time_t when) {
  struct tm t = LocalFields(when);
  // The year has 7 bits counted from 1980, so 1980 to 2107 fit. 2001-02-03 gives 21 * 512 + 2 * 32
  // + 3 = 10819.
  return static_cast<std::uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

std::uint16_t DosTime(std::time_t when) {
  struct tm t = LocalFields(when);
  // Seconds are kept in steps of two: 56 and 57 both become 28.
  return static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

}  // namespace tavtest
