/*
 * Tests the JAD handling. RewriteJad puts the new jar's size and name into MIDlet-Jar-Size and
 * MIDlet-Jar-URL and keeps every other line byte for byte. It drops signature attributes with a
 * notice and appends the two attributes when they are missing. JadNamesJar and JadAttribute read
 * the URL, and FindJad picks the descriptor that belongs to a jar.
 */
#include <gtest/gtest.h>

#include <string>

#include "jar/jad.h"
#include "support/temp_dir.h"

namespace {

// Views the string's bytes without copying, so the string must outlive the span; the temporaries
// and parameters here do.
std::span<const uint8_t> View(const std::string& text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

struct JadCase {
  std::string label;
  std::string jad;
  std::string expected;  // for a jar of 4321 bytes named Game_ru.jar
  // Only the signature case expects one notice, which covers the removed signature and certificate
  // lines.
  std::size_t notices;
};

void PrintTo(const JadCase& c, std::ostream* os) { *os << c.label; }

class JadRewriting : public testing::TestWithParam<JadCase> {};

TEST_P(JadRewriting, DescribesTheNewJarAndKeepsEveryOtherLine) {
  // The size 4321 and the name Game_ru.jar are the values every expected text carries.
  const RewrittenJad out = RewriteJad(View(GetParam().jad), 4321, "Game_ru.jar");
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), GetParam().expected);
  EXPECT_EQ(out.notices.size(), GetParam().notices);
}

INSTANTIATE_TEST_SUITE_P(
    Jads, JadRewriting,
    testing::Values(
        JadCase{"CrLf",
                "MIDlet-1: Game, /i.png, a\r\nMIDlet-Jar-Size: 1234\r\nMIDlet-Jar-URL: Game.jar\r\nMIDlet-Name: Game\r\n",
                "MIDlet-1: Game, /i.png, a\r\nMIDlet-Jar-Size: 4321\r\nMIDlet-Jar-URL: Game_ru.jar\r\nMIDlet-Name: Game\r\n", 0},
        JadCase{"LfAndAbsoluteUrl", "MIDlet-Jar-URL: http://games.example/dl/Game.jar\nMIDlet-Jar-Size: 99999\n",
                "MIDlet-Jar-URL: Game_ru.jar\nMIDlet-Jar-Size: 4321\n", 0},
        JadCase{"MixedEndsAndSpacing",
                "MIDlet-Name: Игра\nMIDlet-Jar-Size:1234\r\nMIDlet-Vendor: X \rMIDlet-Jar-URL:   Game.jar  \r\n",
                "MIDlet-Name: Игра\nMIDlet-Jar-Size:4321\r\nMIDlet-Vendor: X \rMIDlet-Jar-URL:   Game_ru.jar\r\n", 0},
        JadCase{"SignatureDropped",
                "MIDlet-Jar-RSA-SHA1: c2lnbmF0dXJl\r\nMIDlet-Certificate-1-1: Y2VydA==\r\nMIDlet-Certificate-1-2: "
                "Y2VydDI=\r\nMIDlet-Jar-Size: 10\r\nMIDlet-Jar-URL: Game.jar\r\nMIDlet-Permissions: javax.microedition.io.Connector.http\r\n",
                "MIDlet-Jar-Size: 4321\r\nMIDlet-Jar-URL: Game_ru.jar\r\nMIDlet-Permissions: javax.microedition.io.Connector.http\r\n",
                1},
        JadCase{"NoFinalLineEnd", "MIDlet-Jar-URL: Game.jar\nMIDlet-Jar-Size: 10", "MIDlet-Jar-URL: Game_ru.jar\nMIDlet-Jar-Size: 4321", 0},
        JadCase{"MissingAttributesAdded", "MIDlet-Name: Game\r\nMIDlet-Version: 1.0", 
                "MIDlet-Name: Game\r\nMIDlet-Version: 1.0\r\nMIDlet-Jar-URL: Game_ru.jar\r\nMIDlet-Jar-Size: 4321\r\n", 0},
        JadCase{"ByteOrderMarkAndBlankLines", "\xEF\xBB\xBFMIDlet-Jar-Size: 1\n\nnot an attribute\nMIDlet-Jar-URL: G.jar\n",
                "\xEF\xBB\xBFMIDlet-Jar-Size: 4321\n\nnot an attribute\nMIDlet-Jar-URL: Game_ru.jar\n", 0},
        JadCase{"NamesAreExact", "midlet-jar-size: 1\nMIDlet-Jar-Sizes: 2\nMIDlet-Jar-Size: 3\nMIDlet-Jar-URL: G.jar\n",
                "midlet-jar-size: 1\nMIDlet-Jar-Sizes: 2\nMIDlet-Jar-Size: 4321\nMIDlet-Jar-URL: Game_ru.jar\n", 0},
        JadCase{"Empty", "", "MIDlet-Jar-URL: Game_ru.jar\nMIDlet-Jar-Size: 4321\n", 0}),
    [](const testing::TestParamInfo<JadCase>& info) { return info.param.label; });

// The URL's last path segment, with any query dropped, must equal the jar name exactly. A match
// earlier in the path, a longer name or another attribute does not count.
TEST(Jad, NamesItsJarByTheUrlsLastSegment) {
  EXPECT_TRUE(JadNamesJar(View("MIDlet-Jar-URL: Game.jar\r\n"), "Game.jar"));
  EXPECT_TRUE(JadNamesJar(View("MIDlet-Jar-URL: http://x.example/a/Game.jar?id=3\n"), "Game.jar"));
  EXPECT_FALSE(JadNamesJar(View("MIDlet-Jar-URL: http://x.example/Game.jar/Other.jar\n"), "Game.jar"));
  EXPECT_FALSE(JadNamesJar(View("MIDlet-Jar-URL: MyGame.jar\n"), "Game.jar"));
  EXPECT_FALSE(JadNamesJar(View("MIDlet-Name: Game.jar\n"), "Game.jar"));
  // JadAttribute trims the spaces around the value.
  EXPECT_EQ(JadAttribute(View("A: 1\nMIDlet-Jar-URL:  x.jar \n"), "MIDlet-Jar-URL"), "x.jar");
}

TEST(Jad, IsFoundBesideTheJarOrByItsUrl) {
  TempDir dir;
  const std::filesystem::path jar = dir.path / "Game.jar";
  WriteFileBytes(jar.string(), {});
  WriteFileBytes(dir.file("Other.jad"), {'M', 'I', 'D', 'l', 'e', 't', '-', 'N', 'a', 'm', 'e', ':', ' ', 'x'});
  // Other.jad names no jar, so nothing is found.
  EXPECT_EQ(FindJad(jar), std::nullopt);

  const std::string naming = "MIDlet-Jar-URL: http://x.example/Game.jar\r\n";
  WriteFileBytes(dir.file("Game-1.2.jad"), {naming.begin(), naming.end()});
  // A descriptor with a different stem is found because its URL names Game.jar.
  EXPECT_EQ(FindJad(jar), dir.path / "Game-1.2.jad");

  WriteFileBytes(dir.file("Game.JAD"), {});
  // A descriptor with the jar's stem, here with a differently cased extension, wins over one found
  // only by its URL.
  EXPECT_EQ(FindJad(jar), dir.path / "Game.JAD");

  WriteFileBytes(dir.file("Game.jad"), {});
  // The exact name Game.jad wins over Game.JAD.
  EXPECT_EQ(FindJad(jar), dir.path / "Game.jad");
}

}  // namespace
