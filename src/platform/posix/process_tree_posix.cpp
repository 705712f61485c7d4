// The processes below a child, and what they read, from /proc (Linux).
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/child_watch.h"

namespace tav {
namespace {

// The parent of every process: the fourth field of /proc/PID/stat, after
// the name in parentheses, which may hold blanks and parentheses itself.
std::multimap<int, int> ChildrenByParent() {
  std::multimap<int, int> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    // Only a name that is a number throughout is a process: "self" stops strtol at its first
    // character and is skipped.
    if (end == e->d_name || *end != '\0') continue;
    std::string path = std::string("/proc/") + e->d_name + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    // The process may have ended since readdir named it.
    if (f == nullptr) continue;
    char buffer[512];
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // The last closing parenthesis ends the name: "7 (a) b) S 3" leaves " S 3", so the parent is
    // 3.
    char* close = std::strrchr(buffer, ')');
    if (close == nullptr) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(close + 1, " %c %d", &state, &parent) == 2) children.emplace(parent, static_cast<int>(pid));
  }
  closedir(proc);
  return children;
}

// The "pos:" line of /proc/PID/fdinfo/FD.
std::int64_t PositionOf(int pid, const char* fd) {
  std::string path = "/proc/" + std::to_string(pid) + "/fdinfo/" + fd;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return -1;
  long long position = -1;
  if (std::fscanf(f, "pos: %lld", &position) != 1) position = -1;
  std::fclose(f);
  return position;
}

// The result -1 stands both for no descriptor on the file and for a descriptor list that cannot be
// read, as when the process has ended.
std::int64_t PositionIn(int pid, std::uint64_t device, std::uint64_t inode) {
  std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR* fds = opendir(dir.c_str());
  if (fds == nullptr) return -1;
  std::int64_t highest = -1;
  while (dirent* e = readdir(fds)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    // stat follows the descriptor's link to the open file itself.
    if (stat((dir + "/" + e->d_name).c_str(), &st) != 0) continue;
    if (static_cast<std::uint64_t>(st.st_dev) != device || static_cast<std::uint64_t>(st.st_ino) != inode) continue;
    std::int64_t position = PositionOf(pid, e->d_name);
    // A process may hold the file open more than once: positions 100 and 400 give 400.
    if (position > highest) highest = position;
  }
  closedir(fds);
  return highest;
}

}  // namespace

// Walks down from process with a stack, over one snapshot of the parents; process itself is left
// out. If 10 started 11 and 12, and 11 started 13, the result is 11, 12, 13. A process whose
// parent has ended is given a new parent and may no longer be found here.
std::vector<int> ProcessesBelow(int process) {
  std::multimap<int, int> children = ChildrenByParent();
  std::vector<int> below;
  std::vector<int> parents{process};
  while (!parents.empty()) {
    int parent = parents.back();
    parents.pop_back();
    auto [first, last] = children.equal_range(parent);
    for (auto it = first; it != last; ++it) {
      below.push_back(it->second);
      parents.push_back(it->second);
    }
  }
  return below;
}

bool HostTellsReadPositions() {
  struct stat st;
  return stat("/proc/self/fdinfo", &st) == 0;
}

bool FileIdentityOf(std::string_view path, std::uint64_t& device, std::uint64_t& inode) {
  struct stat st;
  // stat follows links, as it does in PositionIn, so the numbers of both can be compared; on
  // failure device and inode keep their old values.
  if (stat(std::string(path).c_str(), &st) != 0) return false;
  device = static_cast<std::uint64_t>(st.st_dev);
  inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

std::int64_t ReadPositionBelow(int process, std::uint64_t device, std::uint64_t inode) {
  // ProcessesBelow leaves process out, so it is asked on its own first.
  std::int64_t highest = PositionIn(process, device, inode);
  for (int pid : ProcessesBelow(process)) {
    std::int64_t position = PositionIn(pid, device, inode);
    if (position > highest) highest = position;
  }
  return highest;
}

}  // namespace tav
