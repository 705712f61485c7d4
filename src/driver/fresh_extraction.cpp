#include "driver/fresh_extraction.h"

#include <vector>

#include "driver/command_line.h"
#include "platform/file_io.h"
#include "platform/fresh_directory.h"
#include "platform/host.h"
#include "run/termination.h"

namespace tav {
namespace {

// More tries than any directory has names of one archive.
constexpr int kNameTries = 10000;

// The target as one absolute path without "." parts and without a
// separator at its end (a root keeps its own).
std::string PlainTarget(std::string target) {
  if (!IsAbsoluteHostPath(target)) target = CurrentHostDirectory() + target;
  const std::string here = std::string(1, kPathSeparator) + "." + kPathSeparator;
  for (std::size_t at; (at = target.find(here)) != std::string::npos;) target.erase(at, 2);
  if (target.size() >= 2 && target.back() == '.' && IsPathSeparator(target[target.size() - 2])) target.pop_back();
  while (target.size() > 1 && IsPathSeparator(target.back()) &&
         IsAbsoluteHostPath(std::string_view(target).substr(0, target.size() - 1)))
    target.pop_back();
  return target;
}

std::string Joined(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!IsPathSeparator(path.back())) path += kPathSeparator;
  return path + std::string(name);
}

// Moves from into the target under name or the first free numbered form of
// it; the path it went to, or "" when it could not be moved.
std::string MoveToFreeName(const std::string& from, const std::string& target, std::string_view name) {
  for (int n = 0; n < kNameTries; ++n) {
    std::string to = Joined(target, NumberedName(name, n));
    MoveResult r = MoveWithoutReplacing(from, to);
    if (r == MoveResult::Moved) return to;
    if (r == MoveResult::Failed) return std::string();
  }
  return std::string();
}

// The archive's name without its extension, a compressed tar's taken off
// whole: "bomb.tar.gz" and "bomb.tgz" give "bomb", as the peers name it.
std::string ArchiveBaseName(std::string_view archiveName) {
  static constexpr std::string_view kTarExtensions[] = {".tgz", ".taz", ".tbz", ".tbz2", ".txz", ".tlz", ".tzst"};
  std::string name(archiveName);
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  std::size_t dot = lower.rfind('.');
  // ".tar." and one more extension: "x.tar.gz", "x.tar.zst", "x.TAR.XZ".
  if (dot != std::string::npos && dot > 4 && lower.compare(dot - 4, 4, ".tar") == 0) return name.substr(0, dot - 4);
  for (std::string_view extension : kTarExtensions)
    if (lower.size() > extension.size() && lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0)
      return name.substr(0, name.size() - extension.size());
  return StripExtension(name);
}

}  // namespace

std::string NumberedName(std::string_view name, int n) {
  std::string s(name);
  if (n > 0) {
    s += '.';
    s += std::to_string(n);
  }
  return s;
}

bool BeginFreshExtraction(const Text& outputPath, FreshExtraction& fresh) {
  fresh = FreshExtraction();
  std::string target = outputPath.Empty() ? std::string(".") : ResolveHostPath(outputPath.View());
  if (target.empty()) target = std::string(outputPath.View());
  // Absolute, as a script may change its directory before it unpacks.
  target = PlainTarget(target);
  if (!MakeHostDirectoryPath(target)) return false;
  fresh.Target = target;
  fresh.Private = MakeFreshDirectory(target);
  return !fresh.Private.empty();
}

void FinishFreshExtraction(FreshExtraction& fresh, std::string_view archiveName, bool failed) {
  std::vector<std::string> names;
  if (!ListEntryNames(fresh.Private, names)) {
    fresh.Kept = true;
    return;
  }
  if (names.empty()) {
    RemoveHostDirectory(fresh.Private);
    return;
  }
  if (failed) {
    fresh.Kept = true;
    return;
  }
  // A lone directory keeps its name, numbered when it is taken. A lone file
  // keeps its name where that is free; where it is taken, the file goes
  // into a directory named after the archive instead (200 archives that
  // each hold "a.txt" stay apart), as several entries do.
  if (names.size() == 1) {
    const std::string lone = Joined(fresh.Private, names[0]);
    bool taken = false;
    if (HostDirectoryExists(lone)) {
      fresh.Result = MoveToFreeName(lone, fresh.Target, names[0]);
    } else {
      const std::string to = Joined(fresh.Target, names[0]);
      MoveResult moved = MoveWithoutReplacing(lone, to);
      if (moved == MoveResult::Moved) fresh.Result = to;
      taken = moved == MoveResult::NameTaken;
    }
    if (!fresh.Result.empty()) {
      RemoveHostDirectory(fresh.Private);
      return;
    }
    if (!taken) {
      fresh.Kept = true;
      return;
    }
  }
  fresh.Result = MoveToFreeName(fresh.Private, fresh.Target, ArchiveBaseName(archiveName));
  if (!fresh.Result.empty()) {
    GiveDirectoryUsualMode(fresh.Result);
    return;
  }
  fresh.Kept = true;
}

std::string KeptLine(const FreshExtraction& fresh) {
  return std::string(FailurePrefix) + "unpacked files kept in " + fresh.Private;
}

}  // namespace tav
