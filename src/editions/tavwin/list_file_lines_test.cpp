/*
 * Checks where list file text is cut, and how a line is altered and shortened for display.
 */
#include "editions/tavwin/list_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

using Lines = std::vector<std::string>;

TEST(ListFileLines, LinesEndAtCarriageReturns) {
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"a\nb\r\n", {"a\nb"}},  // a lone line feed stays inside its line
      {"a\rb\r\n", {"a", "b"}},
      {"\r\n\r\nx\r\n", {"", "", "x"}},
      {"", {}},
  };
  // Two leading CR LF pairs give two empty lines, while the final pair only closes the last line.
  for (const Case& c : cases) EXPECT_EQ(ListFileLines(c.text), c.lines) << c.text;
}

TEST(ListFileLines, ShownWithTabsAsBlanksAndLineFeedsAsCarriageReturns) {
  EXPECT_EQ(ShownListLine("name\tsize"), "name size");
  EXPECT_EQ(ShownListLine("over\nwritten"), "over\rwritten");
  // The line is cut without a mark: 300 characters become 255.
  EXPECT_EQ(ShownListLine(std::string(300, 'x')), std::string(255, 'x'));
}

}  // namespace
}  // namespace tav
