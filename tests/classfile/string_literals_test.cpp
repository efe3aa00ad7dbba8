/*
 * Tests how string literals are found and translated. Collect lists the String entries whose Utf8
 * text decodes and is not empty; TranslateClass builds the translated class bytes in memory; Save
 * writes them with SaveFile; and only then does Commit apply them to the class and move each
 * translation into its item's text, repointing the item at its Utf8 entry. The tests check pool
 * growth and entry sharing, modified UTF-8 output, and that a too-long text, a full pool, a failed
 * write, a changed literal count, a dangling index or an unwritable in-memory model leave the
 * class, its items and the file as they were.
 */
#include <gtest/gtest.h>

#include "class_bytes.h"
#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "classfile/string_literals.h"
#include "io/atomic_save.h"
#include "support/temp_dir.h"

#include <functional>

namespace {
using Bytes = std::vector<uint8_t>;

// Strings 4 and 9 share Utf8 7, which also names class 8; string 14's text "run" is also the name
// of the one method. Strings 5, 6, 10 and 11 name an empty, an undecodable, no and a Class entry.
ClassBytes Literals() {
  ClassBytes b;
  // Slots: 1 "Hello", 2 "", 3 undecodable bytes, 4 String→7, 5 String→2, 6 String→3, 7 "Shared", 8
  // Class→7, 9 String→7, 10 String→0, 11 String→8, 12 String→1, 13 "run", 14 String→13.
  b.header(15).utf8("Hello").utf8("").u1(1).u2(2).raw({0xC3, 0x41}).string(7).string(2).string(3);
  b.utf8("Shared").u1(7).u2(7).string(7).string(0).string(8).string(1).utf8("run").string(13);
  // Class 8, no super, interfaces or fields, and one method named by 13 with descriptor 1, so
  // "run" and "Hello" are both also used outside the literals.
  return b.u2(0x21).u2(8).u2(0).u2(0).u2(0).u2(1).u2(1).u2(13).u2(1).u2(0).u2(0);
}

// Reports a failed load as a non-fatal test failure and returns null in its place.
std::unique_ptr<ClassFile> Loaded(Result<std::unique_ptr<ClassFile>> cls) {
  if (!cls) {
    ADD_FAILURE() << cls.error().message;
    return nullptr;
  }
  return std::move(*cls);
}

std::unique_ptr<ClassFile> Load(const ClassBytes& bytes) { return Loaded(ReadClassFile(bytes.bytes)); }

std::unique_ptr<ClassFile> LoadFile(const std::string& path) { return Loaded(LoadClassFile(path)); }

// A literal with the translation a test gives it, kept beside the class as the document keeps it.
struct TestRecord : data {
  // What Replacements hands to TranslateClass and what Commit moves into the item's text; when it
  // is empty, the literal is left as it is.
  std::u16string translation;
};
struct TestItem {
  std::u16string text;
  TestRecord record;
};
using TestItems = std::vector<TestItem>;

// Each Replacement carries the item's position in the list, its String entry's index and the
// translation; the position is how Commit finds the item again.
std::vector<Replacement> Replacements(const TestItems& items) {
  std::vector<Replacement> replacements;
  for (std::size_t i = 0; i < items.size(); ++i) {
    replacements.push_back({i, items[i].record.stringIndex, items[i].record.translation});
  }
  return replacements;
}

// As the document takes a translated class in: each translation becomes its literal's text.
void Commit(ClassTranslation& translation, TestItems& items) {
  // commit() applies the translated class (the class is unchanged until then) and returns the
  // literals it changed; for those items only, the text takes the translation, the translation is
  // cleared and the index moves to the Utf8 entry now holding the text.
  for (const TranslationPlan::Literal& literal : translation.commit()) {
    TestItem& item = items.at(literal.position);
    item.text = std::exchange(item.record.translation, std::u16string());
    item.record.index = literal.utf8Index;
  }
}

// Translates the class and saves it as the document does: the translation is committed only once
// the file is in place. Empty when the save succeeded, else its message.
std::string Save(ClassFile& cls, TestItems& items, const std::string& path) {
  // TranslateClass fails before anything is written, and a failing SaveFile returns before Commit,
  // so in either case the class and items stay as they were and only the message comes back.
  Result<ClassTranslation> translation = TranslateClass(cls, Replacements(items));
  if (!translation) return translation.error().message;
  if (Result<SaveMode> saved = SaveFile(path, translation->bytes()); !saved) return saved.error().message;
  Commit(*translation, items);
  return {};
}

TestItems Collect(const ClassFile& cls) {
  ItemList collected;
  cls.collectStrings(collected);
  TestItems items;
  // Each item starts with the loaded text and record and an empty translation.
  for (const StringItem& item : collected) items.push_back({item.text, {item.record, {}}});
  return items;
}

Bytes Written(const ClassFile& cls) {
  DataOutput out;
  cls.write(out);
  return out.bytes();
}

Bytes Utf8Bytes(const ClassFile& cls, int32_t index) {
  // Returns the stored bytes, not the decoded text, so tests can check the exact encoding.
  const std::span<const uint8_t> bytes = cls.pool->getUtf8(index)->getBytes();
  return {bytes.begin(), bytes.end()};
}

TEST(CollectStrings, OneItemPerStringEntryWithText) {
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  const TestItems items = Collect(*cls);
  // Strings 5, 6, 10 and 11 are left out, so four remain in pool order, and Strings 4 and 9 both
  // report Utf8 7.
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
  // The 18 bytes split as 2 + 3 + 3 + 6 + 2 + 1 + 1, and the six-byte pair of halves becomes one
  // surrogate pair, giving eight UTF-16 units.
  const TestItems items = Collect(*Load(b));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, u"\u041F\u4E2D\u6587\U0001F600\u03A9!?");
}

