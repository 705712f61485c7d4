#include "compiler/configuration_compiler.h"

#include <algorithm>

#include "compiler/keyword_encoding.h"
#include "compiler/logical_line.h"
#include "compiler/test_word.h"
#include "compiler/variable_encoding.h"
#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/user_directories.h"
#include "store/byte_scrambler.h"
#include "store/compiled_configuration.h"
#include "store/compiled_text.h"
#include "store/record_file.h"
#include "store/string_store.h"
#include "text/string_utils.h"

namespace tav {

namespace {

// Bits of TypeFlags that the language looks at.
inline constexpr std::uint8_t kNotExtractedFlags = 0x0C;
inline constexpr std::uint8_t kOneExtractTemplateFlag = 0x20;

// One compilation: its source, its output handles and counts, and whether
// it tells what it drops.
struct Compilation {
  ConfigurationSource source;
  CompilerStateRecord CompilerState;
  bool verbose = false;
  bool storeFull = false;  // a string of the current block found no room
};

Text NextLine(Compilation& c, Text* description = nullptr) {
  LogicalLine line = ReadLogicalLine(c.source, c.CompilerState.LineCount);
  // The description is compiled text already: its markers and argument
  // bytes (0xFF, 0x00, 0x20) must not be trimmed away as blanks.
  if (description) *description = line.DescriptionText;
  return TrimText(line.Line, BlankSet);
}

std::int16_t AddUnique(Compilation& c, const Text& text) {
  std::int16_t n = AddString(c.CompilerState.StringsHandle, text, true);
  if (n < 0) c.storeFull = true;
  return n;
}

bool EndsIdentifierSection(const Text& line) {
  return line.Empty() || HasKeyword(line) || line == "*" || line.At(1) == '.';
}

bool Contains(const Text& text, std::string_view part) { return text.View().find(part) != std::string_view::npos; }

void CompileFileTypeBlock(Compilation& c) {
  c.storeFull = false;
  CompilerStateRecord& s = c.CompilerState;
  FileTypeRecord r;
  bool valid = true;
  Text name = NextLine(c);
  Text programLine = NextLine(c);
  Text flagsLine = NextLine(c);
  Text program = UpperText(WordAt(programLine, 1));
  Text alternative = UpperText(WordAt(programLine, 2));
  r.TypeFlags = static_cast<std::uint8_t>(TextToLong(flagsLine) & 0xFF);

  // The identifier section: one record per line up to the line that ends it.
  // The loader's table holds 1024 identifiers in all: a block whose
  // identifiers do not all fit is dropped, so that no count is written that
  // the loader refuses and no type loads without some of its identifiers.
  int j = 0;
  bool tableFull = false;
  Text line;
  while (!SourceAtEnd(c.source) && valid) {
    IdentifierRecord x;
    Text description;
    line = NextLine(c, &description);
    x.DescriptionNumber = AddUnique(c, description);
    x.FileTypeNumber = static_cast<std::int16_t>(s.FileTypeCount + 1);
    int n = EndsIdentifierSection(line) ? 0 : std::min<int>(CountWords(line), kMaxTestsPerIdentifier);
    x.TestCount = static_cast<std::uint8_t>(n);
    if (n == 0) valid = false;
    for (int t = 1; t <= n; ++t) {
      CompiledTestWord w = CompileTestWord(WordAt(line, static_cast<std::int16_t>(t)));
      x.Tests[t - 1] = w.Test;
      x.Tests[t - 1].PatternNumber = AddUnique(c, w.Pattern);
    }
    if (n > 0 && j < kMaxIdentifiersPerBlock) {
      ++j;
      if (s.IdentifierCount + j > kMaxIdentifiers) tableFull = true;
      if (tableFull) continue;
      std::uint8_t bytes[kIdentifierRecordSize];
      EncodeIdentifierRecord(x, bytes);
      WriteRecord(s.IdentifiersHandle, s.IdentifierCount + j, bytes);
    }
  }
  // Without any identifier the line after the ending one is taken; only
  // whether a listing template follows is still decided on the ending line.
  Text keywordLine = line;
  if (j > 0) valid = true;
  else line = NextLine(c);

  Text templates[kActionCount];
  Text extension;
  if (r.TypeFlags & kNotExtractedFlags) {
    for (Text& t : templates) t = "*";
    if (HasKeyword(keywordLine)) {
      templates[kActionCount - 1] = line;
      extension = NextLine(c);
    } else {
      extension = line;
    }
  } else {
    templates[0] = line;
    int first = 1;
    if ((r.TypeFlags & kOneExtractTemplateFlag) || Contains(line, "@PFD") || Contains(line, "@OWR")) {
      templates[1] = templates[2] = templates[3] = line;
      first = 4;
    }
    for (int a = first; a < kActionCount; ++a) templates[a] = NextLine(c);
    extension = NextLine(c);
  }
  r.IdentifierTotal = static_cast<std::uint8_t>(j & 0xFF);
  if (SourceAtEnd(c.source) || name.Empty() || program.Empty() || j == 0) valid = false;
  const bool dropForRoom = valid && tableFull;
  if (tableFull) valid = false;
  for (Text& t : templates) t = EncodeVariables(t, TemplateVariableList);
  if (extension == "*") extension.Clear();

  if (valid && s.FileTypeCount < kMaxFileTypes && !c.storeFull) {
    r.NameNumber = AddUnique(c, name);
    r.ProgramNumber = AddUnique(c, program);
    r.AltProgramNumber = AddUnique(c, alternative);
    for (int a = 0; a < kActionCount; ++a) r.TemplateNumbers[a] = AddUnique(c, templates[a]);
    r.ExtensionNumber = AddUnique(c, UpperText(extension));
  }
  // A block whose strings found no room in the store is dropped like a bad
  // one, so that no record refers to a string that is not there.
  if (valid && s.FileTypeCount < kMaxFileTypes && !c.storeFull) {
    s.IdentifierCount = static_cast<std::int16_t>(s.IdentifierCount + j);
    s.FileTypeCount = static_cast<std::int16_t>(s.FileTypeCount + 1);
    std::uint8_t bytes[kFileTypeRecordSize];
    EncodeFileTypeRecord(r, bytes);
    WriteRecord(s.TypesHandle, s.FileTypeCount, bytes);
  } else if (dropForRoom) {
    // Said also for the last block: unlike a bad block, this one is sound
    // and its user must learn why its type is missing.
    if (c.verbose) WriteTextLine(" identifier table full: block " + name + " dropped");
  } else if (!SourceAtEnd(c.source) && c.verbose) {
    WriteTextLine(" error ocurred near line " + LongToText(s.LineCount, 0));
  }
}

bool SourceExists(const Text& path) { return HostFileExists(path.View()) || HostDirectoryExists(path.View()); }

// The source: the user's configuration directory, then the installed
// default configuration; a name with a directory part of its own stands as
// it is. Empty when none.
Text LocateSource(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath) {
  Text user = UserConfigurationPlace(names);
  if (!user.Empty() && SourceExists(ConfigurationPath(user, names.Source))) return ConfigurationPath(user, names.Source);
  Text installed = ConfigurationPath(InstalledConfigurationDirectory(names, programBasePath), names.Source);
  return SourceExists(installed) ? installed : Text();
}

struct OutputPaths {
  Text Strings, Types, Identifiers;
};

// Next to the source; where that directory cannot be written (an installed
// configuration compiled by a user), in the user's configuration directory,
// which is made when missing, and where the loader looks first. Names that
// say their directory are written there or not at all, as the loader reads
// them only there.
OutputPaths LocateOutputs(const ConfigurationFileNameSet& names, const Text& source) {
  Text directory(DirectoryPart(source.View()));
  const bool named = !DirectoryPart(names.Source.View()).empty();
  if (!named && !HostDirectoryWritable(directory.Str())) {
    Text user = UserConfigurationPlace(names);
    if (!user.Empty() && MakeUserConfigurationDirectory()) directory = user;
  }
  auto place = [&](const Text& name) { return directory + FileNamePart(name.View()); };
  return {place(names.Strings), place(names.Types), place(names.Identifiers)};
}

}  // namespace

int CompileConfiguration(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath,
                         bool verbose) {
  Text sourcePath = LocateSource(names, programBasePath);
  if (sourcePath.Empty()) return kCompiled;

  Compilation c;
  c.verbose = verbose;
  if (!OpenConfigurationSource(c.source, sourcePath, names.Source)) return kSourceNotOpened;
  CompilerStateRecord& s = c.CompilerState;

  OutputPaths outputs = LocateOutputs(names, sourcePath);
  Text stringsPath = outputs.Strings;
  Text typesPath = outputs.Types;
  Text identifiersPath = outputs.Identifiers;
  s.StringsHandle = CreateStringStore(stringsPath, Text(kStoreTitle));

  std::uint8_t record[kIdentifierRecordSize];
  CreateRecordFile(identifiersPath, kIdentifierRecordSize);
  s.IdentifiersHandle = OpenRecordFile(identifiersPath);
  BuildIdentifiersCheckRecord(AddString(s.StringsHandle, Text(kStoreCheckText), false), record);
  AddString(s.StringsHandle, Text(kStoreStarText), false);
  WriteRecord(s.IdentifiersHandle, 0, record);

  CreateRecordFile(typesPath, kFileTypeRecordSize);
  s.TypesHandle = OpenRecordFile(typesPath);
  BuildTypesCheckRecord(record);
  WriteRecord(s.TypesHandle, 0, record);

  while (!SourceAtEnd(c.source)) CompileFileTypeBlock(c);

  int result = (s.FileTypeCount == 0 || s.IdentifierCount == 0) ? kNothingCompiled : kCompiled;
  WriteTextLine();  // ends the progress line
  WriteTextLine();
  SetRecordCountAndClose(s.TypesHandle, s.FileTypeCount);
  SetRecordCountAndClose(s.IdentifiersHandle, s.IdentifierCount);
  SaveStringStore(s.StringsHandle, kStoreKey, kStoreStep);
  s.TypesHandle = s.IdentifiersHandle = -1;

  if (c.verbose) {
    int types = OpenRecordFile(typesPath);
    int strings = OpenStringStore(stringsPath, kStoreKey, kStoreStep);
    ShowConfiguration(types, strings);
    FreeStringStore(strings);
    CloseRecordFile(types);
  }
  return result;
}

}  // namespace tav
