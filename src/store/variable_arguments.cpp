/*
 * Decodes a variable's arguments by walking its layout table; p stays fixed because each take
 * removes its bytes from w, which brings the next field to p.
 */
#include "store/variable_arguments.h"

namespace tav {

VariableArguments TakeVariableArguments(const VariableLayout& layout, ByteBuffer& w, int p) {
  VariableArguments a;
  // A layout that fills all six slots needs no End to stop here; slots past an earlier End keep
  // their zero or empty defaults.
  for (int i = 0; i < 6 && layout.Fields[i] != ArgumentField::End; ++i) {
    ArgumentValue& v = a.Values[i];
    switch (layout.Fields[i]) {
      case ArgumentField::Byte:
      case ArgumentField::SignBits: v.Number = TakeByte(w, p); break;
      case ArgumentField::Word: v.Number = TakeWord(w, p); break;
      case ArgumentField::Long: v.Number = TakeLong(w, p); break;
      case ArgumentField::Single: v.Single = TakeSingle(w, p); break;
      case ArgumentField::Counted: v.Counted = TakeString(w, p); break;
      case ArgumentField::CasePairs: {
        // The pair count comes first: with 2, two constant and text pairs are taken, then the
        // final text; with 0, the final text alone.
        v.Number = TakeByte(w, p);
        a.Pairs.reserve(static_cast<std::size_t>(v.Number));
        for (int k = 0; k < v.Number; ++k) {
          CasePair pair;
          pair.Constant = TakeSingle(w, p);
          pair.Result = TakeString(w, p);
          a.Pairs.push_back(pair);
        }
        a.Final = TakeString(w, p);
        break;
      }
      case ArgumentField::End: break;
    }
  }
  return a;
}

}  // namespace tav
