#include <string>

#include "driver/file_passes.h"
#include "driver/standard_input_archive.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "driver/console_text.h"
#include "text/string_utils.h"

namespace tav {

namespace {

// A label and a text, the text shown whole: as it stands, or (outside
// text) as the console shows it. Three lines a file: the line is built in
// one buffer kept for the run.
std::string& LabelledLine(std::string_view label) {
  static std::string line;
  line.assign(label);
  return line;
}
void WriteLabelled(std::string_view label, std::string_view text) {
  std::string& line = LabelledLine(label);
  line += text;
  WriteTextLine(line);
}
void WriteLabelledShown(std::string_view label, std::string_view text) {
  std::string& line = LabelledLine(label);
  AppendConsoleText(line, text);
  WriteTextLine(line);
}

}  // namespace

void ReportFile(const Identification& file, const RunOptions& options) {
  // The name and what was read from the file are shown with "?" for
  // control characters: an archive must not drive the user's terminal.
  WriteLabelledShown("processing file : ", ShownArchivePath(file.CurrentFilePath));
  WriteLabelled("DOS file size   : ", std::to_string(file.CurrentFileSize));
  const bool details = options.SubversionsFlag == 1;
  WriteLabelledShown("file structure  : ",
                     (details && !file.SubversionInfo.Empty() ? file.SubversionInfo : file.TypeName).View());
  if (details && file.CurrentLayout.Executable) {
    // Header and image are 32-bit signed, as in the DOS header; the overlay
    // is the rest of the real file, which may pass 2 GiB.
    std::int32_t header = file.CurrentLayout.HeaderSize;
    std::int32_t end = file.CurrentLayout.ImageEnd;
    WriteTextLine("EXE part sizes  : header " + LongToText(header, 0) + " bytes, image " +
                  LongToText(static_cast<std::int32_t>(static_cast<std::uint32_t>(end) - static_cast<std::uint32_t>(header)), 0) +
                  " bytes, overlay " + std::to_string(file.CurrentFileSize - end) + " bytes");
  }
  WriteTextLine();
}

}  // namespace tav
