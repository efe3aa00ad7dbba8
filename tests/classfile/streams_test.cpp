#include <gtest/gtest.h>

#include "class_bytes.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "support/temp_dir.h"

namespace {
TEST(DataInput, ReadsBigEndianAndRefusesToReadPastTheEnd) {
  const std::vector<uint8_t> bytes{0xFF, 0xFE, 0xCA, 0xFE, 0xBA, 0xBE, 0x01, 0x02, 0x03};
  ReportRecorder recorder;
  DataInput in(bytes);
  uint8_t u1 = 0;
  uint16_t u2 = 0;
  uint32_t u4 = 0;
  std::span<const uint8_t> rest;
  ASSERT_TRUE(in.readU2(u2) && in.readU4(u4));
  EXPECT_EQ(u2, 0xFFFE);
  EXPECT_EQ(u4, 0xCAFEBABE);
  EXPECT_FALSE(in.readBytes(rest, 5));
  EXPECT_TRUE(rest.empty());
  EXPECT_FALSE(in.readU1(u1));
  EXPECT_EQ(recorder.messages, std::vector<std::string>{std::string(messages::UnexpectedEnd)});
}

TEST(DataOutput, WritesBigEndianLowBitsOnly) {
  DataOutput out;
  out.writeU2(static_cast<uint16_t>(0x12345));
  out.writeU4(0xCAFEBABE);
  out.writeU4(1);
  EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x23, 0x45, 0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 1}));
}

// The save itself is SaveFile's (tests/io); here only what DataOutput adds to it.
TEST(DataOutput, ReplacesTheFileOnlyOnCommit) {
  TempDir dir;
  const std::string path = dir.file("A.class");
  WriteFileBytes(path, std::vector<uint8_t>(1000, 7));
  {
    DataOutput abandoned(path);
    abandoned.writeU4(1);
  }
  EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>(1000, 7));
  DataOutput out(path);
  out.writeU2(0xABCD);
  ASSERT_EQ(out.commit(), std::nullopt);
  EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(dir.entries(), 1u) << "no temporary file may be left behind";
}

// Known before the class is written; and an output refused at the start stays refused, so that
// its empty buffer can never become the file once the obstacle is gone.
TEST(DataOutput, NotOpenWhenTheSaveCannotBeginAndStaysSo) {
  TempDir dir;
  const std::string folder = dir.file("Folder.class");
  std::filesystem::create_directory(folder);
  DataOutput onFolder(folder);
  EXPECT_FALSE(onFolder.isOpen());
  const std::optional<std::string> error = onFolder.commit();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "Unable to write to " + folder + " (" + folder + ": Is a directory)");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  const std::string inMissing = dir.file("missing/A.class");
  DataOutput inMissingFolder(inMissing);
  EXPECT_FALSE(inMissingFolder.isOpen());
  std::filesystem::create_directory(dir.file("missing"));
  EXPECT_TRUE(inMissingFolder.commit().has_value());
  EXPECT_FALSE(std::filesystem::exists(inMissing));
}
}  // namespace
