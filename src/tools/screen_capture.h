// The screen capture program's command line and the lines it keeps.
#pragma once

#include <string>
#include <vector>

#include "text/counted_string.h"

namespace tav {

inline constexpr char kDefaultCaptureFile[] = "MORCAPT.URE";

struct CaptureRequest {
  std::string captureFile;
  bool clearModeFlag = false;
};

// The first word names the file, even when it is "/X"; "/X" anywhere in the
// last word (a capital X only) selects ClearMode.
CaptureRequest ParseCaptureWords(const std::vector<std::string>& words);

// The lines of the capture file for the screen rows, top to bottom: each
// row without its trailing blanks, NULs and FFh characters; empty rows
// before the first text are left out, and each run of empty rows gives one
// empty line.
std::vector<Text> CaptureLines(const std::vector<Text>& rows);

}  // namespace tav
