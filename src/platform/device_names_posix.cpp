#include "platform/device_names.h"

namespace tav {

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
