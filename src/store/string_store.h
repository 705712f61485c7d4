// StringStore: a numbered list of texts in one file, string 0 being the
// signature header. Stores are built in memory and saved in one go (the
// compiler), or loaded in one go and then only looked up (every run).
// Open stores are handles 1..4 into StringStoreTable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_io.h"
#include "platform/swap_arena.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr int kStringStoreSlots = 4;
// A created store holds at most this many strings, the header included.
inline constexpr int kStringStoreRoom = 16000;
inline constexpr std::string_view kStringStoreSignature = "(MSG 1.60)";

struct StringStoreSlot {
  bool OpenFlag = false;
  HostFile File = kNoHostFile;  // only while a created store is unsaved
  std::int16_t Count = 0;       // N, the header included
  bool Created = false;
  std::vector<Text, ArenaAllocator<Text>> Strings;  // a created store's strings
  // A loaded store keeps its strings as the file has them, each a length
  // byte and its text (unscrambled), back to back; Offsets[i] is where
  // string i starts. Texts of their own size, not of the longest.
  std::vector<std::uint8_t, ArenaAllocator<std::uint8_t>> Bytes;
  std::vector<std::uint32_t, ArenaAllocator<std::uint32_t>> Offsets;
  // Strings 1..N-1 by text, each text with its first index, in a created
  // store: unique adds stay fast in stores of thousands of strings.
  std::unordered_map<std::string, std::int16_t> FirstIndex;
};

// Slot k - 1 is handle k.
extern StringStoreSlot StringStoreTable[kStringStoreSlots];

// Creates (or empties) the file, used as named, and adds the header:
// three backspaces, the signature, the title and 0x1A. Handle or -1.
int CreateStringStore(const Text& name, const Text& title);
// The index of text. With unique, the first equal string among 1..N-1 is
// returned when there is one. -1 for a bad handle, and when a created store
// already holds kStringStoreRoom strings and the text is not found there:
// the store is left as it was.
std::int16_t AddString(int handle, const Text& text, bool unique);
// Writes the file (string 0 plain, length bytes plain, text bytes scrambled
// with the key running from string 1 on), frees the store, handle := -1.
void SaveStringStore(int& handle, std::uint8_t key, std::uint8_t step);
// Reads a whole store and closes its file; a name without "." gets ".MSG".
// -1 when no slot is free, the file cannot be opened or its string 0 lacks
// "(MSG".
int OpenStringStore(const Text& name, std::uint8_t key, std::uint8_t step);
// String number index; " * MSG <index> ERROR *" for an index outside
// 0..N-1; the empty text for a handle outside 1..4 or a free slot.
Text GetString(int handle, std::int16_t index);
// String index itself, without a copy, for reading it at once; nothing
// where GetString would give its error text or the empty text. Valid until
// the store changes.
std::optional<std::string_view> StoredString(int handle, std::int16_t index);
// For lookups in a loop: the open slot of handle, null for a bad handle or
// a free slot.
const StringStoreSlot* OpenStringStoreSlot(int handle);
// String index of an open slot, 0 <= index < slot.Count; valid until the
// store changes.
inline std::string_view SlotString(const StringStoreSlot& slot, std::int16_t index) {
  auto i = static_cast<std::size_t>(index);
  if (slot.Created) return slot.Strings[i].View();
  const std::uint8_t* at = slot.Bytes.data() + slot.Offsets[i];
  return std::string_view(reinterpret_cast<const char*>(at + 1), at[0]);
}
// Frees a loaded store, handle := -1; ignored for a bad handle or free slot.
void FreeStringStore(int& handle);

}  // namespace tav
