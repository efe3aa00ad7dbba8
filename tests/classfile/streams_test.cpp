/*
 * Checks the big-endian reader and writer the class code rests on: DataInput keeps its first error
 * and fails every later read, and DataOutput marks itself when a count or length is too wide for
 * its field.
 */
#include <gtest/gtest.h>

#include "class_bytes.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "support/temp_dir.h"

namespace {
TEST(DataInput, ReadsBigEndianAndRefusesToReadPastTheEnd) {
  const std::vector<uint8_t> bytes{0xFF, 0xFE, 0xCA, 0xFE, 0xBA, 0xBE, 0x01, 0x02, 0x03};
  DataInput in(bytes);
  uint16_t u2 = 0;
  uint32_t u4 = 0;
  std::span<const uint8_t> rest;
  ASSERT_TRUE(in.readU2(u2) && in.readU4(u4));
  EXPECT_EQ(u2, 0xFFFE);
  EXPECT_EQ(u4, 0xCAFEBABE);
  EXPECT_FALSE(in.error().has_value());
  // After the 2 + 4 bytes read, 3 remain, so asking for 5 fails, leaves rest empty and records
  // UnexpectedEnd.
  EXPECT_FALSE(in.readBytes(rest, 5));
  EXPECT_TRUE(rest.empty());
  ASSERT_TRUE(in.error().has_value());
  EXPECT_EQ(in.error()->message, messages::UnexpectedEnd);
}

TEST(DataInput, KeepsTheFirstFailureAndFailsEveryReadAfterIt) {
  const std::vector<uint8_t> bytes{1, 2, 3, 4};
  DataInput in(bytes);
  uint8_t u1 = 0;
  EXPECT_FALSE(in.fail(messages::NotAClassFile));
  EXPECT_FALSE(in.readU1(u1)) << "bytes remain, but the read has failed";
  EXPECT_FALSE(in.fail(messages::NestedTooDeep));
  EXPECT_EQ(in.error()->message, messages::NotAClassFile);
}

TEST(DataOutput, WritesBigEndianLowBitsOnly) {
  DataOutput out;
  // The cast already cuts 0x12345 to 0x2345 before the call, so only 0x23 0x45 are written.
  out.writeU2(static_cast<uint16_t>(0x12345));
  out.writeU4(0xCAFEBABE);
  out.writeU4(1);
  EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x23, 0x45, 0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 1}));
}

TEST(DataOutput, CountOrLengthThatDoesNotFitItsFieldMarksTheOutput) {
  DataOutput out;
  out.writeCountU2(0xFFFF);
  out.writeCountU4(0xFFFFFFFF);
  EXPECT_TRUE(out.fits());
  DataOutput wideU2;
  wideU2.writeCountU2(0x10000);
  EXPECT_FALSE(wideU2.fits());
  DataOutput wideU4;
  // 0x100000000 is one past the largest value a u4 holds.
  wideU4.writeCountU4(0x100000000);
  EXPECT_FALSE(wideU4.fits());
  wideU4.writeCountU4(0);
  EXPECT_FALSE(wideU4.fits()) << "stays marked";
}
}  // namespace
