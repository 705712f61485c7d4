/*
 * Turns the program's arguments into the run's options in two stages. CaptureStartup takes out the
 * long options and joins the rest into one command text; ParseCommandLine sorts that text's words
 * into archives, options and masks, fills in defaults and reads the option words. The first stage
 * writes LongOptions and CommandTail, which the second reads, so it must run first. A blank inside
 * an argument travels as kProtectedBlank until the words are split, and RestoreBlanks then turns
 * it back.
 */
#include "driver/command_line.h"

#include "platform/directory_search.h"
#include "platform/host.h"
#include "platform/program_path.h"
#include "run/termination.h"
#include "text/shown_text.h"
#include "text/string_utils.h"

namespace tav {

namespace {

bool ContainsText(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool InBlankSet(char c) { return BlankSet.Contains(c); }

}  // namespace

// A word over the limit is still joined whole, so the caller gets the full tail along with false.
// An empty argument yields no word later: "a", "", "b" become "a  b", which splits into two words.
bool JoinCommandTail(const std::vector<std::string>& arguments, std::string& tail) {
  tail.clear();
  bool fits = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].size() > kLongestCommandWord) fits = false;
    if (i > 0) tail += ' ';
    // An argument of blanks only names nothing: its blanks stay blanks.
    bool onlyBlanks = arguments[i].find_first_not_of(' ') == std::string::npos;
    char blank = onlyBlanks ? ' ' : kProtectedBlank;
    for (char c : arguments[i]) tail += (c == ' ') ? blank : c;
  }
  return fits;
}

std::vector<std::string_view> CommandWords(std::string_view text) {
  while (!text.empty() && InBlankSet(text.front())) text.remove_prefix(1);
  while (!text.empty() && InBlankSet(text.back())) text.remove_suffix(1);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    // Skipping the whole run of spaces keeps empty words out: in "a.zip  -x" the first word ends
    // at 5 and the next begins at 7.
    i = text.find_first_not_of(' ', end);
    if (i == std::string_view::npos) break;
  }
  return words;
}

std::string StripExtension(const std::string& path) {
  std::size_t name = DirectoryPart(path).size();
  std::size_t dot = path.rfind('.');
  // A dot counts only past the first character of the last component. In "/opt/tav.exe" the
  // directory part has 5 characters and the dot is at 8, so the path is cut; in "/x/.hidden" both
  // are 3 and it stays whole.
  if (dot == std::string::npos || dot <= name) return path;
  return path.substr(0, dot);
}

std::vector<std::string> TakeLongOptions(const std::vector<std::string>& arguments, LongOptionSet& set) {
  set = LongOptionSet();
  std::vector<std::string> rest;
  for (const std::string& word : arguments) {
    // A lone "-" sets StandardInputFlag once, and only while no other argument has been kept;
    // after "a.zip" it stays an ordinary word.
    if (word == "-" && rest.empty() && !set.StandardInputFlag) {
      set.StandardInputFlag = true;
      continue;
    }
    if (word.size() < 2 || word[0] != '-' || word[1] != '-') {
      rest.push_back(word);
      continue;
    }
    if (word == "--help") set.HelpFlag = true;
    else if (word == "--version") set.VersionFlag = true;
    else if (word == "--formats") set.FormatsFlag = true;
    else if (word == "--fresh") set.FreshFlag = true;
    else if (word == "--json") set.JsonFlag = true;
    else if (word == "--status") set.StatusFlag = true;
    else if (word == "--nested") set.NestedFlag = true;
    else if (word == "--no-progress") set.NoProgressFlag = true;
    else if (set.UnknownWord.empty()) set.UnknownWord = std::string(std::string_view(word).substr(0, 255));
  }
  return rest;
}

