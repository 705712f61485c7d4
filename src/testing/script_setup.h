// For tests and fuzz harnesses: a script writer's context and setup as a
// run fills them, for one archive and one program name, with fixed names
// for the run's own files.
#pragma once

#include <string>

#include "batch/script_text.h"

namespace tavtest {

inline void SetUpScript(tav::ScriptContext& context, tav::ScriptSetup& setup, const std::string& archive,
                        const std::string& program) {
  tav::SetArchivePath(context, archive);
  context.ScriptBase = "/tmp/t/QX$0000B";
  context.WorkPath = context.ArchivePath;
  context.MainProgram = program;
  context.AltProgram = program;
  context.OutArg = ".";
  setup.FileMasks = "*.*";
  setup.TempDir = "/tmp/t/";
  setup.AnswerBase = "/tmp/t/TAV@TAV@";
  setup.NameStamp = "00000001";
  setup.EndLabel = "@1";
  setup.ProgramName = tav::Text(program);
  setup.AltProgramName = tav::Text(program);
}

}  // namespace tavtest
