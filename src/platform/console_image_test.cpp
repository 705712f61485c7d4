#include "platform/console_image.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// An image of 3 rows of 4 columns, cursor at column 1 row 2; each cell's
// attribute byte is 0x07, except where a test puts a character there.
std::string Image(const std::string& cells) {
  std::string image = {3, 4, 1, 2};
  for (char c : cells) {
    image += c;
    image += '\x07';
  }
  return image;
}

TEST(ConsoleImageRows, CharactersWithoutAttributes) {
  std::vector<Text> rows;
  ASSERT_TRUE(ConsoleImageRows(Image("ab  " "\x07\x07\x07\x07" "  \xFF" "z"), 255, rows));
  EXPECT_EQ(rows, (std::vector<Text>{"ab  ", "\x07\x07\x07\x07", "  \xFF" "z"}));
}

TEST(ConsoleImageRows, RowLimitAndShortImages) {
  std::vector<Text> rows;
  ASSERT_TRUE(ConsoleImageRows(Image("abcdefghijkl"), 2, rows));
  EXPECT_EQ(rows, (std::vector<Text>{"abcd", "efgh"}));
  for (std::string image : {std::string("\x03\x04"), Image("abcdefghijk")}) {
    EXPECT_FALSE(ConsoleImageRows(image, 255, rows));
    EXPECT_TRUE(rows.empty());
  }
}

}  // namespace
}  // namespace tav
