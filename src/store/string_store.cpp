#include "store/string_store.h"

#include <algorithm>
#include <vector>

#include "store/byte_scrambler.h"
#include "store/configuration_records.h"
#include "text/string_utils.h"

namespace tav {

StringStoreSlot StringStoreTable[kStringStoreSlots];

namespace {

StringStoreSlot* OpenSlot(int handle) {
  if (handle < 1 || handle > kStringStoreSlots) return nullptr;
  StringStoreSlot& slot = StringStoreTable[handle - 1];
  return slot.OpenFlag ? &slot : nullptr;
}

int FreeSlotHandle() {
  for (int h = 1; h <= kStringStoreSlots; ++h)
    if (!StringStoreTable[h - 1].OpenFlag) return h;
  return -1;
}

}  // namespace

int CreateStringStore(const Text& name, const Text& title) {
  int handle = FreeSlotHandle();
  if (handle < 0) return -1;
  StringStoreSlot& slot = StringStoreTable[handle - 1];
  slot = StringStoreSlot();
  slot.File = CreateHostFile(name.View());
  slot.OpenFlag = true;
  slot.Created = true;
  // The whole room at once: grown step by step, the strings would leave
  // every smaller copy behind as a hole in the arena, which a program that
  // compiles again and again never gets back. Pages not written take no
  // memory.
  slot.Strings.reserve(kStringStoreRoom);
  Text header = "\x08\x08\x08";
  header += kStringStoreSignature;
  header += title;
  header += '\x1A';
  slot.Strings.push_back(header);
  slot.Count = 1;
  return handle;
}

std::int16_t AddString(int handle, const Text& text, bool unique) {
  StringStoreSlot* slot = OpenSlot(handle);
  if (!slot) return -1;
  if (unique && slot->Created) {
    auto found = slot->FirstIndex.find(text.Str());
    if (found != slot->FirstIndex.end()) return found->second;
  } else if (unique) {
    // A loaded store has no index: a run only looks strings up by number.
    for (std::int16_t i = 1; i < slot->Count; ++i)
      if (SlotString(*slot, i) == text.View()) return i;
  }
  if (slot->Created && slot->Count >= kStringStoreRoom) return -1;
  if (slot->Count == INT16_MAX) return -1;
  if (slot->Created) {
    slot->Strings.push_back(text);
    slot->FirstIndex.emplace(text.Str(), slot->Count);
  } else {
    slot->Offsets.push_back(static_cast<std::uint32_t>(slot->Bytes.size()));
    slot->Bytes.push_back(static_cast<std::uint8_t>(text.Length()));
    slot->Bytes.insert(slot->Bytes.end(), text.View().begin(), text.View().end());
  }
  return slot->Count++;
}

void SaveStringStore(int& handle, std::uint8_t key, std::uint8_t step) {
  StringStoreSlot* slot = OpenSlot(handle);
  if (!slot || !slot->Created) return;
  std::uint8_t count[2];
  little_endian::PutWord(count, slot->Count);
  std::string bytes(reinterpret_cast<char*>(count), 2);
  SetKey(key, step);
  for (int i = 0; i < slot->Count; ++i) {
    Text s = slot->Strings[static_cast<std::size_t>(i)];
    if (i > 0) Scramble(s.Data(), static_cast<std::uint16_t>(s.Length()));
    bytes += static_cast<char>(s.Length());
    bytes += s.View();
  }
  if (slot->File != kNoHostFile) {
    WriteHostFile(slot->File, bytes.data(), static_cast<long>(bytes.size()));
    CloseHostFile(slot->File);
  }
  *slot = StringStoreSlot();
  handle = -1;
}

int OpenStringStore(const Text& name, std::uint8_t key, std::uint8_t step) {
  int handle = FreeSlotHandle();
  if (handle < 0) return -1;
  Text fileName = name.View().find('.') == std::string_view::npos ? name + ".MSG" : name;
  HostFile file = OpenHostFile(fileName.View(), FileAccess::Read);
  if (file == kNoHostFile) return -1;

  // The whole file in one read (no more than the most strings a store can
  // count, of the longest length, take); the strings stay where they are
  // in it.
  constexpr std::int64_t kMostBytes = 2 + 32768 * 256;
  // Worked out on the heap first: the arena takes the store afterwards in
  // two blocks of their final size, which its release gives back whole.
  std::vector<std::uint8_t> content;
  std::vector<std::uint32_t> offsets;
  content.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(HostFileSize(file), 0, kMostBytes)));
  long got = content.empty() ? 0 : ReadHostFile(file, content.data(), static_cast<long>(content.size()));
  content.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  CloseHostFile(file);
  // Bytes a short file does not have read as zeros: a truncated store
  // yields empty or cut strings, never a failure here.
  auto reach = [&content](std::size_t end) {
    if (content.size() < end) content.resize(end, 0);
  };
  reach(3);
  std::int16_t n = little_endian::SignedWord(content.data());
  std::size_t at = 2;
  auto nextString = [&]() {
    reach(at + 1);
    std::size_t start = at;
    at += 1 + content[start];
    reach(at);
    return start;
  };
  std::size_t header = nextString();
  std::string_view title(reinterpret_cast<const char*>(content.data()) + header + 1, content[header]);
  if (title.find("(MSG") == std::string_view::npos) return -1;
  offsets.push_back(static_cast<std::uint32_t>(header));
  // A count below 1 would leave not even the header.
  if (n < 1) n = 1;
  offsets.reserve(static_cast<std::size_t>(n));
  SetKey(key, step);
  for (int i = 1; i < n; ++i) {
    std::size_t start = nextString();
    Unscramble(content.data() + start + 1, content[start]);
    offsets.push_back(static_cast<std::uint32_t>(start));
  }
  // The offsets first, then the bytes: released in the order the slot's
  // members go, each is then the arena's topmost block.
  StringStoreSlot loaded;
  loaded.Offsets = decltype(loaded.Offsets)(offsets.begin(), offsets.end());
  loaded.Bytes = decltype(loaded.Bytes)(content.begin(), content.end());
  loaded.OpenFlag = true;
  loaded.Count = n;
  StringStoreTable[handle - 1] = std::move(loaded);
  return handle;
}

const StringStoreSlot* OpenStringStoreSlot(int handle) { return OpenSlot(handle); }

std::optional<std::string_view> StoredString(int handle, std::int16_t index) {
  StringStoreSlot* slot = OpenSlot(handle);
  if (!slot || index < 0 || index >= slot->Count) return std::nullopt;
  return SlotString(*slot, index);
}

Text GetString(int handle, std::int16_t index) {
  StringStoreSlot* slot = OpenSlot(handle);
  if (!slot) return Text();
  if (index < 0 || index >= slot->Count) return " * MSG " + LongToText(index, 0) + " ERROR *";
  return Text(SlotString(*slot, index));
}

void FreeStringStore(int& handle) {
  StringStoreSlot* slot = OpenSlot(handle);
  if (!slot || slot->Created) return;
  *slot = StringStoreSlot();
  handle = -1;
}

}  // namespace tav
