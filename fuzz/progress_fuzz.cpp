// What an unarchiver writes, as the progress line follows it: the cursor's
// column is never below 0 nor past the characters written, and the output
// ends inside a line exactly when its last byte is no line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "driver/progress_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Two pieces, as output comes in reads of the pseudo-terminal.
  std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
  tav::OutputCursor cursor;
  tav::FollowCursor(cursor, text.substr(0, cut));
  tav::FollowCursor(cursor, text.substr(cut));
  if (cursor.Column < 0 || static_cast<std::size_t>(cursor.Column) > size) std::abort();
  if (size > 0 && cursor.MidLine != (text.back() != '\n')) std::abort();
  return 0;
}
