// The DOS device names NUL and CON on the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav {

enum class DosDevice { None, Null, Console };

// "NUL" or "CON" in any case, with or without a trailing ":", standing alone.
DosDevice DosDeviceOf(std::string_view name);

// The host path of a device name, or nothing for an ordinary name.
std::optional<std::string> HostDeviceFor(std::string_view name);

}  // namespace tav
