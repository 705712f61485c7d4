#include "batch/run_batch_action.h"

#include <optional>
#include <string>
#include <vector>

#include "batch/answer_files.h"
#include "batch/expand_variables.h"
#include "batch/script_context.h"
#include "batch/script_limits.h"
#include "batch/script_quoting.h"
#include "batch/script_text.h"
#include "batch/unique_temp_name.h"
#include "run/run_options.h"
#include "run/edition_hooks.h"
#include "run/termination.h"
#include "identify/identification.h"
#include "platform/environment.h"
#include "platform/child_process.h"
#include "platform/file_attributes.h"
#include "platform/directory_lock.h"
#include "platform/directory_search.h"
#include "platform/file_copy.h"
#include "platform/file_io.h"
#include "platform/environment.h"
#include "process/program_runner.h"
#include "store/compiled_configuration.h"
#include "store/compiled_text.h"
#include "store/string_store.h"

namespace tav {

int LastScriptLevel = 0;
Text LastScriptProgram;
PlacementNote LastScriptPlacement;
std::string TempWriteFailure;

namespace {

std::string RunningScript;
std::string RunningNote;
// Where the script's interpreter notes the program that failed.
std::string FailedProgramNote;
EndOfProgramHook HookBeforeScript = nullptr;

void DeleteRunningScript() {
  EndOfProgram = HookBeforeScript;
  DeleteHostFile(RunningScript);
  RunningScript.clear();
  if (!RunningNote.empty()) DeleteHostFile(RunningNote);
  RunningNote.clear();
  if (!FailedProgramNote.empty()) DeleteHostFile(FailedProgramNote);
  UnsetEnvironmentValue(kFailedProgramVariable);
}

bool SameProgramName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The type's program that the interpreter noted as failed, as the
// configuration names it; empty when it noted none of them.
std::string NotedFailedProgram(const ScriptContext& c) {
  const std::string noted = ReadHostFileText(FailedProgramNote, 256);
  for (const std::string* program : {&c.MainProgram, &c.AltProgram}) {
    std::string_view name = FileNamePart(*program);
    if (!noted.empty() && SameProgramName(name, noted)) return std::string(name);
  }
  return std::string();
}

// tavplace's note of the script's last placement, read and removed. The
// variables that name it and say whether masks were given are ours only
// while the script runs.
void OfferPlacementNote(const std::string& path, bool endingWithZeroIsEnough) {
  DeleteHostFile(path);
  SetEnvironmentValue(kPlacementNoteVariable, path);
  SetEnvironmentValue(kPlacementMasksVariable, endingWithZeroIsEnough ? "1" : "0");
}

PlacementNote TakePlacementNote(const std::string& path) {
  UnsetEnvironmentValue(kPlacementNoteVariable);
  UnsetEnvironmentValue(kPlacementMasksVariable);
  const std::string text = ReadHostFileText(path, 4096);
  DeleteHostFile(path);
  return ParsePlacementNote(text);
}

// No masks: the default one, every member.
bool AllMembers(const RunOptions& options) { return options.FileMasks == "*"; }

constexpr std::uint8_t kNoSwapFlag = 0x10;

// The programs looked up for the script being written: a template that
// names one program on several lines (a listing first, then the
// extraction) walks PATH for it once.
struct ScriptLookup {
  std::string Name;
  bool Found;
  std::string Result;
};
std::vector<ScriptLookup> scriptLookups;

bool FindOnSearchPath(const Text& name, std::string& found) {
  for (const ScriptLookup& earlier : scriptLookups) {
    if (earlier.Name != name.View()) continue;
    ProgramLookupResult = found = earlier.Result;
    return earlier.Found;
  }
  bool ok = LookUpScriptProgram(name);
  scriptLookups.push_back({std::string(name.View()), ok, ProgramLookupResult});
  found = ProgramLookupResult;
  return ok;
}

bool HoldsStar(const Text& s) { return s.View().find('*') != std::string_view::npos; }

// The whole script and its close, checked: a cut script would run what is
// left of it.
bool WriteScriptFile(HostFile file, const ScriptText& script) {
  std::string content;
  for (const std::string& line : script.Lines) {
    content += line;
    content += "\r\n";
  }
  bool written = WriteHostFile(file, content.data(), static_cast<long>(content.size())) ==
                 static_cast<long>(content.size());
  if (!written) TempWriteFailure = LastHostErrorText();
  if (!CloseHostFile(file) && written) {
    TempWriteFailure = LastHostErrorText();
    written = false;
  }
  return written;
}

// The archive's path for the script: absolute, since a script may change
// into the output directory before the unarchiver opens the archive.
std::string ScriptArchivePath(std::string_view found) {
  if (found.empty() || IsAbsoluteHostPath(found)) return std::string(found);
  return CurrentHostDirectory() + std::string(found);
}

// What of the script's output the user sees: with the quieter option none
// of the unarchiver's talk, only what a listing or a view was asked for.
CommandOutput ScriptOutput(std::uint8_t action, const RunOptions& options) {
  if (options.QuieterFlag == 0) return CommandOutput::Shown;
  return action >= kActionView ? CommandOutput::OnlyStandardOutput : CommandOutput::Hidden;
}

bool Unpacks(std::uint8_t action) { return action <= kActionReplacePaths; }

}  // namespace

std::string ProgramLookupResult;

bool LookUpScriptProgram(const Text& name) {
  std::optional<std::string> found = FindProgram(name.View());
  ProgramLookupResult = found ? *found : std::string(FileNamePart(name.View()));
  return found.has_value();
}

std::int16_t RunBatchAction(std::uint8_t action, const Identification& archive, const RunOptions& options,
                            const LoadedConfiguration& configuration) {
  const int strings = configuration.StringsHandle;
  const ScriptSessions& sessions = InstalledEditionHooks().Sessions;
  LastScriptLevel = 0;
  LastScriptPlacement = PlacementNote();
  if (action >= kActionCount) return kActionNotSupported;
  Text compiled = GetString(strings, archive.CurrentType.TemplateNumbers[action]);
  if (compiled.Empty() || compiled.At(1) == '*') return kActionNotSupported;

  TempWriteFailure.clear();
  // The answer files the script may read are there whole, or nothing runs:
  // the standard ones again (one that a full disk cut is written now or
  // refused), and those its variables ask for.
  AnswerFileFailure.clear();
  if (!AnswerBase.empty()) CreateStandardAnswerFiles();

  TakeScriptVariables();  // none left from an earlier script
  Text program = GetString(strings, archive.CurrentType.ProgramNumber);
  Text alternative = GetString(strings, archive.CurrentType.AltProgramNumber);
  ScriptContext& c = Script;
  // An existing output directory in its real spelling; missing levels stay
  // as typed and are made below.
  c.Options = options;
  c.OutArg = options.OutputPath.empty() ? Text(".") : Text(ResolveHostPath(options.OutputPath));
  c.PwdArg = Text(options.Password);
  SetArchivePath(c, ScriptArchivePath(archive.CurrentFilePath));
  c.ScriptBase = TempDir + UniqueTempName().Str();
  c.RequiredExt = GetString(strings, archive.CurrentType.ExtensionNumber);
  if (alternative.Empty()) alternative = program;
  c.WorkPath = c.ArchivePath;
  c.MainProgram = HoldsStar(program) ? c.ArchivePath : program.Str();
  c.AltProgram = HoldsStar(alternative) ? c.ArchivePath : alternative.Str();

  std::string expanded = ExpandVariables(compiled, TemplateVariableList);
  if (expanded == "*") return kActionNotSupported;
  if (!AnswerFileFailure.empty()) {
    TempWriteFailure = AnswerFileFailure;
    return kActionTempUnwritable;
  }
  // An interpreter that is not there would run nothing and look like a
  // success.
  if (sessions.Run == nullptr && !CommandInterpreterFound()) return kActionNoInterpreter;

  const bool fourDos = Is4DosLoaded();
  const std::string scriptName = c.ScriptBase + (fourDos ? ".BTM" : ".BAT");
  HostFile file = CreatePrivateHostFile(scriptName);
  if (file == kNoHostFile) {
    TempWriteFailure = LastHostErrorText();
    return kActionTempUnwritable;
  }

  ScriptSetup setup;
  setup.TypeFlags = archive.CurrentType.TypeFlags;
  setup.QuieterFlag = options.QuieterFlag != 0;
  setup.FourDos = fourDos;
  setup.FileMasks = options.FileMasks;
  setup.TempDir = TempDir;
  setup.AnswerBase = AnswerBase;
  setup.NameStamp = NameStamp;
  setup.EndLabel = EndLabel;
  setup.ProgramName = program;
  setup.AltProgramName = alternative;
  setup.FindProgram = FindOnSearchPath;
  if (sessions.Run != nullptr) setup.ListFile = c.ScriptBase + ".LST";
  scriptLookups.clear();
  ScriptText script = BuildScriptText(expanded, c, setup);
  scriptLookups.clear();
  const bool tooLong =
      script.Result == kScriptWritten && !FirstPathPastHostLimits(script.Lines, {c.WorkPath, scriptName}).empty();
  const bool unsafe = script.Result == kScriptWritten && !ScriptVariablesSafe();
  const bool lineTooLong = script.Result == kScriptWritten && !LinesFitInterpreter(script.Lines);
  if (script.Result != kScriptWritten || tooLong || unsafe || lineTooLong) {
    CloseHostFile(file);
    DeleteHostFile(scriptName);
    TakeScriptVariables();
    if (tooLong) return kActionPathTooLong;
    if (unsafe) return kActionTextUnsafe;
    if (lineTooLong) return kActionLineTooLong;
    return script.Result == kScriptLineBreak ? kActionLineBreak : kActionProgramMissing;
  }
  if (!options.OutputPath.empty() && Unpacks(action) && !MakeHostDirectoryPath(c.OutArg.View())) {
    CloseHostFile(file);
    DeleteHostFile(scriptName);
    return kActionOutputUnavailable;
  }
  if (!WriteScriptFile(file, script)) {
    DeleteHostFile(scriptName);
    return kActionTempUnwritable;
  }

  // An archive that gets a temporary name in its directory: the name stamp
  // is unique within this run only, so runs in one directory take turns
  // until the archive has its name back, and none unpacks another's.
  std::optional<DirectoryLock> turn;
  if (c.WorkPath != c.ArchivePath) turn.emplace(c.ArchiveDir);

  // A script that runs only the alternative is reported under its name.
  const bool alternativeOnly = script.RunsAlternative && !script.RunsMain;
  LastScriptProgram = FileNamePart(alternativeOnly ? c.AltProgram : c.MainProgram);
  // A run that ends while the script runs (its image lost, a signal)
  // deletes the script too: it may hold a password.
  RunningScript = scriptName;
  RunningNote = c.ScriptBase + ".PLC";
  FailedProgramNote = TempDir + "FAILPROG.LST";
  DeleteHostFile(FailedProgramNote);
  SetEnvironmentValue(kFailedProgramVariable, FailedProgramNote);
  HookBeforeScript = EndOfProgram;
  EndOfProgram = DeleteRunningScript;
  // The texts the script reads from its environment, there only while it runs.
  const std::vector<ScriptVariable> variables = TakeScriptVariables();
  for (const ScriptVariable& v : variables) SetEnvironmentValue(v.Name, v.Value);
  OfferPlacementNote(RunningNote, !Unpacks(action) || !AllMembers(options));
  if (sessions.Run != nullptr) {
    LastScriptLevel = sessions.Run(scriptName);
  } else {
    SwapAllowed = (archive.CurrentType.TypeFlags & kNoSwapFlag) == 0;
    LastScriptLevel = RunCommand("call " + CommandLineQuoted(scriptName), ScriptOutput(action, options));
  }
  for (const ScriptVariable& v : variables) UnsetEnvironmentValue(v.Name);
  LastScriptPlacement = TakePlacementNote(RunningNote);
  // A script that runs more than one of the type's programs (a compressed
  // tar: bsdtar, else the compressor) is reported for the one that failed.
  if (LastScriptLevel > 0) {
    std::string failed = NotedFailedProgram(c);
    if (!failed.empty()) LastScriptProgram = Text(failed);
  }
  DeleteRunningScript();
  // A script that did not get to its last lines (it failed or was ended)
  // must not leave the archive under its temporary name.
  if (c.WorkPath != c.ArchivePath && HostFileExists(c.WorkPath) && !HostFileExists(c.ArchivePath))
    RenameHostFile(c.WorkPath, c.ArchivePath);
  turn.reset();
  // Nor the back-up copy in the run's directory, which would keep it; the
  // copy goes only once the archive is back.
  const std::string backUpCopy = c.ScriptBase + ".BAK";
  if (HostFileExists(backUpCopy)) {
    if (!HostFileExists(c.ArchivePath)) CopyHostFile(backUpCopy, c.ArchivePath, false);
    if (HostFileExists(c.ArchivePath)) DeleteHostFile(backUpCopy);
  }
  if (sessions.Run != nullptr) sessions.Shown(setup.ListFile);

  int attributes = GetDosAttributes(archive.CurrentFilePath);
  if (attributes >= 0 && attributes != archive.CurrentFileRecord.Attributes)
    SetDosAttributes(archive.CurrentFilePath, archive.CurrentFileRecord.Attributes);
  if (Unpacks(action) && AllMembers(options) && LastScriptLevel == 0 && LastScriptPlacement.Noted &&
      LastScriptPlacement.Placed == 0)
    return kActionUnpackedNothing;
  return kActionDone;
}

}  // namespace tav
