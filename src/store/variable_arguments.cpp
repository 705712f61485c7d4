#include "store/variable_arguments.h"

#include <algorithm>
#include <cstring>

#include "text/little_endian.h"

namespace tav {

namespace {

// The fields of one item, read front to back from position p of the
// buffer, their bytes removed once at the end: what taking each field in
// turn (each take removing its bytes at p) reads and leaves, without
// closing up the rest of the buffer for every field. Bytes missing at the
// end read as 0. A p before the buffer removes nothing, so there every
// field reads from the same place.
class FieldReader {
 public:
  FieldReader(const ByteBuffer& buffer, int p) : buffer_(buffer), start_(p - 1) {}

  void Bytes(unsigned char* out, int count) {
    const int from = start_ < 0 ? start_ : start_ + taken_;
    if (from >= 0 && from + count <= buffer_.Length()) {
      std::memcpy(out, buffer_.Data() + from, static_cast<std::size_t>(count));
    } else {
      for (int i = 0; i < count; ++i) {
        const int at = from + i;
        out[i] = at >= 0 && at < buffer_.Length() ? static_cast<unsigned char>(buffer_.Data()[at]) : 0;
      }
    }
    if (start_ >= 0) taken_ += count;
  }
  std::uint8_t Byte() {
    unsigned char b[1];
    Bytes(b, 1);
    return b[0];
  }
  std::int16_t Word() {
    unsigned char b[2];
    Bytes(b, 2);
    return little_endian::SignedWord(b);
  }
  std::int32_t Long() {
    unsigned char b[4];
    Bytes(b, 4);
    return little_endian::SignedLong(b);
  }
  float Single() {
    std::uint32_t bits = static_cast<std::uint32_t>(Long());
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // A length byte and that many bytes, as many as there are.
  std::string_view Counted() {
    const int length = Byte();
    if (start_ < 0) return {};  // the length byte read as 0
    const int from = start_ + taken_;
    const int available = std::min(length, buffer_.Length() - from);
    taken_ += length;
    if (available <= 0) return {};
    return buffer_.View().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(available));
  }

  // Removes from buffer the bytes the fields took.
  void RemoveTaken(ByteBuffer& buffer) const {
    if (start_ < 0 || start_ >= buffer.Length()) return;
    const int removed = std::min(taken_, buffer.Length() - start_);
    std::memmove(buffer.Data() + start_, buffer.Data() + start_ + removed,
                 static_cast<std::size_t>(buffer.Length() - start_ - removed));
    buffer.SetLength(buffer.Length() - removed);
  }

 private:
  const ByteBuffer& buffer_;
  int start_;
  int taken_ = 0;
};

}  // namespace

VariableArguments TakeVariableArguments(const VariableLayout& layout, ByteBuffer& w, int p) {
  VariableArguments a;
  FieldReader in(w, p);
  for (int i = 0; i < 6 && layout.Fields[i] != ArgumentField::End; ++i) {
    ArgumentValue& v = a.Values[i];
    switch (layout.Fields[i]) {
      case ArgumentField::Byte:
      case ArgumentField::SignBits: v.Number = in.Byte(); break;
      case ArgumentField::Word: v.Number = in.Word(); break;
      case ArgumentField::Long: v.Number = in.Long(); break;
      case ArgumentField::Single: v.Single = in.Single(); break;
      case ArgumentField::Counted: v.Counted = in.Counted(); break;
      case ArgumentField::CasePairs: {
        v.Number = in.Byte();
        a.Pairs.resize(static_cast<std::size_t>(v.Number));
        for (CasePair& pair : a.Pairs) {
          pair.Constant = in.Single();
          pair.Result = in.Counted();
        }
        a.Final = in.Counted();
        break;
      }
      case ArgumentField::End: break;
    }
  }
  in.RemoveTaken(w);
  return a;
}

}  // namespace tav
