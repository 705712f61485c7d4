#include "tools/placement.h"

#include <filesystem>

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
#include "tools/program_chain.h"
#include "tools/single_file_name.h"

namespace tav {
namespace {

// The target with its missing parents, as unarchivers make their output
// directories.
void MakeMissingDirectories(const std::string& path) {
  for (std::size_t at = path.find(kPathSeparator, 1); ; at = path.find(kPathSeparator, at + 1)) {
    std::string part = path.substr(0, at);
    if (!part.empty() && !HostDirectoryExists(part)) MakeHostDirectory(part);
    if (at == std::string::npos) break;
  }
}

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
long long CountFiles(const std::string& directory) {
  std::vector<std::string> names;
  if (!ListEntryNames(directory, names)) return 0;
  long long count = 0;
  for (const std::string& name : names) {
    std::string path = WithSeparator(directory) + name;
    if (!HostLinkExists(path) && HostDirectoryExists(path))
      count += CountFiles(path);
    else
      ++count;
  }
  return count;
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
  std::string_view parent = directory.empty() ? std::string_view() : DirectoryPart(std::string_view(directory).substr(0, directory.size() - 1));
  if (package.Empty() && !parent.empty())
    package = PackageForProgram(Text(std::string(parent) + "share" + kPathSeparator + "tav" + kPathSeparator), Text(step.Program));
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

// With -s: the file in the fresh directory that the program's standard
// output goes to. A name that is the archive itself, beside it (a name
// without extension, a case-free or linked spelling of it), gets ".out":
// an archive is never unpacked over itself.
std::string SingleFilePath(const PlacementWords& chain, const ChainStep& step, const std::string& fresh) {
  std::string archive = step.Arguments.empty() ? std::string("stdin") : step.Arguments.back();
  std::string name = SingleFileName(FileNamePart(archive), chain.SingleFileExtension);
  std::error_code error;
  if (std::filesystem::equivalent(WithSeparator(chain.Target) + name, archive, error))
    name = std::string(FileNamePart(archive)) + ".out";
  return WithSeparator(fresh) + name;
}

// One program of the chain, run in a fresh directory of its own.
struct Attempt {
  std::string Program;
  std::string Fresh;
  int Status = -1;
  long long Files = 0;
  bool Ended = false;  // by a signal, or the run was asked to end
};

}  // namespace

int RunPlacement(const std::vector<std::string>& words, const ChildSetup& setup) {
  const PlacementWords chain = ParsePlacementWords(words);
  if (!chain.Valid) {
    WriteErrorLine("usage: tavplace DIR [-k] [-i] [-s EXT] PROGRAM [ARGUMENTS...] [--or PROGRAM [ARGUMENTS...]]...");
    return 2;
  }
  const std::string& target = chain.Target;
  const std::string here = CurrentHostDirectory();
  const bool endingWithZeroIsEnough = VariableFor(setup, kPlacementMasksVariable) == "1";
  MakeMissingDirectories(target);

  // The first program that ran keeps its files until another one has done
  // the work: when none does, its files are the ones put in place, and its
  // level is the one that counts. Every other failed attempt goes with its
  // directory, so that no two programs' files ever mix.
  Attempt first;
  bool ran = false;
  Attempt done;
  bool succeeded = false;
  std::size_t doneStep = 0;
  for (std::size_t k = 0; k < chain.Steps.size() && !succeeded; ++k) {
    Attempt a;
    a.Program = StepProgramPath(chain.Steps[k], setup);
    if (a.Program.empty()) continue;
    a.Fresh = MakeFreshDirectory(target);
    if (a.Fresh.empty()) {
      WriteErrorLine("tavplace: cannot make a directory in " + target);
      if (!ran) return 1;
      break;
    }
    if (a.Fresh[0] != kPathSeparator) a.Fresh = here + a.Fresh;
    ChildSetup stepSetup = setup;
    if (chain.SingleFile) {
      stepSetup.Output = CreateHostFile(SingleFilePath(chain, chain.Steps[k], a.Fresh));
      if (stepSetup.Output == kNoHostFile) WriteErrorLine("tavplace: cannot make a file in " + a.Fresh);
    }
    if ((!chain.SingleFile || stepSetup.Output != kNoHostFile) && SetCurrentHostDirectory(a.Fresh)) {
      a.Status = RunChildProgram(a.Program, StepArguments(chain.Steps[k], chain.CaseFree), stepSetup);
      SetCurrentHostDirectory(here);
    }
    if (chain.SingleFile && stepSetup.Output != kNoHostFile) CloseHostFile(stepSetup.Output);
    if (a.Status < 0) WriteErrorLine("tavplace: cannot run " + a.Program);
    a.Ended = TerminationSignal() != 0 || LastChildSignal() != 0;
    a.Files = CountFiles(a.Fresh);
    succeeded = !a.Ended && a.Status == 0 && (a.Files > 0 || endingWithZeroIsEnough);
    if (succeeded) {
      done = a;
      doneStep = k;
    } else if (!ran) {
      first = a;
    } else {
      RemoveTree(a.Fresh);
    }
    ran = true;
    // Nothing more is started once the run was asked to end.
    if (a.Ended) break;
  }
  if (!ran) {
    WriteErrorLine("tavplace: no program of the chain was found");
    return 1;
  }
  if (succeeded && !first.Fresh.empty()) RemoveTree(first.Fresh);
  const Attempt& placedOne = succeeded ? done : first;
  if (succeeded && doneStep > 0) WriteErrorLine("tavplace: unpacked by " + done.Program);
  if (!succeeded && placedOne.Status == 0 && !placedOne.Ended &&
      VariableFor(setup, kPlacementNoteVariable).empty())
    WriteErrorLine("tavplace: " + placedOne.Program + " unpacked nothing");

  PlacementNote note;
  note.Noted = true;
  note.Level = placedOne.Status < 0 ? 1 : placedOne.Status;
  note.Placed = placedOne.Files;
  note.ByFirst = !succeeded || doneStep == 0;
  note.Program = placedOne.Program;

  const std::string& fresh = placedOne.Fresh;
  int status = placedOne.Status;
  if (placedOne.Ended || TerminationSignal() != 0 || LastChildSignal() != 0) {
    // Only into free names: what stays behind is exactly what is left in
    // the fresh directory.
    MoveEntriesInto(fresh, target, true);
    if (!RemoveHostDirectory(fresh))
      WriteErrorLine("tavplace: the unarchiver was ended; what it wrote that would replace a file is in " + fresh);
    WriteNote(setup, note);
    return status < 0 ? 1 : status;
  }
  bool placed = MoveEntriesInto(fresh, target, chain.Keep);
  if (placed)
    RemoveTree(fresh);
  else
    WriteErrorLine("tavplace: what could not be put in place is in " + fresh);
  int result = status != 0 ? (status < 0 ? 1 : status) : (placed ? 0 : 1);
  note.Level = result;
  WriteNote(setup, note);
  return result;
}

}  // namespace tav
