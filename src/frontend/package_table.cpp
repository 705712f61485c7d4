/*
 * Searches line-based tables for a program's name and gives the package beside it, or an empty
 * text. LookUpPackage reads the table of one directory after another and hands the bytes to
 * PackageNamedIn, which cuts them into lines and words and checks the package name. An empty
 * answer sends the search on to the next directory, and nothing is kept between calls.
 */
#include "frontend/package_table.h"

#include <string>

#include "platform/file_io.h"

namespace tav {
namespace {

// Far more than a table of every program needs; the rest of a larger file
// is not read.
constexpr long kTableLimit = 64 * 1024;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Debian policy: lower-case letters, digits, "+", "-" and ".", two or more,
// the first a letter or digit.
bool IsPackageName(std::string_view name) {
  if (name.size() < 2) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    bool mark = c == '+' || c == '-' || c == '.';
    if (!letterOrDigit && (i == 0 || !mark)) return false;
  }
  return true;
}

// Takes the first word off the front of line, so that repeated calls walk along it; an empty
// result means only blanks were left. A carriage return counts as a blank, which covers CR LF line
// ends.
std::string_view TakeWord(std::string_view& line) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::size_t start = 0;
  while (start < line.size() && blank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !blank(line[end])) ++end;
  std::string_view word = line.substr(start, end - start);
  line.remove_prefix(end);
  return word;
}

}  // namespace

Text PackageNamedIn(std::string_view table, std::string_view program) {
  while (!table.empty()) {
    std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    // A last line without a newline gives npos, and npos + 1 wraps to 0: nothing would be removed
    // and the loop would not end.
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    line = line.substr(0, line.find(';'));
    std::string_view name = TakeWord(line);
    // Blank lines and pure remarks give an empty name; skipping them also keeps an empty program
    // from matching.
    if (name.empty() || !SameName(name, program)) continue;
    std::string_view package = TakeWord(line);
    // The first line that names the program decides: after a third word or a bad package name,
    // later lines are not tried.
    if (!TakeWord(line).empty() || !IsPackageName(package)) return Text();
    return Text(package);
  }
  return Text();
}

Text LookUpPackage(std::initializer_list<std::string_view> directories, std::string_view program) {
  for (std::string_view directory : directories) {
    std::string path = std::string(directory) + std::string(kPackageTableName);
    HostFile file = OpenHostFile(path, FileAccess::Read);
    if (file == kNoHostFile) continue;
    std::string table(kTableLimit, '\0');
    long got = ReadHostFile(file, table.data(), kTableLimit);
    CloseHostFile(file);
    table.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    Text package = PackageNamedIn(table, program);
    if (!package.Empty()) return package;
  }
  return Text();
}

}  // namespace tav
