#include "tools/placement.h"

#include <filesystem>
#include <memory>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/fresh_directory.h"
#include "platform/program_path.h"
#include "platform/program_search.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"
#include "process/program_packages.h"
#include "process/placement_note.h"
#include "tools/case_free_mask.h"
#include "tools/failed_program.h"
#include "tools/program_chain.h"
#include "tools/single_file_name.h"

namespace tav {
namespace {

// A variable as the unarchivers see it: from the environment they are
// given, else from ours.
std::string VariableFor(const ChildSetup& setup, std::string_view name) {
  if (setup.OwnEnvironment) {
    for (const std::string& entry : setup.Environment)
      if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
        return entry.substr(name.size() + 1);
    return std::string();
  }
  return GetEnvironmentValue(name).value_or(std::string());
}

// The files below directory, links and other entries counted as files,
// directories not: a program that made only directories placed nothing.
// Links are never followed.
long long CountFiles(const std::string& directory) {
  std::error_code error;
  long long count = 0;
  for (std::filesystem::recursive_directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error))
    if (!it->is_directory(error) || it->is_symlink(error)) ++count;
  return count;
}

// The names that -k kept, for the run that started us (kKeptNamesVariable).
void NoteKeptNames(const std::vector<std::string>& kept, const ChildSetup& setup) {
  std::string file = VariableFor(setup, kKeptNamesVariable);
  if (file.empty() || kept.empty()) return;
  HostFile out = OpenRedirectionFile(file, RedirectionMode::Append);
  if (out == kNoHostFile) return;
  std::string names;
  for (const std::string& name : kept) names += name + '\0';
  WriteHostFile(out, names.data(), static_cast<long>(names.size()));
  CloseHostFile(out);
}

std::string UpperName(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The path of a step's program: a bare name along PATH, with no script
// extensions (a step starts a program, never a batch file); any other word
// as it stands. Empty, and said with the package to install, when missing.
std::string StepProgramPath(const ChainStep& step, const ChildSetup& setup) {
  if (!IsBareProgramName(step.Program)) return step.Program;
  std::string found = FindHostProgram(step.Program, VariableFor(setup, "PATH"), {});
  if (!found.empty()) return found;
  WriteErrorLine("tavplace: program " + UpperName(step.Program) + " not found, skipped");
  // The table beside tavplace (a build tree), else the installed one of
  // PREFIX/share/tav for PREFIX/bin/tavplace.
  std::string directory(DirectoryPart(HostProgramPath()));
  Text package = PackageForProgram(Text(directory), Text(step.Program));
  std::string_view parent =
      directory.empty() ? std::string_view() : DirectoryPart(std::string_view(directory).substr(0, directory.size() - 1));
  if (package.Empty() && !parent.empty())
    package = PackageForProgram(Text(std::string(parent) + "share" + kPathSeparator + "tav" + kPathSeparator),
                                Text(step.Program));
  if (!package.Empty()) WriteErrorLine("    install it with: apt-get install " + std::string(package.View()));
  return std::string();
}

std::vector<std::string> StepArguments(const ChainStep& step, bool caseFree) {
  std::vector<std::string> arguments = step.Arguments;
  if (!caseFree) return arguments;
  bool masks = false;
  for (std::string& argument : arguments) {
    if (masks)
      argument = CaseFreePattern(argument);
    else
      masks = argument == "--";
  }
  return arguments;
}

void WriteNote(const ChildSetup& setup, const PlacementNote& note) {
  std::string path = VariableFor(setup, kPlacementNoteVariable);
  if (path.empty()) return;
  HostFile file = CreatePrivateHostFile(path);
  if (file == kNoHostFile) return;
  std::string line = FormatPlacementNote(note);
  WriteHostFile(file, line.data(), static_cast<long>(line.size()));
  CloseHostFile(file);
}

// With -o or -s: the name in the fresh directory that the program's
// standard output goes to. A name that is the archive itself, beside it (a
// name without extension, a case-free or linked spelling of it), gets
// ".out": an archive is never unpacked over itself.
std::string SingleFileNameFor(const PlacementWords& chain, const ChainStep& step) {
  if (!chain.OutputName.empty()) return chain.OutputName;
  std::string archive = step.Arguments.empty() ? std::string("stdin") : step.Arguments.back();
  std::string name = SingleFileName(FileNamePart(archive), chain.SingleFileExtension);
  std::error_code error;
  if (std::filesystem::equivalent(WithSeparator(chain.Target) + name, archive, error))
    name = std::string(FileNamePart(archive)) + ".out";
  return name;
}

// One program of the chain, run in a fresh directory of its own.
struct Attempt {
  std::string Program;
  std::unique_ptr<FreshPlacement> Place;
  int Status = -1;
  long long Files = 0;
  bool Ended = false;  // by a signal, or the run was asked to end
};

}  // namespace

int RunPlacement(const std::vector<std::string>& words, const ChildSetup& setup) {
  const PlacementWords chain = ParsePlacementWords(words);
  if (!chain.Valid) {
    WriteErrorLine(
        "usage: tavplace DIR [-k] [-i] [-f] [-q] [-o NAME] [-s EXT] PROGRAM [ARGUMENTS...] [--or PROGRAM [ARGUMENTS...]]...");
    return 2;
  }
  const std::string& target = chain.Target;
  const bool endingWithZeroIsEnough = VariableFor(setup, kPlacementMasksVariable) == "1";

  // The first program that ran keeps its files until another one has done
  // the work: when none does, its files are the ones put in place, and its
  // level is the one that counts. Every other failed attempt goes with its
  // directory, so that no two programs' files ever mix.
  Attempt first;
  Attempt done;
  bool ran = false;
  bool succeeded = false;
  std::size_t doneStep = 0;
  for (std::size_t k = 0; k < chain.Steps.size() && !succeeded; ++k) {
    Attempt a;
    a.Program = StepProgramPath(chain.Steps[k], setup);
    if (a.Program.empty()) continue;
    a.Place = std::make_unique<FreshPlacement>();
    if (!a.Place->Begin(target)) {
      WriteErrorLine("tavplace: cannot make a directory in " + target);
      if (!ran) return 1;
      break;
    }
    ChildSetup stepSetup = setup;
    // A compressor's output is a file of the fresh directory like any other.
    const bool oneFile = chain.SingleFile || !chain.OutputName.empty();
    if (oneFile) {
      const std::string name = SingleFileNameFor(chain, chain.Steps[k]);
      stepSetup.Output = a.Place->NewFile(name);
      if (stepSetup.Output == kNoHostFile) WriteErrorLine("tavplace: cannot make " + name + " in " + a.Place->FreshPath());
    }
    HostFile null = kNoHostFile;
    if (chain.Quiet) {
      null = OpenHostFile("NUL", FileAccess::Write);
      if (null != kNoHostFile) stepSetup.ErrorOutput = null;
      if (null != kNoHostFile && !oneFile) stepSetup.Output = null;
    }
    if ((!oneFile || stepSetup.Output != kNoHostFile) && a.Place->Enter()) {
      a.Status = RunChildProgram(a.Program, StepArguments(chain.Steps[k], chain.CaseFree), stepSetup);
      a.Place->Leave();
    }
    if (oneFile && stepSetup.Output != kNoHostFile) CloseHostFile(stepSetup.Output);
    if (null != kNoHostFile) CloseHostFile(null);
    if (a.Status < 0) WriteErrorLine("tavplace: cannot run " + a.Program);
    a.Ended = TerminationSignal() != 0 || LastChildSignal() != 0;
    a.Files = CountFiles(a.Place->FreshPath());
    succeeded = !a.Ended && a.Status == 0 && (a.Files > 0 || endingWithZeroIsEnough);
    const bool isFirst = !ran;
    ran = true;
    if (succeeded) {
      done = std::move(a);
      doneStep = k;
    } else if (isFirst) {
      first = std::move(a);
    } else {
      a.Place->Remove();
    }
    // Nothing more is started once the run was asked to end.
    if (TerminationSignal() != 0 || LastChildSignal() != 0) break;
  }
  if (!ran) {
    WriteErrorLine("tavplace: no program of the chain was found");
    return 1;
  }
  if (succeeded && first.Place) first.Place->Remove();
  Attempt& placing = succeeded ? done : first;
  if (succeeded && doneStep > 0) WriteErrorLine("tavplace: unpacked by " + placing.Program);
  if (!succeeded && placing.Status == 0 && !placing.Ended && VariableFor(setup, kPlacementNoteVariable).empty())
    WriteErrorLine("tavplace: " + placing.Program + " unpacked nothing");

  // An unarchiver that failed or was ended (a termination signal sent on to
  // it, the break key) may have left a file cut short or wrong: what it
  // wrote goes in only under names that are free, and no file of the
  // user's is replaced by it.
  const bool failed = !succeeded || TerminationSignal() != 0 || LastChildSignal() != 0;
  const PlaceMode mode = failed ? PlaceMode::FreeNamesOnly : chain.Keep ? PlaceMode::KeepExisting : PlaceMode::Replace;
  // A flat extraction places files only: the directories an unarchiver
  // makes for the archive's directory entries all the same stay behind.
  if (chain.Flat) placing.Place->RemoveEmptyDirectories();
  // Any error while moving or removing keeps what is left where it is.
  std::vector<std::string> kept;
  const bool placed = placing.Place->Place(mode, &kept);
  NoteKeptNames(kept, setup);
  const bool removed = placed && (failed ? placing.Place->RemoveIfEmpty() : placing.Place->Remove());
  if (!removed)
    WriteErrorLine("tavplace: " +
                   std::string(failed ? "what the failed run wrote under names already taken is"
                                          : "what could not be put in place is") +
                   " kept in " + placing.Place->FreshPath());
  const int status = placing.Status;
  const int result = status != 0 ? (status < 0 ? 1 : status) : (removed ? 0 : 1);
  // The unarchiver is the program that failed, not tavplace.
  if (status != 0) NoteFailedProgram(placing.Program, setup);

  PlacementNote note;
  note.Noted = true;
  note.Level = result;
  note.Placed = placing.Files;
  note.ByFirst = !succeeded || doneStep == 0;
  note.Program = placing.Program;
  WriteNote(setup, note);
  return result;
}

}  // namespace tav
