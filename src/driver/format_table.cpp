#include "driver/format_table.h"

#include <algorithm>
#include <optional>

#include "platform/console.h"
#include "platform/directory_search.h"
#include "process/program_packages.h"
#include "process/program_runner.h"
#include "run/run_options.h"
#include "store/compiled_configuration.h"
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
    Text name = UpperText(Text(text.substr(begin, end - begin)));
    bool known = false;
    for (const Text& n : names) known = known || n == name;
    if (!known) names.push_back(name);
  }
}

}  // namespace

std::vector<FormatEntry> CollectFormats(const Run& run) {
  const ConfigurationFileNameSet& files = run.ConfigurationFileNames;
  std::vector<FormatEntry> entries;
  if (TypesHandle <= 0 || StringsHandle <= 0) return entries;
  // The table beside the configuration that was loaded (a personal one,
  // or one named with U), then the one installed beside the program.
  const Text configurationDirectory(DirectoryPart(
      ConfigurationPath(ConfigurationDirectory(files, run.ProgramBasePath), files.Identifiers)
          .View()));
  const Text installedDirectory = InstalledConfigurationDirectory(files, run.ProgramBasePath);
  for (int k = 0; k < FileTypeCount; ++k) {
    const FileTypeRecord& type = FileTypeTable[k];
    FormatEntry e;
    e.Name = GetString(StringsHandle, type.NameNumber);
    e.Extracts = (type.TypeFlags & kIdentifyOnlyFlags) == 0;
    for (int a = 0; a < kActionCount; ++a)
      if (Serves(GetString(StringsHandle, type.TemplateNumbers[a]))) e.Actions.push_back(kActionShortWords[a]);
    // A type that serves no action runs no program, whatever it names.
    if (e.Actions.empty()) {
      entries.push_back(e);
      continue;
    }
    Text main = GetString(StringsHandle, type.ProgramNumber);
    Text alternative = GetString(StringsHandle, type.AltProgramNumber);
    std::vector<Text> names;
    if (!main.Empty()) names.push_back(main);
    if (!alternative.Empty() && !(alternative == main)) names.push_back(alternative);
    for (int a = 0; a < kActionCount; ++a) AddChainPrograms(GetString(StringsHandle, type.TemplateNumbers[a]), names);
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

void ListFormats(const Run& run) {
  for (const FormatEntry& e : CollectFormats(run))
    for (const std::string& line : FormatLines(e)) WriteTextLine(line);
}

}  // namespace tav
