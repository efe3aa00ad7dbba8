/*
 * Tests reading and writing two bitmap-font layouts. One is a standalone font file made of a
 * version, a character map, a width per character and an embedded PNG. The other is a range font
 * inside other data, whose map is a first and a last character followed by one width each. Helpers
 * build both in memory. The tests check what ReadFontFile and FindRangeFonts recover, that
 * WriteFontFile reproduces an unchanged file and writes a grown one that reads back, and that
 * WriteRangeFont grows a range in place, moving the bytes after it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "font/font_files.h"

namespace {
// Encodes a fully transparent image of the given size as PNG bytes through an in-memory buffer.
std::vector<uint8_t> Png(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return {bytes.begin(), bytes.end()};
}

const std::string kMap = "ABCDEFGHIJKL";

// A version, the map as writeUTF writes it, a width per character, the image.
std::vector<uint8_t> FontFile(const std::vector<uint8_t>& png, std::size_t widths = kMap.size()) {
  std::vector<uint8_t> file;
  file.reserve(3 + kMap.size() + widths + png.size());
  for (const uint8_t byte : {2, 0, static_cast<int>(kMap.size())}) file.push_back(byte);
  for (const char c : kMap) file.push_back(static_cast<uint8_t>(c));
  for (std::size_t i = 0; i < widths; ++i) file.push_back(static_cast<uint8_t>(2 + i % 3));
  for (const uint8_t byte : png) file.push_back(byte);
  return file;
}

TEST(FontFile, IsReadWithItsMapWidthsAndImage) {
  const std::vector<uint8_t> file = FontFile(Png(36, 9));
  const std::optional<BitmapFont> font = ReadFontFile("f.fnt", file);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->characters, u"ABCDEFGHIJKL");
  EXPECT_EQ(font->widths, (std::vector<int>{2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4}));
  // The image starts after 3 header bytes, 12 map bytes and 12 width bytes, at offset 27.
  EXPECT_EQ(font->imageOffset, 3 + 2 * kMap.size());
  EXPECT_EQ(font->cellHeight, 9);
  EXPECT_EQ(font->geometry, Geometry::WidthTable);
}

TEST(FontFile, IsWrittenBackGrownWithItsVersion) {
  const std::vector<uint8_t> png = Png(36, 9), file = FontFile(png);
  BitmapFont font = *ReadFontFile("f.fnt", file);
  const Result<std::vector<uint8_t>> same = WriteFontFile(font, file, png);
  // An unchanged font with its own image must write back byte for byte.
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, file);

  // The added width of 5 makes the widths sum to 36 + 5 = 41, the width of the new image.
  font.characters += u"Ж";
  font.widths.push_back(5);
  const std::vector<uint8_t> wider = Png(41, 9);
  const Result<std::vector<uint8_t>> grown = WriteFontFile(font, file, wider);
  ASSERT_TRUE(grown);
  const std::optional<BitmapFont> again = ReadFontFile("f.fnt", *grown);
  ASSERT_TRUE(again);
  // The written file keeps the version byte 2.
  EXPECT_EQ(grown->front(), 2);
  EXPECT_EQ(again->characters, u"ABCDEFGHIJKLЖ");
  EXPECT_EQ(again->widths.back(), 5);
  EXPECT_EQ(again->imageWidth, 41);
}

TEST(FontFile, OtherFilesAreNotFonts) {
  const std::vector<uint8_t> png = Png(36, 9), whole = FontFile(png);
  // Cut after 20 bytes, the file ends inside its widths, which run from offset 15 to 27.
  EXPECT_FALSE(ReadFontFile("f.fnt", std::vector<uint8_t>(whole.begin(), whole.begin() + 20)));
  // A width too few: the PNG is not where the widths end.
  EXPECT_FALSE(ReadFontFile("f.fnt", FontFile(png, kMap.size() - 1)));
  // Widths that run past the image.
  EXPECT_FALSE(ReadFontFile("f.fnt", FontFile(Png(20, 9))));
}

// Other data, the range ' '..'9' with a width for each, and more data after it.
std::vector<uint8_t> PackedData() {
  // Five bytes of other data come first, then the first and last characters as big-endian 16-bit
  // values, so the map starts at offset 5. The 26 characters from space to 9 each get width 3
  // except #, which gets 0, so the widths sum to 75. Two bytes of trailing data follow.
  std::vector<uint8_t> data{0, 3, 7, 7, 7, 0x00, 0x20, 0x00, 0x39};
  for (char c = ' '; c <= '9'; ++c) data.push_back(c == '#' ? 0 : 3);
  data.push_back(0xCA);
  data.push_back(0xFE);
  return data;
}

TEST(RangeFont, IsFoundWhereItsWidthsSpanAnImage) {
  const std::vector<uint8_t> data = PackedData();
  const std::vector<int> widths{10, 75, 200};
  // Of the candidate image widths, only 75 equals the sum of the widths.
  const std::vector<BitmapFont> fonts = FindRangeFonts("data.bin", data, widths);
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0].mapOffset, 5u);
  EXPECT_EQ(fonts[0].characters.front(), u' ');
  EXPECT_EQ(fonts[0].characters.back(), u'9');
  EXPECT_EQ(fonts[0].imageWidth, 75);
  // The width of 0 for # leaves the font without a glyph for it.
  EXPECT_FALSE(fonts[0].glyphOf(u'#'));

  const std::vector<int> otherWidths{74, 76};
  // Image widths one less and one more than 75 find no font.
  EXPECT_TRUE(FindRangeFonts("data.bin", data, otherWidths).empty());
}

TEST(RangeFont, GrowsInPlaceAndWhatFollowsMovesWithIt) {
  const std::vector<uint8_t> data = PackedData();
  const std::vector<int> widths{75};
  BitmapFont font = FindRangeFonts("data.bin", data, widths).front();
  // The : and ; that follow 9 extend the range, with widths 0 and 4.
  font.characters += u":;";
  font.widths.insert(font.widths.end(), {0, 4});
  const Result<std::vector<uint8_t>> grown = WriteRangeFont(font, data);
  ASSERT_TRUE(grown);
  // The two new width bytes lengthen the data by two. Bytes 0 to 6 keep the first character; byte
  // 8, the low byte of the last character, becomes ';'. The new widths sit just before the moved
  // trailing bytes.
  ASSERT_EQ(grown->size(), data.size() + 2);
  EXPECT_EQ(std::vector<uint8_t>(grown->begin(), grown->begin() + 7), std::vector<uint8_t>(data.begin(), data.begin() + 7));
  EXPECT_EQ((*grown)[8], ';');
  EXPECT_EQ(std::vector<uint8_t>(grown->end() - 4, grown->end()), (std::vector<uint8_t>{0, 4, 0xCA, 0xFE}));
}
}  // namespace