TEST(TranslateClass, ChangesTheTranslatedLiteralsAndNothingElse) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  TestItems items = Collect(*cls);
  items[0].record.translation = u"\u041F\u0440\u0438";
  items[3].record.translation = u"go";
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");

  const std::unique_ptr<ClassFile> saved = LoadFile(dir.file("A.class"));
  ASSERT_NE(saved, nullptr);
  // Two new Utf8 entries take the count from 15 to 17: Utf8 7 also names class 8 and Utf8 13 also
  // names the method, and both keep their text.
  EXPECT_EQ(saved->pool->getCount(), 17);
  const TestItems reread = Collect(*saved);
  ASSERT_EQ(reread.size(), 4u);
  EXPECT_EQ(reread[0].text, u"\u041F\u0440\u0438");
  EXPECT_EQ(reread[1].text, u"Shared") << "the other string sharing the entry keeps its text";
  EXPECT_EQ(reread[3].text, u"go");
  EXPECT_EQ(Utf8Bytes(*saved, reread[0].record.index), (Bytes{0xD0, 0x9F, 0xD1, 0x80, 0xD0, 0xB8}));
  EXPECT_EQ(saved->pool->getUtf8(saved->methods[0].nameIndex)->getText(), u"run");
  EXPECT_EQ(saved->pool->getUtf8(7)->getText(), u"Shared") << "the class name keeps its text";

  // The test's items were committed too: text replaced, translation cleared and index moved to the
  // new entry, while item 1 had no translation and is untouched.
  EXPECT_EQ(items[0].text, u"\u041F\u0440\u0438");
  EXPECT_EQ(items[0].record.index, reread[0].record.index);
  EXPECT_TRUE(items[0].record.translation.empty());
  EXPECT_EQ(items[1].text, u"Shared");
}

