// An exclusive lock on a directory, held while the object lives. Runs that
// give archives of one directory temporary names take turns with it: the
// names are unique within one run only.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace tav {

class DirectoryLock {
 public:
  // Waits until no other run holds the lock on directory. A directory that
  // cannot be opened is not locked (Held is false), and the caller goes on
  // as before.
  explicit DirectoryLock(std::string_view directory);
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();
  bool Held() const { return handle_ != kNoHostHandle; }

 private:
  HostHandle handle_ = kNoHostHandle;
};

}  // namespace tav
