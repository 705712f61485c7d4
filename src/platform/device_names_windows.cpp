// NUL and CON are Windows' own device names.
#include "platform/device_names.h"

namespace tav {

std::optional<std::string> HostDeviceFor(std::string_view name) {
  switch (DosDeviceOf(name)) {
    case DosDevice::Null: return std::string("NUL");
    case DosDevice::Console: return std::string("CON");
    case DosDevice::None: break;
  }
  return std::nullopt;
}

}  // namespace tav
