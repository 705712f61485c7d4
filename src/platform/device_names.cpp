// The host-independent part of the device names: recognising them and
// where they lead.
#include "platform/device_names.h"

namespace tav {
namespace {

// The caller must pass a name at least as long as upper, because only upper's length bounds the
// index; DosDeviceOf checks for three characters first.
bool SameLetters(std::string_view name, std::string_view upper) {
  for (std::size_t i = 0; i < upper.size(); ++i) {
    char c = name[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
  }
  return true;
}

}  // namespace

DosDevice DosDeviceOf(std::string_view name) {
  // Only one colon comes off: "nul:" becomes "nul" and matches, while "NUL::" keeps four
  // characters and is no device.
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (name.size() != 3) return DosDevice::None;
  if (SameLetters(name, "NUL")) return DosDevice::Null;
  if (SameLetters(name, "CON")) return DosDevice::Console;
  return DosDevice::None;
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
