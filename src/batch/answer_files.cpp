#include "batch/answer_files.h"

#include <bitset>
#include <string>

#include "platform/file_io.h"
#include "process/program_runner.h"

namespace tav {

std::string AnswerBase;
std::string AnswerFileFailure;

namespace {
// The characters whose answer files this run made or reused: the sweep at
// the end deletes these, without trying every other name.
std::bitset<256> madeFiles;
}  // namespace

std::string AnswerFileName(std::uint8_t character) { return AnswerBase + "." + std::to_string(character); }

bool CreateAnswerFile(std::uint8_t character, std::int16_t count, std::uint8_t mode) {
  std::string name = AnswerFileName(character);
  if (count >= 0) {
    HostFile existing = OpenHostFile(name, FileAccess::Read);
    if (existing != kNoHostFile) {
      CloseHostFile(existing);
      madeFiles.set(character);
      return true;
    }
  }
  int lines = count < 0 ? -static_cast<int>(count) : count;
  std::string content;
  for (int i = 0; i < lines; ++i) {
    if (character != 0) content += static_cast<char>(character);
    if (mode != 1) content += "\r\n";
  }
  HostFile file = CreatePrivateHostFile(name);
  bool written = file != kNoHostFile;
  if (written) {
    madeFiles.set(character);
    written = WriteHostFile(file, content.data(), static_cast<long>(content.size())) ==
              static_cast<long>(content.size());
    written = CloseHostFile(file) && written;
  }
  if (!written) {
    // A cut file would answer fewer questions than asked, and be kept by
    // the next run's check that it exists.
    if (AnswerFileFailure.empty()) AnswerFileFailure = LastHostErrorText();
    DeleteHostFile(name);
  }
  return written;
}

bool CreateStandardAnswerFiles() {
  AnswerBase = TempDir + "TAV@TAV@";
  bool all = CreateAnswerFile('Y', 512, 0);
  all = CreateAnswerFile('N', 512, 0) && all;
  all = CreateAnswerFile('A', 1, 0) && all;
  all = CreateAnswerFile('S', 1, 0) && all;
  return CreateAnswerFile(0, 1, 0) && all;
}

void DeleteAnswerFiles() {
  if (AnswerBase.empty()) return;
  for (int c = 0; c <= 255; ++c) {
    if (!madeFiles.test(static_cast<std::size_t>(c))) continue;
    std::string name = AnswerFileName(static_cast<std::uint8_t>(c));
    HostFile file = OpenHostFile(name, FileAccess::ReadWrite);
    if (file == kNoHostFile) continue;  // missing or write-protected: left alone
    CloseHostFile(file);
    DeleteHostFile(name);
  }
  madeFiles.reset();
  AnswerBase.clear();
}

}  // namespace tav
