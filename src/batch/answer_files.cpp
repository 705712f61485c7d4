#include "batch/answer_files.h"

#include <bitset>
#include <string>

#include "platform/file_io.h"
#include "process/program_runner.h"
#include "text/string_utils.h"

namespace tav {

Text AnswerBase;

namespace {
// The characters whose answer files this run made or reused: the sweep at
// the end deletes these, without trying every other name.
std::bitset<256> madeFiles;
}  // namespace

Text AnswerFileName(std::uint8_t character) { return AnswerBase + "." + LongToText(character, 0); }

void CreateAnswerFile(std::uint8_t character, std::int16_t count, std::uint8_t mode) {
  Text name = AnswerFileName(character);
  if (count >= 0) {
    HostFile existing = OpenHostFile(name.View(), FileAccess::Read);
    if (existing != kNoHostFile) {
      CloseHostFile(existing);
      madeFiles.set(character);
      return;
    }
  }
  int lines = count < 0 ? -static_cast<int>(count) : count;
  std::string content;
  for (int i = 0; i < lines; ++i) {
    if (character != 0) content += static_cast<char>(character);
    if (mode != 1) content += "\r\n";
  }
  HostFile file = CreatePrivateHostFile(name.View());
  if (file == kNoHostFile) return;  // the script's redirection then finds no file
  madeFiles.set(character);
  WriteHostFile(file, content.data(), static_cast<long>(content.size()));
  CloseHostFile(file);
}

void CreateStandardAnswerFiles() {
  AnswerBase = TempDir + "TAV@TAV@";
  CreateAnswerFile('Y', 512, 0);
  CreateAnswerFile('N', 512, 0);
  CreateAnswerFile('A', 1, 0);
  CreateAnswerFile('S', 1, 0);
  CreateAnswerFile(0, 1, 0);
}

void DeleteAnswerFiles() {
  if (AnswerBase.Empty()) return;
  for (int c = 0; c <= 255; ++c) {
    if (!madeFiles.test(static_cast<std::size_t>(c))) continue;
    Text name = AnswerFileName(static_cast<std::uint8_t>(c));
    HostFile file = OpenHostFile(name.View(), FileAccess::ReadWrite);
    if (file == kNoHostFile) continue;  // missing or write-protected: left alone
    CloseHostFile(file);
    DeleteHostFile(name.View());
  }
  madeFiles.reset();
  AnswerBase = Text();
}

}  // namespace tav
