// Changing the current directory (CurrentHostDirectory in file_io.h reads it).
#pragma once

#include <string_view>

namespace tav {

// path is resolved without regard to case; false with a DOS error.
bool ChangeHostDirectory(std::string_view path);

}  // namespace tav
