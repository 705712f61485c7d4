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

// Moves by move (which takes the new name) under name or the first free
// numbered form of it; the name it went to, or "" when it could not be
// moved.
template <typename Move>
std::string MoveToFreeName(std::string_view name, Move move) {
  for (int n = 0; n < kNameTries; ++n) {
    std::string to = NumberedName(name, n);
    MoveResult r = move(to);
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
  auto place = std::make_unique<FreshPlacement>();
  if (!place->Begin(target)) return false;
  fresh.Target = target;
  fresh.Private = place->FreshPath();
  fresh.Place = std::move(place);
  return true;
}

void FinishFreshExtraction(FreshExtraction& fresh, std::string_view archiveName, bool failed) {
  FreshPlacement& place = *fresh.Place;
  std::vector<std::string> names;
  if (!place.ListFresh(names)) {
    fresh.Kept = true;
    return;
  }
  if (names.empty()) {
    place.RemoveIfEmpty();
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
    const std::string& lone = names[0];
    auto moveLone = [&](const std::string& to) { return place.MoveEntryOut(lone, to); };
    bool taken = false;
    std::string name;
    if (place.FreshEntryIsDirectory(lone)) {
      name = MoveToFreeName(lone, moveLone);
    } else {
      MoveResult moved = moveLone(lone);
      if (moved == MoveResult::Moved) name = lone;
      taken = moved == MoveResult::NameTaken;
    }
    if (!name.empty()) {
      fresh.Result = Joined(fresh.Target, name);
      place.RemoveIfEmpty();
      return;
    }
    if (!taken) {
      fresh.Kept = true;
      return;
    }
  }
  std::string name =
      MoveToFreeName(ArchiveBaseName(archiveName), [&](const std::string& to) { return place.MoveWhole(to); });
  if (!name.empty()) {
    fresh.Result = Joined(fresh.Target, name);
    return;
  }
  fresh.Kept = true;
}

std::string KeptLine(const FreshExtraction& fresh) {
  return std::string(FailurePrefix) + "unpacked files kept in " + fresh.Private;
}

}  // namespace tav
