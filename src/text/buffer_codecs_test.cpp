/*
 * Checks the byte order of the encoders, then that each decoder returns its value and shortens the
 * buffer, including when the field is cut off.
 */
#include "text/buffer_codecs.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

ByteBuffer Bytes(std::string_view s) { return ByteBuffer(s); }

TEST(BufferCodecsTest, Encoders) {
  EXPECT_EQ(LongBytes(-1), Bytes("\xFF\xFF\xFF\xFF"));
  EXPECT_EQ(LongBytes(0x01020304), Bytes("\x04\x03\x02\x01"));
  EXPECT_EQ(WordBytes(258), Bytes("\x02\x01"));
  // 1.0f is 0x3F800000; the explicit length 4 keeps the leading zero bytes in the literal.
  EXPECT_EQ(SingleBytes(1.0f), Bytes(std::string_view("\x00\x00\x80\x3F", 4)));
}

TEST(BufferCodecsTest, TakesRemoveTheirBytes) {
  ByteBuffer b = Bytes(std::string_view("\x05\x00\x41", 3));
  EXPECT_EQ(TakeWord(b, 1), 5);
  EXPECT_EQ(b, Bytes("A"));

  // The literal is split because a, b and c are hex digits and would extend the \x02 escape.
  b = Bytes("\x02" "abc");
  EXPECT_EQ(TakeString(b, 1), Bytes("ab"));
  EXPECT_EQ(b, Bytes("c"));

  b = Bytes(std::string_view("\x00z", 2));
  EXPECT_EQ(TakeString(b, 1), Bytes(""));
  EXPECT_EQ(b, Bytes("z"));
}

TEST(BufferCodecsTest, FieldsReadBackInOrder) {
  ByteBuffer b = LongBytes(-123456) + WordBytes(-2) + SingleBytes(2.5f) + Text("\x03xyz") + Text("!");
  EXPECT_EQ(TakeLong(b, 1), -123456);
  EXPECT_EQ(TakeWord(b, 1), -2);
  EXPECT_FLOAT_EQ(TakeSingle(b, 1), 2.5f);
  EXPECT_EQ(TakeString(b, 1), Bytes("xyz"));
  EXPECT_EQ(TakeByte(b, 1), '!');
  EXPECT_TRUE(b.Empty());
}

TEST(BufferCodecsTest, ShortBufferReadsZerosAndStaysInside) {
  ByteBuffer b = Bytes("\x07");
  // The three missing high bytes read as 0, leaving 7.
  EXPECT_EQ(TakeLong(b, 1), 7);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(TakeWord(b, 1), 0);
  // The length byte promises 9 but 2 follow.
  b = Bytes("\x09" "ab");
  EXPECT_EQ(TakeString(b, 1), Bytes("ab"));
  EXPECT_TRUE(b.Empty());
}

}  // namespace
}  // namespace tav
