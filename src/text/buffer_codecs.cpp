/*
 * Turns numbers into little-endian byte strings and takes such fields out of a buffer again. The
 * decoders go through TakeBytes, which copies a field and closes the gap, so repeated calls at the
 * same position read consecutive fields. Singles travel as the bit pattern of a long.
 */
#include "text/buffer_codecs.h"

#include <cstring>
#include <string>

#include "text/little_endian.h"

namespace tav {
namespace {

// Copies count bytes from position p (missing ones as 0), then deletes them.
void TakeBytes(ByteBuffer& buffer, int p, unsigned char* out, int count) {
  int start = p - 1;
  for (int i = 0; i < count; ++i) {
    int at = start + i;
    out[i] = (at >= 0 && at < buffer.Length()) ? static_cast<unsigned char>(buffer.text[at]) : 0;
  }
  // A position outside the buffer has already produced zeros and removes nothing.
  if (start < 0 || start >= buffer.Length()) return;
  // Removed in place: the bytes behind close up.
  int removed = std::min(count, buffer.Length() - start);
  // The ranges may overlap, hence memmove. Taking 4 of 10 bytes at position 3 moves the last 4
  // from index 6 to 2 and leaves 6.
  std::memmove(buffer.Data() + start, buffer.Data() + start + removed,
               static_cast<std::size_t>(buffer.Length() - start - removed));
  buffer.SetLength(buffer.Length() - removed);
}

}  // namespace

Text LongBytes(std::int32_t value) {
  char b[4];
  little_endian::PutLong(b, static_cast<std::uint32_t>(value));
  // The length is given explicitly because any of the bytes may be 0.
  return Text(std::string_view(b, 4));
}

Text WordBytes(std::int16_t value) {
  char b[2];
  little_endian::PutWord(b, static_cast<std::uint16_t>(value));
  return Text(std::string_view(b, 2));
}

Text SingleBytes(float value) {
  std::uint32_t bits;
  // memcpy moves the bits without the rounding that a numeric conversion would bring.
  std::memcpy(&bits, &value, 4);
  return LongBytes(static_cast<std::int32_t>(bits));
}

std::uint8_t TakeByte(ByteBuffer& buffer, int p) {
  unsigned char b[1];
  TakeBytes(buffer, p, b, 1);
  return b[0];
}

std::int16_t TakeWord(ByteBuffer& buffer, int p) {
  unsigned char b[2];
  TakeBytes(buffer, p, b, 2);
  return little_endian::SignedWord(b);
}

std::int32_t TakeLong(ByteBuffer& buffer, int p) {
  unsigned char b[4];
  TakeBytes(buffer, p, b, 4);
  return little_endian::SignedLong(b);
}

float TakeSingle(ByteBuffer& buffer, int p) {
  std::uint32_t bits = static_cast<std::uint32_t>(TakeLong(buffer, p));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

Text TakeString(ByteBuffer& buffer, int p) {
  // Once the length byte is gone, the text itself starts at p.
  int length = TakeByte(buffer, p);
  int start = p - 1;
  int available = std::max(0, std::min(length, buffer.Length() - start));
  Text r;
  if (available > 0) r = buffer.View().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(available));
  unsigned char scratch[255];
  // The text is removed after it was copied to r. A length beyond the buffer's end removes just
  // what is there; scratch holds the largest length, 255.
  TakeBytes(buffer, p, scratch, length);
  return r;
}

}  // namespace tav