TEST(TranslateClass, TranslatingAgainReusesTheLiteralsOwnEntry) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  TestItems items = Collect(*cls);
  items[2].record.translation = u"one";
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");
  // Utf8 1 "Hello" is also the method's descriptor, so the first save adds an entry and Commit
  // points item 2 at it; the second save rewrites that entry, which only this literal uses, so the
  // count stays.
  const int32_t count = cls->pool->getCount();
  items[2].record.translation = u"two";
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");
  EXPECT_EQ(cls->pool->getCount(), count);
  EXPECT_EQ(Collect(*LoadFile(dir.file("A.class")))[2].text, u"two");
}

TEST(TranslateClass, EqualTranslationsShareOneEntryAndKnownTextsAreReused) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  TestItems items = Collect(*cls);
  items[0].record.translation = u"same";
  items[1].record.translation = u"same";
  items[2].record.translation = u"run";  // already the method's name: pointing there changes nothing
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");
  // 15 plus one shared entry for "same" makes 16; "run" already exists as entry 13, so item 2 is
  // pointed there and nothing is added for it.
  EXPECT_EQ(cls->pool->getCount(), 16);
  EXPECT_EQ(items[0].record.index, 15);
  EXPECT_EQ(items[1].record.index, 15);
  EXPECT_EQ(items[2].record.index, 13);
  EXPECT_EQ(cls->pool->getUtf8(13)->getText(), u"run");

  // The entry the two now share is rewritten only once neither uses its text any more.
  items[0].record.translation = u"first";
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");
  // Entry 15 still holds string 9's text, so "first" goes to a new entry 16 and the count reaches
  // 17.
  EXPECT_EQ(cls->pool->getUtf8(15)->getText(), u"same");
  items[1].record.translation = u"second";
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");
  // Now only item 1 uses entry 15, so "second" rewrites it in place and the count stays at 17.
  EXPECT_EQ(cls->pool->getCount(), 17);
  const TestItems reread = Collect(*LoadFile(dir.file("A.class")));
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
  TestItems items = Collect(*cls);
  items[2].record.translation = GetParam().translation;
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");
  EXPECT_EQ(Utf8Bytes(*cls, items[2].record.index), GetParam().utf8);
}

// Class files use modified UTF-8: a NUL takes the two bytes 0xC0 0x80 and a character beyond
// U+FFFF is written as its two surrogates, three bytes each, while CR and LF pass through.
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

TEST(TranslateClass, TranslationTooLongIsRefusedAndNothingChanges) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  const Bytes before = Written(*cls);
  TestItems items = Collect(*cls);
  items[1].record.translation = u"ok";
  items[2].record.translation = std::u16string(32768, u'\u0430');  // two bytes each encoded: one too many
  const TestItems itemsBefore = items;
  const std::string error = Save(*cls, items, dir.file("A.class"));
  // Item 2 is reported by its 1-based position 3 and its old text; 32768 × 2 = 65536 bytes exceeds
  // the 65535 a u2 length allows.
  EXPECT_NE(error.find("string 3 \"Hello\""), std::string::npos) << error;
  EXPECT_NE(error.find("65536 bytes"), std::string::npos) << error;
  // No file was written and no item was committed, not even item 1, whose translation was valid.
  EXPECT_EQ(dir.entries(), 0u);
  EXPECT_EQ(Written(*cls), before);
  EXPECT_EQ(items[1].record.translation, itemsBefore[1].record.translation);

  // 32767 × 2 = 65534 bytes fits, and the same save then succeeds.
  items[2].record.translation = std::u16string(32767, u'\u0430');
  EXPECT_EQ(Save(*cls, items, dir.file("A.class")), "");
}

