#include "platform/device_names.h"

namespace tav {

std::optional<std::string> HostDeviceFor(std::string_view name) {
  switch (DosDeviceOf(name)) {
    case DosDevice::Null: return std::string("/dev/null");
    case DosDevice::Console: return std::string("/dev/tty");
    case DosDevice::None: break;
  }
  return std::nullopt;
}

}  // namespace tav
