/*
 * Turns the names NUL and CON into host paths. DosDeviceOf classifies the name, and HostDeviceFor
 * looks the result up in the one table DevicePaths keeps, so a changed entry counts from the next
 * call.
 */
#include "platform/device_names.h"

#include <strings.h>

namespace tav {

DosDevice DosDeviceOf(std::string_view name) {
  // Only one colon goes: "con:" matches, "CON::" does not.
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (name.size() != 3) return DosDevice::None;
  std::string n(name);
  if (strcasecmp(n.c_str(), "NUL") == 0) return DosDevice::Null;
  if (strcasecmp(n.c_str(), "CON") == 0) return DosDevice::Console;
  return DosDevice::None;
}

HostDevicePaths& DevicePaths() {
  static HostDevicePaths paths{"/dev/null", "/dev/tty"};
  return paths;
}

std::optional<std::string> HostDeviceFor(std::string_view name) {
  switch (DosDeviceOf(name)) {
    case DosDevice::Null: return DevicePaths().Null;
    case DosDevice::Console: return DevicePaths().Console;
    case DosDevice::None: break;
  }
  return std::nullopt;
}

}  // namespace tav
