// The DOS device names NUL and CON on the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav {

enum class DosDevice { None, Null, Console };

// "NUL" or "CON" in any case, with or without a trailing ":", standing alone.
DosDevice DosDeviceOf(std::string_view name);

// Where NUL and CON lead on this host. Tests point them at nodes of their
// own, so that a fault cannot touch the devices every program shares.
struct HostDevicePaths {
  std::string Null;
  std::string Console;
};
HostDevicePaths& DevicePaths();

// The host path of a device name, or nothing for an ordinary name.
std::optional<std::string> HostDeviceFor(std::string_view name);

}  // namespace tav
