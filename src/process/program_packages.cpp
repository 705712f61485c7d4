/*
 * Looks a program up in a text table and returns either its package or the free text after its
 * name. PackageForProgram loads the file and picks one of the two lookups by a host constant; both
 * find the line through LineOfProgram and differ only in how strictly they treat its remainder.
 * Any failure ends as an empty Text.
 */
#include "process/program_packages.h"

#include <string>

#include "platform/file_io.h"

namespace tav {
namespace {

// Larger than any real table; a bigger file is read as far as this.
constexpr long kMaxTableBytes = 1 << 16;

// Folds only a to z, by subtracting 32 ('z' 122 becomes 'Z' 90), so the result does not depend on
// the locale.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Debian's rule for package names: lower-case letters, digits, "+", "-"
// and ".", at least two, beginning with a letter or digit.
bool ValidPackageName(std::string_view name) {
  if (name.size() < 2) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Signs are refused in first place only, so "-rf" fails while "p7zip-full" passes.
    if (!alnum && (i == 0 || (c != '+' && c != '-' && c != '.'))) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Cuts the word off the front of line, leaving the blanks after it; an empty result means nothing
// but blanks was left.
std::string_view NextWord(std::string_view& line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string_view word = line.substr(start, end - start);
  line.remove_prefix(end);
  return word;
}

// The rest of program's line after its name, remark taken off; false when
// the table has no line for it.
bool LineOfProgram(std::string_view table, std::string_view program, std::string_view& rest) {
  while (!table.empty()) {
    std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    // A last line without a newline takes the whole remainder, so the loop still ends.
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    // The remark goes before the name is read, so a line that is all remark has an empty name and
    // is skipped. Without ";" find gives npos and the line stays whole.
    line = line.substr(0, line.find(';'));
    std::string_view name = NextWord(line);
    // The first line with the name wins, even if the rest of it proves unusable.
    if (name.empty() || !SameNoCase(name, program)) continue;
    rest = line;
    return true;
  }
  return false;
}

}  // namespace

Text PackageInTable(std::string_view table, std::string_view program) {
  std::string_view line;
  if (!LineOfProgram(table, program, line)) return Text();
  std::string_view package = NextWord(line);
  // A second word rejects the line: "rm -rf /" gives nothing rather than "rm".
  if (!NextWord(line).empty() || !ValidPackageName(package)) return Text();
  return Text(package);
}

Text WhereToGetInTable(std::string_view table, std::string_view program) {
  std::string_view line;
  if (!LineOfProgram(table, program, line)) return Text();
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return Text(line);
}

Text PackageForProgram(const Text& directory, const Text& program) {
  if (program.Empty()) return Text();
  HostFile file = OpenHostFile((directory + kProgramPackagesFile).View(), FileAccess::Read);
  if (file == kNoHostFile) return Text();
  std::string table(kMaxTableBytes, '\0');
  long got = ReadHostFile(file, table.data(), kMaxTableBytes);
  CloseHostFile(file);
  // A failed read gives an empty table, in which no program is found; otherwise the unused zero
  // bytes are cut off.
  table.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return kProgramTableNamesPackages ? PackageInTable(table, program.View()) : WhereToGetInTable(table, program.View());
}

}  // namespace tav
