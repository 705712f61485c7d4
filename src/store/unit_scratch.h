// For the unit tests of the store and the compiler: a fresh directory that
// is removed with its contents, and whole-file reads and writes.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace tav::testing {

struct UnitScratch {
  std::string path;  // ends with '/'
  UnitScratch() {
    char pattern[] = "/tmp/tav-unit-XXXXXX";
    path = std::string(mkdtemp(pattern)) + "/";
  }
  ~UnitScratch() { Remove(path); }
  UnitScratch(const UnitScratch&) = delete;
  UnitScratch& operator=(const UnitScratch&) = delete;
  std::string File(const std::string& name) const { return path + name; }

  static void Remove(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string full = dir + "/" + name;
        struct stat st;
        if (lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Remove(full);
        else unlink(full.c_str());
      }
      closedir(d);
    }
    rmdir(dir.c_str());
  }
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs in dir and goes back to the old current directory at the end.
struct InDirectory {
  std::string old;
  explicit InDirectory(const std::string& dir) {
    char buffer[4096];
    old = getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (chdir(dir.c_str()) != 0) std::perror("chdir");
  }
  ~InDirectory() {
    if (chdir(old.c_str()) != 0) std::perror("chdir");
  }
};

}  // namespace tav::testing
