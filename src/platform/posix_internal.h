// Shared by the POSIX files of the platform layer only.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// The DOS attribute byte of an entry named name with status st.
std::uint8_t DosAttributesOf(std::string_view name, const struct stat& st);

// The run's private directory (ends with "/"), empty while there is none:
// every file created inside it gets mode 0600.
std::string& PrivateDirectoryPrefix();

}  // namespace tav