TEST(TranslateClass, FullPoolIsRefused) {
  TempDir dir;
  ClassBytes b;
  // Slot 1 "x", slot 2 the String, then Integers up to slot 65534: count 65535, the most a u2
  // holds, leaving no slot for a new entry.
  b.header(65535).utf8("x").string(1);
  for (int i = 3; i < 65535; ++i) b.u1(3).u4(0);
  const std::unique_ptr<ClassFile> cls = Load(b.classInfo().noMembers().u2(0));
  TestItems items = Collect(*cls);
  ASSERT_EQ(items.size(), 1u);
  items[0].record.translation = u"y";
  const std::string error = Save(*cls, items, dir.file("A.class"));
  EXPECT_NE(error.find("string 1 \"x\""), std::string::npos) << error;
  EXPECT_EQ(cls->pool->getCount(), 65535);
  EXPECT_EQ(dir.entries(), 0u);
}

TEST(TranslateClass, FailedWriteLeavesClassItemsAndFileAsTheyWere) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  TestItems items = Collect(*cls);
  items[0].record.translation = u"first";
  ASSERT_EQ(Save(*cls, items, dir.file("A.class")), "");
  const Bytes before = Written(*cls);
  const TestItems itemsBefore = items;

  items[0].record.translation = u"again";
  items[2].record.translation = u"new";
  // A directory at the target path and a path whose folder is missing both make SaveFile fail, and
  // each error names the path.
  std::filesystem::create_directory(dir.file("Folder.class"));
  for (const std::string& path : {dir.file("Folder.class"), dir.file("missing/A.class")}) {
    const std::string error = Save(*cls, items, path);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(Written(*cls), before);
    EXPECT_EQ(items[0].text, itemsBefore[0].text);
    // The pending translation stays on the item, uncommitted.
    EXPECT_EQ(items[0].record.translation, u"again");
    EXPECT_EQ(items[2].record.index, itemsBefore[2].record.index);
  }
  // The file from the first save is still intact.
  EXPECT_EQ(ReadFileBytes(dir.file("A.class")), before);
}

TEST(TranslateClass, BuildsTheClassInMemoryAndChangesItOnlyWhenCommitted) {
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  const Bytes before = Written(*cls);
  TestItems items = Collect(*cls);
  items[0].record.translation = u"\u041F\u0440\u0438";
  items[3].record.translation = u"go";
  const TestItems untouched = items;
  Bytes translated;
  {
    const Result<ClassTranslation> translation = TranslateClass(*cls, Replacements(items));
    ASSERT_TRUE(translation.ok()) << translation.error().message;
    translated = translation->bytes();
  }
  EXPECT_EQ(Written(*cls), before) << "dropped uncommitted, the class is as it was";
  // Still 15: building the translation added nothing to the live pool.
  EXPECT_EQ(cls->pool->getCount(), 15);
  const TestItems reread = Collect(*Load(ClassBytes{translated}));
  ASSERT_EQ(reread.size(), 4u);
  EXPECT_EQ(reread[0].text, u"\u041F\u0440\u0438");
  EXPECT_EQ(reread[3].text, u"go");

  Result<ClassTranslation> translation = TranslateClass(*cls, Replacements(items));
  ASSERT_TRUE(translation.ok());
  // A moved-to translation must still commit, and equal inputs must give equal bytes.
  ClassTranslation moved = std::move(*translation);
  EXPECT_EQ(moved.bytes(), translated) << "the same items give the same class";
  EXPECT_EQ(items[0].text, untouched[0].text) << "nothing changes in the items before commit";
  Commit(moved, items);
  EXPECT_EQ(Written(*cls), translated);
  EXPECT_EQ(items[0].text, u"\u041F\u0440\u0438");
  EXPECT_TRUE(items[0].record.translation.empty());
  EXPECT_EQ(items[0].record.index, reread[0].record.index);
  EXPECT_EQ(items[1].text, untouched[1].text);
}

