// For unit tests only: a fresh directory in the host's directory for
// temporary files, removed with everything in it when the object goes, and
// small file helpers.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/host.h"

namespace tavtest {

struct UnitScratch {
  std::string path;  // ends with the separator
  UnitScratch() {
    namespace fs = std::filesystem;
    std::random_device random;
    fs::path base = fs::temp_directory_path();
    for (;;) {
      fs::path dir = base / ("tav-unit-" + std::to_string(random()));
      std::error_code error;
      if (fs::create_directory(dir, error)) {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
        path = dir.string() + tav::kPathSeparator;
        return;
      }
      if (error) throw fs::filesystem_error("scratch directory", dir, error);
    }
  }
  ~UnitScratch() {
    std::error_code ignored;
    // Give back write permission so that read-only test files go too.
    for (auto& e : std::filesystem::recursive_directory_iterator(path, ignored))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  UnitScratch(const UnitScratch&) = delete;
  UnitScratch& operator=(const UnitScratch&) = delete;
  std::string operator/(const std::string& name) const { return path + name; }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void MakeDirectories(const std::string& path) { std::filesystem::create_directories(path); }

inline bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

inline std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tavtest
