// How a line of the list file shows in the window: a line feed inside it
// becomes a carriage return and a tab a blank; at most 255 characters of
// it are shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

std::string ShownListLine(std::string_view line);

// The file's text cut into lines at CR LF (or a CR alone); a line feed that
// follows no carriage return stays inside its line.
std::vector<std::string> ListFileLines(std::string_view text);

}  // namespace tav
