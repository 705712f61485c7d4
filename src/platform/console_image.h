// The Linux console's screen image as /dev/vcsaN gives it: a header of
// rows, columns, cursor column and cursor row (one byte each), then a
// character byte and an attribute byte per cell, row by row.
#pragma once

#include <string_view>
#include <vector>

#include "text/counted_string.h"

namespace tav {

// The character rows of image, at most maxRows of them; false, with no
// rows, when the image is shorter than its header says.
bool ConsoleImageRows(std::string_view image, int maxRows, std::vector<Text>& rows);

}  // namespace tav
