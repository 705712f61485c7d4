/*
 * Turns one template variable into script text: its arguments are taken out of the buffer, then
 * the options and archive in Script decide between an answer-file redirection, a quoted name piece
 * and an argument text.
 */
#include "batch/command_variables.h"

#include <cstdlib>

#include "batch/answer_files.h"
#include "batch/script_context.h"
#include "batch/script_quoting.h"
#include "store/variable_arguments.h"
#include "store/compiled_text.h"
#include "text/string_utils.h"

namespace tav {

Text CutNamePiece(const Text& t, std::int8_t start, std::int8_t count, std::uint8_t signMode) {
  int length = t.Length();
  // With bit 1 set the start counts from the end: -2 on ".ZIP" gives |-2 + 4| = 2, the Z.
  int index = (signMode & 1) ? std::abs(start + length) : start;
  int take = (signMode & 2) ? std::abs(count + length) : count;
  if (index < 1) index = 1;
  // An empty t returns here, since index is at least 1; substr clips a take that runs past the
  // end.
  if (index > length || take <= 0) return Text();
  return Text(t.View().substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(take)));
}

Text ExpandCommandVariable(int index, ByteBuffer& w, int p, bool& chosenStar) {
  if (index < 0 || index > 7) return Text();
  VariableArguments a = TakeVariableArguments(TemplateVariableLayouts[index], w, p);
  switch (index) {
    case kVarCHF: {
      auto code = static_cast<std::uint8_t>(a.Values[0].Number);
      // A failure is not lost here: it stays in AnswerFileFailure, which RunBatchAction checks
      // before it writes the script.
      CreateAnswerFile(code, static_cast<std::int16_t>(a.Values[1].Number), static_cast<std::uint8_t>(a.Values[2].Number));
      return " < " + ScriptQuoted(AnswerFileName(code));
    }
    case kVarFEX:
    case kVarFIL: {
      const Text& part = index == kVarFEX ? Script.ArchiveExt : Script.ArchiveName;
      return ScriptQuoted(CutNamePiece(part, static_cast<std::int8_t>(a.Values[0].Number),
                                       static_cast<std::int8_t>(a.Values[1].Number),
                                       static_cast<std::uint8_t>(a.Values[2].Number)));
    }
    // The password itself is not inserted; a keyword in the text stays for the script writer.
    case kVarPWD: return Script.Options.Password.empty() ? Text() : a.Values[0].Counted;
    case kVarOUT: return Script.Options.OutputPath.empty() ? Text() : a.Values[0].Counted;
    default: {  // @PFD, @OWR, @MSG: the first text when the flag is set
      const RunOptions& options = Script.Options;
      std::uint8_t flag = index == kVarPFD   ? options.UsePathsFlag
                          : index == kVarOWR ? options.ReplaceFlag
                                             : options.QuieterFlag;
      const Text& chosen = flag ? a.Values[0].Counted : a.Values[1].Counted;
      // A "*" in the text not chosen has no effect.
      if (chosen == "*") chosenStar = true;
      return chosen;
    }
  }
}

}  // namespace tav
