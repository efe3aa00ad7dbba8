/*
 * Checks that ContentOf sorts an entry's bytes into image, sound, font or other by their content
 * alone. Several cases begin with a real format's signature but fail its deeper checks and must
 * come out as Other; empty input is Other as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "resource/entry_content.h"

namespace {
struct ContentCase {
  const char* name;
  std::string bytes;
  EntryContent content;
};

class EntryContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(EntryContentTest, TellsWhatTheBytesAreWhateverTheName) {
  const std::string& bytes = GetParam().bytes;
  // The string's chars are passed as bytes together with the string's size.
  EXPECT_EQ(ContentOf({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}), GetParam().content);
}

// A BMP header whose sizes agree with a file of 30 bytes.
std::string Bmp() {
  // The 12 zero bytes bring the 18-byte header up to the 30 bytes its sizes state.
  std::string bytes("BM\x1e\x00\x00\x00\x00\x00\x00\x00\x1a\x00\x00\x00\x0c\x00\x00\x00", 18);
  return bytes + std::string(12, '\0');
}

// One table in a TrueType directory: "cmap".
std::string TrueType(const std::string& tag) {
  // A 12-byte directory header, then the tag and zero bytes, so that the one table entry is
  // present in full.
  return std::string("\x00\x01\x00\x00\x00\x01\x00\x10\x00\x00\x00\x00", 12) + tag + std::string(16, '\0');
}

// TextStartingLikeABmp, RiffThatIsNoSound and RecordsStartingLikeTrueType share their leading
// bytes with BMP, WAVE and TrueType, so telling them apart needs more than the first bytes.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryContentTest,
    ::testing::Values(ContentCase{"Png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", EntryContent::Image},
                      ContentCase{"Gif", "GIF89a\x01\0", EntryContent::Image},
                      ContentCase{"Jpeg", "\xff\xd8\xff\xe0\0\x10JFIF", EntryContent::Image},
                      ContentCase{"Bmp", Bmp(), EntryContent::Image},
                      ContentCase{"TextStartingLikeABmp", "BMX racing is fun, and so on and so forth", EntryContent::Other},
                      ContentCase{"Midi", "MThd\0\0\0\x06", EntryContent::Sound},
                      ContentCase{"Wave", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), EntryContent::Sound},
                      ContentCase{"RiffThatIsNoSound", std::string("RIFF\x24\0\0\0AVI LIST", 16), EntryContent::Other},
                      ContentCase{"Amr", "#!AMR\n", EntryContent::Sound},
                      ContentCase{"Mp3Frame", "\xff\xfb\x90\x64\0\0", EntryContent::Sound},
                      ContentCase{"Smaf", "MMMD\0\0\x01\0", EntryContent::Sound},
                      ContentCase{"Mp4", std::string("\0\0\0\x18" "ftyp3gp4", 12), EntryContent::Sound},
                      ContentCase{"TrueType", TrueType("cmap"), EntryContent::Font},
                      // A record file of a count of 1 and a short: no table directory follows.
                      ContentCase{"RecordsStartingLikeTrueType", std::string("\x00\x01\x00\x00\x00\x05Hello", 11),
                                  EntryContent::Other},
                      ContentCase{"Text", "Press 5 to start", EntryContent::Other},
                      ContentCase{"Empty", "", EntryContent::Other}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });
}  // namespace
