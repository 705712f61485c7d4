#include "frontend/fresh_extraction.h"

#include <vector>

#include "frontend/command_line.h"
#include "platform/fresh_directory.h"
#include "platform/file_io.h"
#include "run/termination.h"

namespace tav {
namespace {

// More tries than any directory has names of one archive.
constexpr int kNameTries = 10000;

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Makes path and its missing parents.
bool MakeDirectoryPath(const std::string& path) {
  if (HostDirectoryExists(path)) return true;
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!HostDirectoryExists(part)) MakeHostDirectory(part);
  }
  MakeHostDirectory(path);
  return HostDirectoryExists(path);
}

// Moves from into the target under name or the first free numbered form of
// it; the path it went to, or "" when it could not be moved.
std::string MoveToFreeName(const std::string& from, const std::string& target, std::string_view name) {
  for (int n = 0; n < kNameTries; ++n) {
    std::string to = target + "/" + NumberedName(name, n);
    MoveResult r = MoveWithoutReplacing(from, to);
    if (r == MoveResult::Moved) return to;
    if (r == MoveResult::Failed) return std::string();
  }
  return std::string();
}

}  // namespace

std::string NumberedName(std::string_view name, int n) {
  std::string s(name);
  if (n > 0) s += "." + std::to_string(n);
  return s;
}

bool BeginFreshExtraction(const Text& outputPath, FreshExtraction& fresh) {
  fresh = FreshExtraction();
  std::string target = outputPath.Empty() ? std::string(".") : ResolveHostPath(outputPath.View());
  if (target.empty()) target = std::string(outputPath.View());
  // Absolute, as a script may change its directory before it unpacks.
  if (target[0] != '/') target = CurrentHostDirectory() + target;
  target = WithoutTrailingSeparators(target);
  // "./out" and "out/." name the same directory as "out".
  for (std::size_t at; (at = target.find("/./")) != std::string::npos;) target.erase(at, 2);
  if (target.size() > 2 && target.compare(target.size() - 2, 2, "/.") == 0) target.resize(target.size() - 2);
  if (!MakeDirectoryPath(target)) return false;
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
  if (names.size() == 1) {
    fresh.Result = MoveToFreeName(fresh.Private + "/" + names[0], fresh.Target, names[0]);
    if (!fresh.Result.empty()) {
      RemoveHostDirectory(fresh.Private);
      return;
    }
  } else {
    std::string base = StripExtension(std::string(archiveName));
    fresh.Result = MoveToFreeName(fresh.Private, fresh.Target, base);
    if (!fresh.Result.empty()) {
      GiveDirectoryUsualMode(fresh.Result);
      return;
    }
  }
  fresh.Kept = true;
}

std::string KeptLine(const FreshExtraction& fresh) {
  return std::string(kFailurePrefix) + "unpacked files kept in " + fresh.Private;
}

}  // namespace tav
