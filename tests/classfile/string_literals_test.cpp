#include <gtest/gtest.h>

#include "class_bytes.h"
#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "classfile/string_literals.h"
#include "support/temp_dir.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Strings 4 and 9 share Utf8 7, which also names class 8; string 14's text "run" is also the name
// of the one method. Strings 5, 6, 10 and 11 name an empty, an undecodable, no and a Class entry.
ClassBytes Literals() {
  ClassBytes b;
  b.header(15).utf8("Hello").utf8("").u1(1).u2(2).raw({0xC3, 0x41}).string(7).string(2).string(3);
  b.utf8("Shared").u1(7).u2(7).string(7).string(0).string(8).string(1).utf8("run").string(13);
  return b.u2(0x21).u2(8).u2(0).u2(0).u2(0).u2(1).u2(1).u2(13).u2(1).u2(0).u2(0);
}

std::unique_ptr<ClassFile> Load(const ClassBytes& bytes) {
  std::unique_ptr<ClassFile> cls = ReadClassFile(bytes.bytes);
  EXPECT_NE(cls, nullptr);
  return cls;
}

ItemList Collect(const ClassFile& cls) {
  ItemList items;
  cls.collectStrings(items);
  return items;
}

Bytes Written(const ClassFile& cls) {
  DataOutput out;
  cls.write(out);
  return out.bytes();
}

Bytes Utf8Bytes(const ClassFile& cls, int32_t index) {
  const std::span<const uint8_t> bytes = cls.pool->getUtf8(index)->getBytes();
  return {bytes.begin(), bytes.end()};
}

TEST(CollectStrings, OneItemPerStringEntryWithText) {
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  const ItemList items = Collect(*cls);
  ASSERT_EQ(items.size(), 4u);
  const std::vector<std::tuple<std::u16string, int32_t, int32_t>> expected{
      {u"Shared", 7, 4}, {u"Shared", 7, 9}, {u"Hello", 1, 12}, {u"run", 13, 14}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(std::tie(items[i].text, items[i].record.index, items[i].record.stringIndex), expected[i]);
    EXPECT_TRUE(items[i].record.translation.empty());
  }
}

TEST(CollectStrings, TextsAreExact) {
  ClassBytes b;
  // Cyrillic, Chinese, and a character outside the basic plane (a surrogate pair, encoded in halves).
  b.header(3)
      .u1(1)
      .u2(18)
      .raw({0xD0, 0x9F, 0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 0xCE, 0xA9, 0x21, 0x3F})
      .string(1)
      .classInfo()
      .noMembers()
      .u2(0);
  const ItemList items = Collect(*Load(b));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, u"\u041F\u4E2D\u6587\U0001F600\u03A9!?");
}

TEST(SaveTranslatedClass, ChangesTheTranslatedLiteralsAndNothingElse) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  ItemList items = Collect(*cls);
  items[0].record.translation = u"\u041F\u0440\u0438";
  items[3].record.translation = u"go";
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);

  const std::unique_ptr<ClassFile> saved = LoadClassFile(dir.file("A.class"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->pool->getCount(), 17);
  const ItemList reread = Collect(*saved);
  ASSERT_EQ(reread.size(), 4u);
  EXPECT_EQ(reread[0].text, u"\u041F\u0440\u0438");
  EXPECT_EQ(reread[1].text, u"Shared") << "the other string sharing the entry keeps its text";
  EXPECT_EQ(reread[3].text, u"go");
  EXPECT_EQ(Utf8Bytes(*saved, reread[0].record.index), (Bytes{0xD0, 0x9F, 0xD1, 0x80, 0xD0, 0xB8}));
  EXPECT_EQ(saved->pool->getUtf8(saved->methods[0].nameIndex)->getText(), u"run");
  EXPECT_EQ(saved->pool->getUtf8(7)->getText(), u"Shared") << "the class name keeps its text";

  EXPECT_EQ(items[0].text, u"\u041F\u0440\u0438");
  EXPECT_EQ(items[0].record.index, reread[0].record.index);
  EXPECT_TRUE(items[0].record.translation.empty());
  EXPECT_EQ(items[1].text, u"Shared");
}

TEST(SaveTranslatedClass, TranslatingAgainReusesTheLiteralsOwnEntry) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  ItemList items = Collect(*cls);
  items[2].record.translation = u"one";
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
  const int32_t count = cls->pool->getCount();
  items[2].record.translation = u"two";
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
  EXPECT_EQ(cls->pool->getCount(), count);
  EXPECT_EQ(Collect(*LoadClassFile(dir.file("A.class")))[2].text, u"two");
}

