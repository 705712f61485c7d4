// NUL and CON are Windows' own device names.
#include "platform/device_names.h"

namespace tav {

HostDevicePaths& DevicePaths() {
  static HostDevicePaths paths{"NUL", "CON"};
  return paths;
}

}  // namespace tav
