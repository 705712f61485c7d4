/*
 * Copies each cell's character byte into rows and drops its attribute byte, after checking that
 * the image is complete.
 */
#include "platform/console_image.h"

namespace tav {

bool ConsoleImageRows(std::string_view image, int maxRows, std::vector<Text>& rows) {
  rows.clear();
  constexpr std::size_t kHeader = 4;
  if (image.size() < kHeader) return false;
  std::size_t height = static_cast<unsigned char>(image[0]);
  std::size_t width = static_cast<unsigned char>(image[1]);
  if (image.size() < kHeader + height * width * 2) return false;
  for (std::size_t r = 0; r < height && static_cast<int>(r) < maxRows; ++r) {
    Text row;
    // With 4 columns, row 1 column 2 is cell 6: its character is byte 4 + 6 * 2 = 16.
    for (std::size_t c = 0; c < width; ++c) row.Append(image[kHeader + (r * width + c) * 2]);
    rows.push_back(row);
  }
  return true;
}

}  // namespace tav