TEST(SaveTranslatedClass, EqualTranslationsShareOneEntryAndKnownTextsAreReused) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  ItemList items = Collect(*cls);
  items[0].record.translation = u"same";
  items[1].record.translation = u"same";
  items[2].record.translation = u"run";  // already the method's name: pointing there changes nothing
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
  EXPECT_EQ(cls->pool->getCount(), 16);
  EXPECT_EQ(items[0].record.index, 15);
  EXPECT_EQ(items[1].record.index, 15);
  EXPECT_EQ(items[2].record.index, 13);
  EXPECT_EQ(cls->pool->getUtf8(13)->getText(), u"run");

  // The entry the two now share is rewritten only once neither uses its text any more.
  items[0].record.translation = u"first";
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
  EXPECT_EQ(cls->pool->getUtf8(15)->getText(), u"same");
  items[1].record.translation = u"second";
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
  EXPECT_EQ(cls->pool->getCount(), 17);
  const ItemList reread = Collect(*LoadClassFile(dir.file("A.class")));
  EXPECT_EQ(reread[0].text, u"first");
  EXPECT_EQ(reread[1].text, u"second");
  EXPECT_EQ(reread[2].text, u"run");
}

struct EncodingCase {
  const char* name;
  std::u16string translation;
  Bytes utf8;
};

class TranslationEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(TranslationEncodingTest, TranslationIsStoredAsTheClassFileEncodesIt) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  ItemList items = Collect(*cls);
  items[2].record.translation = GetParam().translation;
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
  EXPECT_EQ(Utf8Bytes(*cls, items[2].record.index), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    AnyScript, TranslationEncodingTest,
    testing::Values(EncodingCase{"Latin", u"Hi!", {'H', 'i', '!'}},
                    EncodingCase{"Cyrillic", u"\u041F\u0440\u0438", {0xD0, 0x9F, 0xD1, 0x80, 0xD0, 0xB8}},
                    EncodingCase{"EnDash", u"\u2013", {0xE2, 0x80, 0x93}},
                    EncodingCase{"Chinese", u"\u4E2D", {0xE4, 0xB8, 0xAD}},
                    EncodingCase{"Emoji", u"\U0001F600", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
                    EncodingCase{"ZeroCharacter", std::u16string(u"a\0b", 3), {'a', 0xC0, 0x80, 'b'}},
                    EncodingCase{"LineBreaks", u"a\r\nb", {'a', '\r', '\n', 'b'}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveTranslatedClass, TranslationTooLongIsRefusedAndNothingChanges) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  const Bytes before = Written(*cls);
  ItemList items = Collect(*cls);
  items[1].record.translation = u"ok";
  items[2].record.translation = std::u16string(32768, u'\u0430');  // two bytes each encoded: one too many
  const ItemList itemsBefore = items;
  const std::optional<std::string> error = SaveTranslatedClass(*cls, items, dir.file("A.class"));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("string 3 \"Hello\""), std::string::npos) << *error;
  EXPECT_NE(error->find("65536 bytes"), std::string::npos) << *error;
  EXPECT_EQ(dir.entries(), 0u);
  EXPECT_EQ(Written(*cls), before);
  EXPECT_EQ(items[1].record.translation, itemsBefore[1].record.translation);

  items[2].record.translation = std::u16string(32767, u'\u0430');
  EXPECT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
}

TEST(SaveTranslatedClass, FullPoolIsRefused) {
  TempDir dir;
  ClassBytes b;
  b.header(65535).utf8("x").string(1);
  for (int i = 3; i < 65535; ++i) b.u1(3).u4(0);
  const std::unique_ptr<ClassFile> cls = Load(b.classInfo().noMembers().u2(0));
  ItemList items = Collect(*cls);
  ASSERT_EQ(items.size(), 1u);
  items[0].record.translation = u"y";
  const std::optional<std::string> error = SaveTranslatedClass(*cls, items, dir.file("A.class"));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("string 1 \"x\""), std::string::npos) << *error;
  EXPECT_EQ(cls->pool->getCount(), 65535);
  EXPECT_EQ(dir.entries(), 0u);
}

TEST(SaveTranslatedClass, FailedWriteLeavesClassItemsAndFileAsTheyWere) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  ItemList items = Collect(*cls);
  items[0].record.translation = u"first";
  ASSERT_EQ(SaveTranslatedClass(*cls, items, dir.file("A.class")), std::nullopt);
  const Bytes before = Written(*cls);
  const ItemList itemsBefore = items;

  items[0].record.translation = u"again";
  items[2].record.translation = u"new";
  std::filesystem::create_directory(dir.file("Folder.class"));
  for (const std::string& path : {dir.file("Folder.class"), dir.file("missing/A.class")}) {
    const std::optional<std::string> error = SaveTranslatedClass(*cls, items, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(path), std::string::npos) << *error;
    EXPECT_EQ(Written(*cls), before);
    EXPECT_EQ(items[0].text, itemsBefore[0].text);
    EXPECT_EQ(items[0].record.translation, u"again");
    EXPECT_EQ(items[2].record.index, itemsBefore[2].record.index);
  }
  EXPECT_EQ(ReadFileBytes(dir.file("A.class")), before);
}
}  // namespace
