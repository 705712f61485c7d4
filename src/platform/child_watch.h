// Looking at a child a few times a second while it runs: the guard of a
// nested extraction and the progress line. The processes below the child
// (the unarchiver below the interpreter) are the host's to find.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace tav {

struct ChildWatch {
  // Called about every IntervalMilliseconds while the child runs; true
  // stops the child and every process below it.
  bool (*Look)(void* context, HostHandle child) = nullptr;
  void* Context = nullptr;
  int IntervalMilliseconds = 250;
  // When set, what the child writes to the terminal that standard error
  // is (its standard output too when that is the same terminal) reaches
  // it through a pseudo-terminal of its own, and from there this function,
  // which shows it: the child still writes to a terminal, and whoever draws
  // on that terminal meanwhile knows where the child's lines go. POSIX.
  void (*Relay)(void* context, std::string_view bytes) = nullptr;
};

// While a watch is set, waiting for a child looks at it as told; null for
// none. The copy of the program that runs a built-in interpreter starts
// without one.
void SetChildWatch(const ChildWatch* watch);
const ChildWatch* CurrentChildWatch();

// The processes below process (its children, theirs, ...), where the host
// can tell (Linux: /proc); none elsewhere.
std::vector<int> ProcessesBelow(int process);

// The highest read position among the descriptors that process and the
// processes below it hold on the file with that device and inode
// (/proc/PID/fdinfo on Linux); -1 when none holds it or the host cannot
// tell.
std::int64_t ReadPositionBelow(int process, std::uint64_t device, std::uint64_t inode);
// Whether the host tells the read positions of other processes at all.
bool HostTellsReadPositions();

// The device and inode of the file at path (followed through links);
// false when it cannot be looked at.
bool FileIdentityOf(std::string_view path, std::uint64_t& device, std::uint64_t& inode);

}  // namespace tav
