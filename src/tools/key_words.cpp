#include "tools/key_words.h"

#include "text/string_utils.h"

namespace tav {
namespace {

// The decimal codes that the words stand for, each introduced by "#" or
// "@", cut at 255 characters.
Text CodeTextOf(const std::vector<Text>& words, bool& stopFlag) {
  Text codeText;
  stopFlag = false;
  for (Text word : words) {
    if (word == "!") {
      stopFlag = true;
      return Text();
    }
    if (word.At(1) == '"') {
      if (word.Length() > 1 && word.At(word.Length()) == '"') word = DeleteText(word, word.Length(), 1);
      word = DeleteText(word, 1, 1);
      for (int i = 1; i <= word.Length(); ++i) codeText += "#" + LongToText(word.ByteAt(i), 0);
    } else if (word.At(1) == '#' || word.At(1) == '@') {
      codeText += word;
    } else {
      codeText += "#" + word;
    }
  }
  return codeText;
}

}  // namespace

KeyRequest DecodeKeyWords(const std::vector<Text>& words) {
  KeyRequest request;
  Text codeText = CodeTextOf(words, request.stopFlag);
  if (request.stopFlag) return request;
  // No words give an empty code text, which decodes to one key of code 0.
  request.keystrokes = CharCodesToText(TranslateChars(codeText, "@", "#"));
  return request;
}

}  // namespace tav
