#include "tools/placement.h"

#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/fresh_directory.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"
#include "tools/case_free_mask.h"

namespace tav {
namespace {

// A name of the fresh directory itself, never a path.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// The file that kKeptNamesVariable names in what the unarchiver gets.
std::string KeptNamesFile(const ChildSetup& setup) {
  if (!setup.OwnEnvironment) return GetEnvironmentValue(kKeptNamesVariable).value_or(std::string());
  const std::string prefix = std::string(kKeptNamesVariable) + "=";
  for (const std::string& entry : setup.Environment)
    if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
  return std::string();
}

void NoteKeptNames(const std::vector<std::string>& kept, const ChildSetup& setup) {
  std::string file = KeptNamesFile(setup);
  if (file.empty() || kept.empty()) return;
  HostFile out = OpenRedirectionFile(file, RedirectionMode::Append);
  if (out == kNoHostFile) return;
  std::string names;
  for (const std::string& name : kept) names += name + '\0';
  WriteHostFile(out, names.data(), static_cast<long>(names.size()));
  CloseHostFile(out);
}

}  // namespace

int RunPlacement(const std::vector<std::string>& words, const ChildSetup& setup) {
  std::size_t next = 1;
  bool keep = false;
  bool caseFree = false;
  bool flat = false;
  bool quietErrors = false;
  std::string output;
  for (; next < words.size(); ++next) {
    if (words[next] == "-k" && !keep)
      keep = true;
    else if (words[next] == "-i" && !caseFree)
      caseFree = true;
    else if (words[next] == "-f" && !flat)
      flat = true;
    else if (words[next] == "-q" && !quietErrors)
      quietErrors = true;
    else if (words[next] == "-o" && output.empty() && next + 1 < words.size() && IsPlainName(words[next + 1]))
      output = words[++next];
    else if (words[next].rfind("-o", 0) == 0 && output.empty() && IsPlainName(words[next].substr(2)))
      output = words[next].substr(2);  // "-oNAME", as 7z takes "-oDIR"
    else
      break;
  }
  if (words.size() <= next || words[next].rfind("-o", 0) == 0) {
    WriteErrorLine("usage: tavplace DIR [-k] [-i] [-f] [-q] [-o NAME] PROGRAM [ARGUMENTS...]");
    return 2;
  }
  const std::string& target = words[0];
  const std::string& program = words[next];
  FreshPlacement place;
  if (!place.Begin(target)) {
    WriteErrorLine("tavplace: cannot make a directory in " + target);
    return 1;
  }
  std::vector<std::string> arguments(words.begin() + static_cast<long>(next) + 1, words.end());
  if (caseFree) {
    bool masks = false;
    for (std::string& argument : arguments) {
      if (masks)
        argument = CaseFreePattern(argument);
      else
        masks = argument == "--";
    }
  }
  // A compressor's output is a file of the fresh directory like any other.
  ChildSetup child = setup;
  HostFile outputFile = kNoHostFile;
  if (!output.empty()) {
    outputFile = place.NewFile(output);
    if (outputFile == kNoHostFile) {
      WriteErrorLine("tavplace: cannot make " + output + " in " + place.FreshPath());
      place.Remove();
      return 1;
    }
    child.Output = outputFile;
  }
  // A probe (is a tar inside?) that may fail by design says nothing: its
  // exit code is the answer.
  HostFile null = kNoHostFile;
  if (quietErrors) {
    null = OpenHostFile("NUL", FileAccess::Write);
    if (null != kNoHostFile) child.ErrorOutput = null;
    if (null != kNoHostFile && outputFile == kNoHostFile) child.Output = null;
  }
  int status = -1;
  if (place.Enter()) {
    status = RunChildProgram(program, arguments, child);
    place.Leave();
  }
  if (outputFile != kNoHostFile) CloseHostFile(outputFile);
  if (null != kNoHostFile) CloseHostFile(null);
  if (status < 0) WriteErrorLine("tavplace: cannot run " + program);
  // An unarchiver that failed or was ended (a termination signal sent on to
  // it, the break key) may have left a file cut short or wrong: what it
  // wrote goes in only under names that are free, and no file of the
  // user's is replaced by it.
  const bool failed = status != 0 || TerminationSignal() != 0 || LastChildSignal() != 0;
  const PlaceMode mode = failed ? PlaceMode::FreeNamesOnly : keep ? PlaceMode::KeepExisting : PlaceMode::Replace;
  // A flat extraction places files only: the directories an unarchiver
  // makes for the archive's directory entries all the same stay behind.
  if (flat) place.RemoveEmptyDirectories();
  // Any error while moving or removing keeps what is left where it is.
  std::vector<std::string> kept;
  const bool placed = place.Place(mode, &kept);
  NoteKeptNames(kept, setup);
  const bool removed = placed && (failed ? place.RemoveIfEmpty() : place.Remove());
  if (!removed)
    WriteErrorLine("tavplace: " +
                   std::string(failed ? "what the failed run wrote under names already taken is"
                                          : "what could not be put in place is") +
                   " kept in " + place.FreshPath());
  if (status != 0) return status < 0 ? 1 : status;
  return removed ? 0 : 1;
}

}  // namespace tav
