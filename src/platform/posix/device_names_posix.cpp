/*
 * Hands out one shared, changeable pair of device paths per process.
 */
#include "platform/device_names.h"

namespace tav {

HostDevicePaths& DevicePaths() {
  static HostDevicePaths paths{"/dev/null", "/dev/tty"};
  return paths;
}

}  // namespace tav
