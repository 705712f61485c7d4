/*
 * Tries each name of a constant table as a prefix of the text and returns the entry's address with
 * a view of what follows the name, which stays valid only as long as the caller's text.
 */
#include "shell/command_table.h"

#include <strings.h>

namespace tav {
namespace {

constexpr InternalCommand kInternalCommands[] = {
    {"ECHO", RunEcho},   {"REM", RunRem},     {"GOTO", RunGoto},   {"IF", RunIf},
    {"CALL", RunCall},   {"FOR", RunFor},     {"SHIFT", RunShift}, {"SET", RunSet},
    {"PATH", RunPath},   {"COPY", RunCopy},   {"DEL", RunDel},     {"ERASE", RunDel},
    {"REN", RunRen},     {"RENAME", RunRen},  {"MD", RunMd},       {"MKDIR", RunMd},
    {"RD", RunRd},       {"RMDIR", RunRd},    {"CD", RunCd},       {"CHDIR", RunCd},
    {"TYPE", RunType},   {"CLS", RunCls},     {"PAUSE", RunPause}, {"BREAK", RunBreak},
    {"VER", RunVer},     {"EXIT", RunExit},
};

bool EndsName(char c) {
  static constexpr std::string_view kTerminators = " \t.,;=/+[]:\\";
  return kTerminators.find(c) != std::string_view::npos;
}

}  // namespace

RecognisedCommand RecognizeInternalCommand(std::string_view text) {
  for (const InternalCommand& command : kInternalCommands) {
    std::string_view name = command.name;
    if (text.size() < name.size() || strncasecmp(text.data(), name.data(), name.size()) != 0) continue;
    // The character after the name decides: "RENAME A B" begins with REN, but the next "A" ends no
    // name, so the search goes on to RENAME and table order does not matter.
    if (text.size() == name.size() || EndsName(text[name.size()]))
      return RecognisedCommand{&command, text.substr(name.size())};
  }
  return RecognisedCommand{};
}

}  // namespace tav
