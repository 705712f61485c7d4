#include "driver/format_table.h"

#include <algorithm>
#include <optional>

#include "platform/console.h"
#include "platform/directory_search.h"
#include "process/program_packages.h"
#include "process/program_runner.h"
#include "run/run_options.h"
#include "store/compiled_configuration.h"
#include "store/compiled_text.h"
#include "store/string_store.h"
#include "text/string_utils.h"

namespace tav {
namespace {

// Types with either of these flags are identified and never unpacked.
constexpr std::uint8_t kIdentifyOnlyFlags = 0x0C;

// A column of at least width characters, never cut, with a blank after it.
std::string Column(std::string_view text, std::size_t width) {
  std::string s(text);
  s.resize(std::max(width, s.size() + 1), ' ');
  return s;
}

bool Serves(const Text& compiled) { return !compiled.Empty() && compiled.At(1) != '*'; }

FormatProgram LookUp(const Text& name, std::string_view configurationDirectory, std::string_view installedPlace) {
  FormatProgram p;
  p.Name = name;
  if (name.View().find('*') != std::string_view::npos) {
    p.IsArchive = true;
    return p;
  }
  if (std::optional<std::string> found = FindProgram(name.View())) p.FoundPath = *found;
  // The table beside the configuration first, then the installed one.
  p.Package = PackageForProgram(Text(configurationDirectory), name);
  if (p.Package.Empty()) p.Package = PackageForProgram(Text(installedPlace), name);
  return p;
}

void AddName(std::string_view word, std::vector<Text>& names) {
  Text name = UpperText(Text(word));
  for (const Text& n : names)
    if (n == name) return;
  names.push_back(name);
}

// The programs that a template's placement chain names after "--or", as
// words of the template's own text (upper-cased, as program words are).
void AddChainPrograms(const Text& compiled, std::vector<Text>& names) {
  std::string_view text = compiled.View();
  // A keyword before it holds the blank that parts them.
  const std::string_view separator = "--or ";
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at + 1)) {
    const char before = at > 0 ? text[at - 1] : ' ';
    if (before == '-' || (before >= '0' && before <= '9') || ((before | 0x20) >= 'a' && (before | 0x20) <= 'z'))
      continue;
    std::size_t begin = at + separator.size();
    std::size_t end = begin;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ' && static_cast<unsigned char>(text[end]) < 0x7F)
      ++end;
    if (end == begin || text[begin] == '-') continue;
    AddName(text.substr(begin, end - begin), names);
  }
}

// A compiled template as words: each keyword or variable item is a word of
// its own (its blanks are counted in its code), the literal text between
// them is cut at blanks.
struct TemplateWord {
  std::string_view Text;
  int Keyword = -1;       // the keyword's index, for a keyword item
  bool Variable = false;  // a variable item
};

// The length of the variable item at text[at] (the 0xFF marker), from the
// layout of its arguments.
std::size_t VariableItemLength(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return text.size() - at;
  const int v = (static_cast<unsigned char>(text[at + 1]) - 1) / 4;
  std::size_t end = at + 2;
  auto counted = [&] {
    if (end < text.size()) end += 1 + static_cast<unsigned char>(text[end]);
  };
  if (v == 0) end += 4;
  else if (v <= 2) end += 3;
  else if (v <= 4) counted();
  else {
    counted();
    counted();
  }
  return std::min(end, text.size()) - at;
}

std::vector<TemplateWord> TemplateWords(std::string_view text) {
  std::vector<TemplateWord> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == KeywordMarker && at + 1 < text.size()) {
      words.push_back({text.substr(at, 2), (static_cast<unsigned char>(text[at + 1]) - 1) / 4, false});
      at += 2;
    } else if (c == VariableMarker) {
      const std::size_t length = VariableItemLength(text, at);
      words.push_back({text.substr(at, length), -1, true});
      at += length;
    } else if (c == ' ') {
      ++at;
    } else {
      std::size_t end = at;
      while (end < text.size() && text[end] != ' ' && static_cast<unsigned char>(text[end]) != KeywordMarker &&
             static_cast<unsigned char>(text[end]) != VariableMarker)
        ++end;
      words.push_back({text.substr(at, end - at)});
      at = end;
    }
  }
  return words;
}

bool IsBareName(std::string_view word) {
  if (word.empty() || word[0] == '-') return false;
  for (char c : word)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F || c == '/' || c == '\\')
      return false;
  return true;
}