// A translation that would make the class list another number of literals is not applied: an
// item for a String entry the class does not list (its text is undecodable) would add one.
TEST(TranslateClass, ClassThatWouldListOtherLiteralsIsNeverCommitted) {
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  const Bytes before = Written(*cls);
  TestItems items = Collect(*cls);
  // data{3, 6} is Utf8 3 and String 6; the translation "abc" would make String 6 decodable, so it
  // would be listed as a fifth literal.
  items.push_back({u"", {data{3, 6}, u"abc"}});
  const Result<ClassTranslation> translation = TranslateClass(*cls, Replacements(items));
  ASSERT_FALSE(translation.ok());
  EXPECT_EQ(translation.error().message, "The translated class would list 5 string literals instead of 4.");
  EXPECT_EQ(Written(*cls), before);
}

// The model in memory can hold what no class file can say; such a class is never written.
struct CorruptionCase {
  const char* name;
  std::function<void(ClassFile&)> corrupt;
  std::string message;
};

class CorruptClassTest : public testing::TestWithParam<CorruptionCase> {};

TEST_P(CorruptClassTest, WrittenClassThatWouldNotLoadAgainIsNeverCommitted) {
  TempDir dir;
  const std::unique_ptr<ClassFile> cls = Load(Literals());
  // The corruption goes in before the baseline is taken, so before is the corrupted class as
  // DataOutput writes it.
  GetParam().corrupt(*cls);
  const Bytes before = Written(*cls);
  TestItems items = Collect(*cls);
  items[0].record.translation = u"new";
  const TestItems itemsBefore = items;
  EXPECT_EQ(Save(*cls, items, dir.file("A.class")), GetParam().message);
  EXPECT_EQ(Written(*cls), before);
  EXPECT_EQ(items[0].text, itemsBefore[0].text);
  EXPECT_EQ(items[0].record.translation, u"new");
  EXPECT_EQ(dir.entries(), 0u);
}

// Entry 4 is a String rather than a Utf8, and 65536 bytes or interfaces are one more than a u2
// count holds.
INSTANTIATE_TEST_SUITE_P(
    InMemory, CorruptClassTest,
    testing::Values(
        CorruptionCase{"AttributeNamedByAString",
                       [](ClassFile& cls) { cls.attributes.push_back(std::make_unique<AttrInfo>(4, 0)); },
                       "The translated class would not load again: Inconsistent reference to Constant Pool."},
        CorruptionCase{"AttributeShorterThanItsLength",
                       [](ClassFile& cls) { cls.attributes.push_back(std::make_unique<AttrInfo>(1, 5)); },
                       "The translated class would not load again: Unexpected end of file."},
        CorruptionCase{"Utf8LongerThanAU2Holds",
                       [](ClassFile& cls) { cls.pool->getUtf8(2)->setBytes(std::string(65536, 'a')); },
                       "The translated class does not fit the class-file format: a count or length is too large."},
        CorruptionCase{"MoreInterfacesThanAU2Holds", [](ClassFile& cls) { cls.interfaces.resize(65536, 8); },
                       "The translated class does not fit the class-file format: a count or length is too large."}),
    [](const auto& info) { return std::string(info.param.name); });

// Pool: 1 "x", 2 String "x", 3 "Code", 4 "ConstantValue", 5 "Exceptions", 6 "InnerClasses",
// 7 "LocalVariableTable", 8 "SourceFile", 9 Class "x", 10 "I", then one more entry if given.
struct Shape {
  // Bytes of an optional entry for slot 11; empty means the pool stops at slot 10.
  ClassBytes entry;
  // 9 is the Class entry for "x", and 0 means no super class.
  uint32_t thisClass = 9;
  uint32_t superClass = 0;
  ClassBytes interfaces = ClassBytes().u2(0);
  ClassBytes fields = ClassBytes().u2(0);
  ClassBytes methods = ClassBytes().u2(0);
  ClassBytes attributes = ClassBytes().u2(0);
};

