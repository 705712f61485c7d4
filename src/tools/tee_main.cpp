// The tee filter (installed as tavtee): copies the text lines of standard
// input to standard output and, when a file is named, to that file. Any
// input or output error ends it at once with one line giving the DOS error
// number, and that number as exit code.
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/standard_streams.h"
#include "tools/command_words.h"
#include "tools/run_error.h"
#include "tools/tee_filter.h"

int main(int argc, char** argv) {
  using namespace tav;
  ReportBrokenPipes();
  std::vector<std::string> words = ArgumentWords(argc, argv);
  HostFile copy = kNoHostFile;
  if (!words.empty()) {
    copy = CreateHostFile(words.front());
    if (copy == kNoHostFile) {
      // Creating a file fails with "not found" only when its directory is
      // missing, which DOS reports as path not found.
      int error = LastDosError();
      EndWithRunError(error == kDosFileNotFound ? kDosPathNotFound : error);
    }
  }
  int error = CopyTextLines(StandardHostFile(StandardStream::Input), StandardHostFile(StandardStream::Output), copy);
  if (error != kDosNoError) EndWithRunError(error);
  if (copy != kNoHostFile && !CloseHostFile(copy)) EndWithRunError(LastDosError());
  return 0;
}