// The long options go before the join, so they neither count toward the word limit nor reach the
// command text.
StartupResult CaptureStartup(Run& run, const std::vector<std::string>& arguments) {
  run.ProgramBasePath = StripExtension(HostProgramPath());
  // A tail with a word too long is kept only to learn where the run's
  // lines go before it is refused.
  bool fits = JoinCommandTail(TakeLongOptions(arguments, run.LongOptions), run.CommandTail);
  return fits ? StartupResult::Ok : StartupResult::WordTooLong;
}

void SortCommandWords(std::string_view commandText, RunOptions& o, const OptionRules& rules) {
  o = RunOptions();
  o.FastFlag = rules.FastFlag;
  o.SubversionsFlag = rules.SubversionsFlag;
  int state = 0;
  for (std::string_view word : CommandWords(commandText)) {
    bool option = IsOptionWord(word);
    // Archives are taken only in state 0, and no branch leads back to it: "a.zip -x f1 b.zip"
    // gives the archives "a.zip," and the masks "f1 b.zip ".
    if (state == 0) {
      if (option) {
        state = 1;
        (o.OptionText += word) += ' ';
      } else {
        (o.ArchiveList += word) += ',';
      }
    } else if (option) {
      (o.OptionText += word) += ' ';
    } else {
      state = 2;
      (o.FileMasks += word) += ' ';
    }
  }
}

bool NeedsArchiveNames(const RunOptions& o) {
  const char sw[2] = {kSwitchChar, 0};
  std::string c = std::string(sw) + "C", h = std::string(sw) + "H";
  std::string lc = std::string(sw) + "c", lh = std::string(sw) + "h";
  return o.ArchiveList.empty() && !ContainsText(o.OptionText, c) && !ContainsText(o.OptionText, h) &&
         !ContainsText(o.OptionText, lc) && !ContainsText(o.OptionText, lh);
}

void CompleteOptions(RunOptions& o, ConfigurationFileNameSet& names, const OptionRules& rules) {
  const char sw[2] = {kSwitchChar, 0};
  if (o.OptionText.empty()) o.OptionText = std::string(sw) + "I";
  // "*" is the host's all-files mask; "*.*" selects only names with a dot
  // in many unarchivers.
  if (o.FileMasks.empty()) o.FileMasks = "*";
  // Copied before the upper-casing below, so this list keeps the names as typed.
  o.TypedArchiveList = o.ArchiveList;
  o.ArchiveList = UpperLongText(o.ArchiveList);
  o.FileMasks = UpperLongText(o.FileMasks);

  // The words are views into OptionText, so the loop must not change that string. Positions in a
  // Text count from 1.
  for (std::string_view word : CommandWords(o.OptionText)) {
    Text opt = DeleteText(Text(word), 1, 1);
    // One "=" after the letter is dropped, so "-C=mine" reads as "-Cmine"; a value that itself
    // begins with "=" needs it twice, as in "-G==x" for "=x".
    if (opt.Length() >= 2 && opt.At(2) == '=') opt = DeleteText(opt, 2, 1);
    // Each word starts from action 0 and gets the earlier action back below if it names none: "-t
    // -r" stays at 4, while "-t -l" ends at 6.
    std::uint8_t remembered = o.ActionCode;
    o.ActionCode = 0;
    int length = opt.Length();
    if (length > 0) {
      char letter = UpperText(CopyText(opt, 1, 1)).At(1);
      Text rest = CopyText(opt, 2, 255);
      bool known = rules.Letters.find(letter) != std::string_view::npos;
      if (rules.SubversionSigns && Text("TSDVLEXIOR").View().find(letter) != std::string_view::npos &&
          length >= 2) {
        if (opt.At(2) == '+') o.SubversionsFlag = 1;
        else if (opt.At(2) == '-') o.SubversionsFlag = 0;
      }
      // A letter the edition does not list becomes a zero character, which has no case and lands
      // in default.
      switch (known ? letter : '\0') {
        case 'T': o.ActionCode = kActionTest; break;
        case 'S':
        case 'D': o.ActionCode = kActionView; break;
        case 'V':
        case 'L': o.ActionCode = kActionList; break;
        case 'E':
        case 'X': o.ReplaceFlag = 0; break;
        case 'O':
        case 'R': o.ReplaceFlag = 1; break;
        case 'P': o.UsePathsFlag = 1; break;
        case 'I': o.IdentifyOnlyFlag = 1; break;
        case 'F': o.FastFlag = 1; break;
        case 'H': o.ShowConfigFlag = 1; break;
        case 'M': o.SubversionsFlag = 1; break;
        case 'Q':
          o.QuietFlag = 1;
          if (length >= 2 && opt.At(2) == '+') o.QuieterFlag = 1;
          break;
        // C goes on into the work of U, so both can name the configuration; without a name the
        // file names stay unchanged.
        case 'C':
        case 'U':
          if (letter == 'C') o.ForceCompileFlag = 1;
          if (length >= 2) {
            rest = RestoreBlanks(rest);
            names.Source = rest + ".DAT";
            names.Strings = rest + ".ECS";
            names.Types = rest + ".ECR";
            names.Identifiers = rest + ".ECX";
          }
          break;
        case 'W':
          if (length >= 2) o.OutputPath = RestoreBlanks(rest).Str();
          break;
        case 'G':
          if (length >= 2) o.Password = RestoreBlanks(rest).Str();
          break;
        default:
          if (o.UnknownOptionFlag == 0) o.UnknownOption = RestoreBlanks(word);
          o.UnknownOptionFlag = 1;
          break;
      }
    }
    if (o.ActionCode == 0) o.ActionCode = remembered;
  }
  // The codes below kActionTest are built from two flags: "-r -p" gives 2 * 1 + 1 = 3. This waits
  // for the end of the loop because either flag may come in any word.
  if (o.IdentifyOnlyFlag == 0 && o.ActionCode < kActionTest)
    o.ActionCode = static_cast<std::uint8_t>(2 * o.ReplaceFlag + o.UsePathsFlag);
}

