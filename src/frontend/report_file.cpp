#include <string>

#include "frontend/file_passes.h"
#include "run/run_options.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "text/string_utils.h"

namespace tav {

namespace {

// A label and a text of up to 255 characters, the text shown whole.
void WriteLabelled(std::string_view label, const Text& text) {
  std::string line(label);
  line += text.View();
  WriteTextLine(line);
}

}  // namespace

void ReportFile() {
  WriteLabelled("processing file : ", CurrentFilePath);
  WriteLabelled("DOS file size   : ", LongToText(CurrentFileSize, 0));
  const bool details = Options.SubversionsFlag == 1;
  WriteLabelled("file structure  : ", details && !SubversionInfo.Empty() ? SubversionInfo : TypeName);
  if (details && CurrentLayout.Executable) {
    // 32-bit signed, as the sizes of DOS files are.
    std::int32_t header = CurrentLayout.HeaderSize;
    std::int32_t end = CurrentLayout.ImageEnd;
    WriteTextLine("EXE part sizes  : header " + LongToText(header, 0) + " bytes, image " +
                  LongToText(static_cast<std::int32_t>(static_cast<std::uint32_t>(end) - static_cast<std::uint32_t>(header)), 0) +
                  " bytes, overlay " +
                  LongToText(static_cast<std::int32_t>(static_cast<std::uint32_t>(CurrentFileSize) - static_cast<std::uint32_t>(end)), 0) +
                  " bytes");
  }
  WriteTextLine();
}

}  // namespace tav