// The first program of each placement ("#ALT #OUT" or "TAVPLACE #TMP" and
// the like, then tavplace's own options) that the template writes out by
// name instead of as #UNP or #ALT.
void AddFirstPlacementPrograms(const Text& compiled, std::vector<Text>& names) {
  const std::vector<TemplateWord> words = TemplateWords(compiled.View());
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const bool placement = words[i].Keyword == kKeyALT || UpperText(Text(words[i].Text)) == Text("TAVPLACE");
    if (!placement || (words[i + 1].Keyword != kKeyOUT && words[i + 1].Keyword != kKeyTMP)) continue;
    std::size_t j = i + 2;
    while (j < words.size() && (words[j].Variable || (words[j].Keyword < 0 && words[j].Text[0] == '-')))
      j += (words[j].Text == "-o" || words[j].Text == "-s") ? 2 : 1;
    if (j < words.size() && words[j].Keyword < 0 && !words[j].Variable && IsBareName(words[j].Text))
      AddName(words[j].Text, names);
  }
}

}  // namespace

std::vector<FormatEntry> CollectFormats(const Run& run, const LoadedConfiguration& c) {
  const ConfigurationFileNameSet& files = run.ConfigurationFileNames;
  std::vector<FormatEntry> entries;
  if (c.TypesHandle <= 0 || c.StringsHandle <= 0) return entries;
  // The table beside the configuration that was loaded (a personal one,
  // or one named with U), then the one installed beside the program.
  const Text configurationDirectory(DirectoryPart(
      ConfigurationPath(ConfigurationDirectory(files, run.ProgramBasePath), files.Identifiers)
          .View()));
  const Text installedDirectory = InstalledConfigurationDirectory(files, run.ProgramBasePath);
  for (int k = 0; k < c.FileTypeCount; ++k) {
    const FileTypeRecord& type = c.FileTypeTable[k];
    FormatEntry e;
    e.Name = GetString(c.StringsHandle, type.NameNumber);
    e.Extracts = (type.TypeFlags & kIdentifyOnlyFlags) == 0;
    for (int a = 0; a < kActionCount; ++a)
      if (Serves(GetString(c.StringsHandle, type.TemplateNumbers[a]))) e.Actions.push_back(kActionShortWords[a]);
    // A type that serves no action runs no program, whatever it names.
    if (e.Actions.empty()) {
      entries.push_back(e);
      continue;
    }
    Text main = GetString(c.StringsHandle, type.ProgramNumber);
    Text alternative = GetString(c.StringsHandle, type.AltProgramNumber);
    std::vector<Text> names;
    if (!main.Empty()) names.push_back(main);
    if (!alternative.Empty() && !(alternative == main)) names.push_back(alternative);
    for (int a = 0; a < kActionCount; ++a) {
      const Text compiled = GetString(c.StringsHandle, type.TemplateNumbers[a]);
      AddFirstPlacementPrograms(compiled, names);
      AddChainPrograms(compiled, names);
    }
    for (const Text& name : names)
      e.Programs.push_back(LookUp(name, configurationDirectory.View(), installedDirectory.View()));
    entries.push_back(e);
  }
  return entries;
}

std::vector<std::string> FormatLines(const FormatEntry& e) {
  std::string head = Column(e.Name.View(), 20);
  head += e.Extracts ? "extract        " : "identify only  ";
  if (e.Actions.empty()) head += "-";
  for (std::size_t i = 0; i < e.Actions.size(); ++i) head += (i > 0 ? " " : "") + e.Actions[i];
  std::vector<std::string> lines{head};
  for (const FormatProgram& p : e.Programs) {
    std::string line = "    " + Column(p.Name.View(), 16);
    if (p.IsArchive) {
      line += "the archive itself";
    } else if (!p.FoundPath.Empty()) {
      line += std::string(p.FoundPath.View());
      if (!p.Package.Empty()) line += " (" + std::string(p.Package.View()) + ")";
    } else if (!p.Package.Empty()) {
      line += "missing, " + MissingProgramAdvice(p.Package);
    } else {
      line += "missing";
    }
    lines.push_back(line);
  }
  return lines;
}

void ListFormats(const Run& run, const LoadedConfiguration& configuration) {
  for (const FormatEntry& e : CollectFormats(run, configuration))
    for (const std::string& line : FormatLines(e)) WriteTextLine(line);
}

}  // namespace tav
