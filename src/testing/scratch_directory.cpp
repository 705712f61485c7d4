/*
 * Gives a test a private directory and removes it again, even when the test left read-only entries
 * in it. The constructor tries random names until one is new, and the destructor opens up
 * permissions before it deletes. The free functions read, write and list files as plain byte
 * strings.
 */
#include "testing/scratch_directory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tavtest {

namespace fs = std::filesystem;

// A new directory under a name no other has, for the owner only.
ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path dir = base / ("tavtest-" + std::to_string(random()));
    std::error_code error;
    // create_directory returns false for a name that already exists, so a directory made by
    // another run is never taken over.
    if (fs::create_directory(dir, error)) {
      fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
      // made_ keeps the name for the destructor, since path is public and UnitScratch appends a
      // separator to it.
      path = made_ = dir.string();
      return;
    }
  }
  throw std::runtime_error("no scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Read-only members and directories must not keep the tree alive.
  for (auto it = fs::recursive_directory_iterator(made_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // Permissions are added before the iterator steps into a directory. Links are left out because
    // the change would reach their targets, possibly outside the tree.
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  std::filesystem::remove_all(made_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, the same as an empty file.
  s << f.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (auto it = fs::directory_iterator(path, ignored); it != fs::directory_iterator(); it.increment(ignored))
    names.push_back(it->path().filename().string());
  // Directory order is unspecified; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void MakeDirectories(const std::string& path) { std::filesystem::create_directories(path); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Stepping past the LF means a final one opens no extra line: "a\n\nb\n" gives "a", "" and
    // "b".
    start = end + 1;
  }
  return lines;
}

}  // namespace tavtest
