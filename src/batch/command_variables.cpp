#include "batch/command_variables.h"

#include <cstdlib>

#include "batch/answer_files.h"
#include "batch/script_context.h"
#include "batch/script_quoting.h"
#include "driver/run_options.h"
#include "store/compiled_text.h"
#include "text/string_utils.h"

namespace tav {

Text CutNamePiece(const Text& t, std::int8_t start, std::int8_t count, std::uint8_t signMode) {
  int length = t.Length();
  int index = (signMode & 1) ? std::abs(start + length) : start;
  int take = (signMode & 2) ? std::abs(count + length) : count;
  if (index < 1) index = 1;
  if (index > length || take <= 0) return Text();
  return Text(t.View().substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(take)));
}

Text ExpandCommandVariable(int index, ByteBuffer& w, int p, bool& chosenStar) {
  switch (index) {
    case kVarCHF: {
      std::uint8_t code = TakeByte(w, p);
      std::int16_t lines = TakeWord(w, p);
      std::uint8_t mode = TakeByte(w, p);
      CreateAnswerFile(code, lines, mode);
      return " < " + ScriptQuoted(Text(AnswerBase) + "." + LongToText(code, 0));
    }
    case kVarFEX:
    case kVarFIL: {
      auto start = static_cast<std::int8_t>(TakeByte(w, p));
      auto count = static_cast<std::int8_t>(TakeByte(w, p));
      std::uint8_t signMode = TakeByte(w, p);
      const Text& part = index == kVarFEX ? Script.ArchiveExt : Script.ArchiveName;
      return ScriptQuoted(CutNamePiece(part, start, count, signMode));
    }
    case kVarPWD: {
      Text text = TakeString(w, p);
      return Options.Password.Empty() ? Text() : text;
    }
    case kVarOUT: {
      Text text = TakeString(w, p);
      return Options.OutputPath.Empty() ? Text() : text;
    }
    case kVarPFD:
    case kVarOWR:
    case kVarMSG: {
      Text whenSet = TakeString(w, p);
      Text whenClear = TakeString(w, p);
      std::uint8_t flag = index == kVarPFD   ? Options.UsePathsFlag
                          : index == kVarOWR ? Options.ReplaceFlag
                                             : Options.QuieterFlag;
      Text chosen = flag ? whenSet : whenClear;
      if (chosen == "*") chosenStar = true;
      return chosen;
    }
    default: return Text();
  }
}

}  // namespace tav
