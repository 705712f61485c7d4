// The internal commands: one table of names and the procedures that run
// them. A name is recognised when the command text begins with it (any case)
// followed by a blank, the end, or one of ". , ; = / + [ ] : \", so that
// "ECHO." and "CD.." work.
#pragma once

#include <string_view>

namespace tav {

// rest: the text right after the name, its terminator included.
using InternalCommandProcedure = void (*)(std::string_view rest);

struct InternalCommand {
  const char* name;
  InternalCommandProcedure run;
};

struct RecognisedCommand {
  const InternalCommand* command = nullptr;  // nullptr: not an internal command
  std::string_view rest;
};

// text without leading blanks.
RecognisedCommand RecognizeInternalCommand(std::string_view text);

// The procedures, one file each group.
void RunEcho(std::string_view rest);
void RunRem(std::string_view rest);
void RunGoto(std::string_view rest);
void RunIf(std::string_view rest);
void RunCall(std::string_view rest);
void RunFor(std::string_view rest);
void RunShift(std::string_view rest);
void RunSet(std::string_view rest);
void RunPath(std::string_view rest);
void RunCopy(std::string_view rest);
void RunDel(std::string_view rest);
void RunRen(std::string_view rest);
void RunMd(std::string_view rest);
void RunRd(std::string_view rest);
void RunCd(std::string_view rest);
void RunType(std::string_view rest);
void RunCls(std::string_view rest);
void RunPause(std::string_view rest);
void RunBreak(std::string_view rest);
void RunVer(std::string_view rest);
void RunExit(std::string_view rest);

}  // namespace tav