bool ParseCommandText(std::string_view commandText, RunOptions& o, ConfigurationFileNameSet& names,
                      const OptionRules& rules) {
  SortCommandWords(commandText, o, rules);
  // The words are still acted on in the usage case: a run that lists the
  // formats has no archive, but may name its configuration with U.
  const bool usage = NeedsArchiveNames(o);
  CompleteOptions(o, names, rules);
  return usage;
}

void EndForLongOptions(const LongOptionSet& set) {
  if (set.HelpFlag) Terminate(kTerminateUsage);
  if (set.VersionFlag) Terminate(kTerminateNormal);
}

void RefuseLineBreaks(const RunOptions& o) {
  for (std::string_view text : {std::string_view(o.ArchiveList), std::string_view(o.TypedArchiveList),
                                std::string_view(o.OptionText), std::string_view(o.FileMasks), std::string_view(o.Password),
                                std::string_view(o.OutputPath)})
    if (HoldsLineBreak(text))
      TerminateWithMessage(kTerminateInvalidOptions,
                           std::string(FailurePrefix) + "a password, output path or file mask holds a line break.");
}

void ParseCommandLine(Run& run, const OptionRules& rules) {
  const LongOptionSet& longOptions = run.LongOptions;
  RunOptions& options = run.Options;
  // These end the run before the command text is parsed, so --help and --version need no archive.
  EndForLongOptions(longOptions);
  bool usage = ParseCommandText(run.CommandTail, options, run.ConfigurationFileNames, rules);
  // Needs the parsed fields, and stands before the usage test so that a line break is refused even
  // when no archive was named.
  RefuseLineBreaks(options);
  // The format list needs no archive; everything else does.
  if (usage && !longOptions.FormatsFlag && !longOptions.StandardInputFlag) Terminate(kTerminateUsage);
  // An unknown long word counts as an unknown option letter does.
  if (!longOptions.UnknownWord.empty()) {
    if (options.UnknownOptionFlag == 0) options.UnknownOption = longOptions.UnknownWord;
    options.UnknownOptionFlag = 1;
  }
}

}  // namespace tav
