/*
 * Checks that FindCharacterMaps finds, in each compiled fixture class, the one method that turns
 * bytes into characters through alphabet literals. It also checks the table that method builds,
 * indexed by byte value, and the literals that table is made from, in order. The fixtures are
 * compiled once into a temporary directory, and each row loads its class from there.
 */
#include "analysis/character_maps.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/decoded_class.h"
#include "classfile/class_file.h"
#include "compiled_classes.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace {

// Classes that decode bytes through alphabets the ways games do, compiled once for every row.
class CharacterMapFixtures {
public:
  // Compiling happens in the constructor; a failure leaves compiled false, and every test asserts
  // on that before loading.
  CharacterMapFixtures() {
    compiled = CompileFixtures(dir.path / "classes", "8",
                               {"charmaps/Joined.java", "charmaps/Offset.java", "charmaps/Split.java",
                                "charmaps/Rebased.java", "charmaps/Signed.java", "charmaps/NoMap.java"});
  }
  std::unique_ptr<ClassFile> load(const std::string& name) const {
    Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile((dir.path / "classes" / (name + ".class")).string());
    EXPECT_TRUE(loaded) << name;
    return loaded ? std::move(*loaded) : nullptr;
  }
  bool compiled = false;

private:
  TempDir dir;
};

// A function-local static, so javac runs on first use only and its output is shared by every row
// and test.
const CharacterMapFixtures& Fixtures() {
  static const CharacterMapFixtures fixtures;
  return fixtures;
}

// Bytes that the class maps to no character fill these places of the table.
std::u16string Holes(std::size_t count) { return std::u16string(count, kNoMappedCharacter); }

struct MapCase {
  const char* name;
  std::string method;
  std::u16string characters;
  std::vector<std::u16string> literals;
};

class CharacterMaps : public testing::TestWithParam<MapCase> {};

TEST_P(CharacterMaps, FindTheMapTheClassDecodesBytesThrough) {
  const MapCase& row = GetParam();
  ASSERT_TRUE(Fixtures().compiled);
  const std::unique_ptr<ClassFile> cls = Fixtures().load(row.name);
  ASSERT_NE(cls, nullptr);
  std::map<int32_t, std::u16string> texts;
  // Keyed by pool string index, so that the map's string indexes can be read back as texts.
  cls->forEachLiteral([&](int32_t stringIndex, int32_t, std::u16string_view units) { texts.emplace(stringIndex, units); });

  const std::vector<CharacterMap> maps = FindCharacterMaps(DecodedClass(*cls));
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].method, row.method);
  EXPECT_EQ(maps[0].characters, row.characters) << Utf16ToUtf8(maps[0].characters);
  std::vector<std::u16string> literals;
  for (int32_t index : maps[0].stringIndexes) literals.push_back(texts[index]);
  EXPECT_EQ(literals, row.literals);
}

const std::u16string Upper = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::u16string Lower = u"abcdefghijklmnopqrstuvwxyz";

// A character's place in the table is its byte value: in Offset, 32 holes put A at byte 32. In
// Signed, 13 characters, 240 holes and 3 more make 256 places; byte 0 gives 3, and byte 0xFD,
// which is -3 signed, gives 0 at place 253.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CharacterMaps,
    testing::Values(
        MapCase{"Joined", "read", Upper + Lower + u" .,!?0123456789", {Upper, Lower, u" .,!?0123456789"}},
        MapCase{"Offset", "decode", Holes(32) + Upper + u" 0123456789", {Upper, u" 0123456789"}},
        MapCase{"Split", "decode",
                u"~ 0123456789:.,!?" + Holes(47) + Upper + Lower + Holes(12) + u"АБВГабвг",
                {u"~ 0123456789:.,!?", Upper + Lower, u"АБВГабвг"}},
        MapCase{"Rebased", "decode", u" 0123" + Holes(59) + u"ABCDEFG" + Holes(57) + u"xyz",
                {u" 0123", u"ABCDEFG", u"xyz"}},
        // byte + 3, the byte signed: 0xFD to 0xFF are -3 to -1.
        MapCase{"Signed", "decode", u"3456789ABCDEF" + Holes(240) + u"012", {u"0123456789ABCDEF"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterMaps, NoMapWithoutAByteIndexOrWithAFieldGivenTwoTexts) {
  ASSERT_TRUE(Fixtures().compiled);
  const std::unique_ptr<ClassFile> cls = Fixtures().load("NoMap");
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(FindCharacterMaps(DecodedClass(*cls)).empty());
}

}  // namespace