ClassBytes Build(const Shape& shape) {
  ClassBytes b;
  // The count is 11 for slots 1 to 10, or 12 when a slot 11 entry is given.
  b.header(shape.entry.bytes.empty() ? 11 : 12).utf8("x").string(1).utf8("Code").utf8("ConstantValue");
  b.utf8("Exceptions").utf8("InnerClasses").utf8("LocalVariableTable").utf8("SourceFile").u1(7).u2(1).utf8("I");
  b.raw(shape.entry.bytes).u2(0x21).u2(shape.thisClass).u2(shape.superClass).raw(shape.interfaces.bytes);
  return b.raw(shape.fields.bytes).raw(shape.methods.bytes).raw(shape.attributes.bytes);
}

// A method whose Code has one exception entry catching `catchType` and the nested attribute given.
ClassBytes MethodWithCode(uint32_t catchType, const ClassBytes& nested = ClassBytes().u2(0)) {
  ClassBytes code;
  // Code: max stack 1, max locals 1, the single byte 0xB1, and one exception entry covering 0 to 1
  // with handler 0; `nested` supplies the attribute count and the attributes.
  code.u2(1).u2(1).u4(1).u1(0xB1).u2(1).u2(0).u2(1).u2(0).u2(catchType).raw(nested.bytes);
  ClassBytes b;
  // One method: access 0, name 1, descriptor 10 "I", and one attribute named by 3 "Code" whose
  // length is the body just built.
  b.u2(1).u2(0).u2(1).u2(10).u2(1).u2(3).u4(static_cast<uint32_t>(code.bytes.size()));
  return b.raw(code.bytes);
}

// 999 lies past either pool size that Build makes.
constexpr uint32_t Far = 999;

struct DanglingCase {
  const char* name;
  std::function<void(Shape&)> shape;
  // The index the refusal message must name; cases that use Far leave it at 999.
  uint32_t index = Far;
};

class DanglingReferenceTest : public testing::TestWithParam<DanglingCase> {};

TEST_P(DanglingReferenceTest, ClassLoadsAndIsKeptButNotTranslated) {
  Shape shape;
  GetParam().shape(shape);
  const ClassBytes bytes = Build(shape);
  const std::unique_ptr<ClassFile> cls = Load(bytes);
  ASSERT_NE(cls, nullptr);
  // Loading accepts such an index, and the class writes back unchanged.
  EXPECT_EQ(Written(*cls), bytes.bytes);
  TestItems items = Collect(*cls);
  ASSERT_EQ(items.size(), 1u) << "a String that names no Utf8 entry is not listed";
  {
    const Result<ClassTranslation> untranslated = TranslateClass(*cls, Replacements(items));
    ASSERT_TRUE(untranslated.ok()) << untranslated.error().message;
    EXPECT_EQ(untranslated->bytes(), bytes.bytes) << "with nothing translated, the class is written as it is";
  }
  items[0].record.translation = u"y";
  const Result<ClassTranslation> translation = TranslateClass(*cls, Replacements(items));
  ASSERT_FALSE(translation.ok());
  // The refusal names the dangling index and the pool count, 11 or 12.
  EXPECT_EQ(translation.error().message, "The class refers to constant-pool entry " +
                                             std::to_string(GetParam().index) + ", past the end of its pool (" +
                                             std::to_string(cls->pool->getCount()) +
                                             " entries); it cannot be translated safely.");
  EXPECT_EQ(Written(*cls), bytes.bytes);
}

