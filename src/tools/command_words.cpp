#include "tools/command_words.h"

#include <optional>
#include <string_view>

#include "platform/child_process.h"
#include "platform/command_arguments.h"
#include "platform/environment.h"

namespace tav {
namespace {

constexpr std::string_view kCommandLineEntry = "CMDLINE=";

// Scripts run by tavcmd hand their programs arguments without quotes, but
// literal keys are written in quotes. The interpreter also gives each
// program its command line as written, in CMDLINE (as 4DOS does); it
// counts only when it is the line that gave these very arguments, so a
// CMDLINE inherited from further up is passed over.
std::optional<std::string> WrittenCommandTail(int argc, const char* const* argv) {
  if (argc < 1) return std::nullopt;
  std::vector<std::string> given(argv + 1, argv + argc);
  std::string_view program = argv[0];
  for (const std::string& entry : EnvironmentEntries()) {
    std::string_view line = entry;
    if (line.substr(0, kCommandLineEntry.size()) != kCommandLineEntry) continue;
    line.remove_prefix(kCommandLineEntry.size());
    if (line.substr(0, program.size()) != program) continue;
    std::string_view tail = line.substr(program.size());
    if (!tail.empty() && tail.front() != ' ' && tail.front() != '\t') continue;
    if (SplitArguments(tail) == given) return std::string(tail);
  }
  return std::nullopt;
}

void AppendWords(std::string_view text, std::vector<Text>& words) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 32) ++pos;
    std::size_t end = pos;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > 32) ++end;
    if (end > pos) words.push_back(Text(text.substr(pos, end - pos)));
    pos = end;
  }
}

}  // namespace

std::vector<Text> SplitCommandWords(int argc, const char* const* argv) {
  std::vector<Text> words;
  std::optional<std::string> tail = WrittenCommandLine();
  if (!tail) tail = WrittenCommandTail(argc, argv);
  if (tail) {
    AppendWords(*tail, words);
    return words;
  }
  for (int i = 1; i < argc; ++i) AppendWords(argv[i], words);
  return words;
}

std::vector<std::string> ArgumentWords(int argc, const char* const* argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') words.push_back(argv[i]);
  return words;
}

}  // namespace tav