// Far is used everywhere but StringJustPastTheEnd, where index 12 equals the count of the 12-slot
// pool and so is the first index past it.
INSTANTIATE_TEST_SUITE_P(
    EveryParsedIndex, DanglingReferenceTest,
    testing::Values(
        DanglingCase{"String", [](Shape& s) { s.entry.string(Far); }},
        DanglingCase{"StringJustPastTheEnd", [](Shape& s) { s.entry.string(12); }, 12},
        DanglingCase{"Class", [](Shape& s) { s.entry.u1(7).u2(Far); }},
        DanglingCase{"FieldrefClass", [](Shape& s) { s.entry.u1(9).u2(Far).u2(1); }},
        DanglingCase{"MethodrefNameAndType", [](Shape& s) { s.entry.u1(10).u2(9).u2(Far); }},
        DanglingCase{"InterfaceMethodref", [](Shape& s) { s.entry.u1(11).u2(9).u2(Far); }},
        DanglingCase{"NameAndTypeDescriptor", [](Shape& s) { s.entry.u1(12).u2(1).u2(Far); }},
        DanglingCase{"MethodHandle", [](Shape& s) { s.entry.u1(15).u1(6).u2(Far); }},
        DanglingCase{"MethodType", [](Shape& s) { s.entry.u1(16).u2(Far); }},
        DanglingCase{"DynamicNameAndType", [](Shape& s) { s.entry.u1(17).u2(0).u2(Far); }},
        DanglingCase{"InvokeDynamicNameAndType", [](Shape& s) { s.entry.u1(18).u2(0).u2(Far); }},
        DanglingCase{"Module", [](Shape& s) { s.entry.u1(19).u2(Far); }},
        DanglingCase{"Package", [](Shape& s) { s.entry.u1(20).u2(Far); }},
        DanglingCase{"ThisClass", [](Shape& s) { s.thisClass = Far; }},
        DanglingCase{"SuperClass", [](Shape& s) { s.superClass = Far; }},
        DanglingCase{"Interface", [](Shape& s) { s.interfaces = ClassBytes().u2(2).u2(9).u2(Far); }},
        DanglingCase{"FieldName", [](Shape& s) { s.fields = ClassBytes().u2(1).u2(0).u2(Far).u2(10).u2(0); }},
        DanglingCase{"MethodDescriptor", [](Shape& s) { s.methods = ClassBytes().u2(1).u2(0).u2(1).u2(Far).u2(0); }},
        DanglingCase{"ConstantValue",
                     [](Shape& s) { s.fields = ClassBytes().u2(1).u2(0).u2(1).u2(10).u2(1).u2(4).u4(2).u2(Far); }},
        DanglingCase{"Exceptions",
                     [](Shape& s) { s.methods = ClassBytes().u2(1).u2(0).u2(1).u2(10).u2(1).u2(5).u4(4).u2(1).u2(Far); }},
        DanglingCase{"CodeCatchType", [](Shape& s) { s.methods = MethodWithCode(Far); }},
        DanglingCase{"LocalVariableName",
                     [](Shape& s) {
                       // Nested LocalVariableTable (name 7), length 12: one entry with start 0,
                       // length 1, name Far, descriptor 10 and slot 0.
                       s.methods = MethodWithCode(0, ClassBytes().u2(1).u2(7).u4(12).u2(1).u2(0).u2(1).u2(Far).u2(10).u2(0));
                     }},
        DanglingCase{"InnerClassOuter",
                     [](Shape& s) { s.attributes = ClassBytes().u2(1).u2(6).u4(10).u2(1).u2(9).u2(Far).u2(0).u2(0); }},
        DanglingCase{"SourceFile", [](Shape& s) { s.attributes = ClassBytes().u2(1).u2(8).u4(2).u2(Far); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TranslateClass, IndexesThatAreNotIntoThePoolOrNameItsLastSlotDoNotStopIt) {
  // A Dynamic entry's first index is into the bootstrap methods; the last slot is inside the pool.
  for (const ClassBytes& entry : {ClassBytes().u1(17).u2(Far).u2(1), ClassBytes().string(11)}) {
    Shape shape;
    shape.entry = entry;
    const std::unique_ptr<ClassFile> cls = Load(Build(shape));
    TestItems items = Collect(*cls);
    items[0].record.translation = u"y";
    const Result<ClassTranslation> translation = TranslateClass(*cls, Replacements(items));
    EXPECT_TRUE(translation.ok()) << translation.error().message;
  }
}
}  // namespace
