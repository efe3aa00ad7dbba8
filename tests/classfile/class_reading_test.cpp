/*
 * Feeds hand-built byte sequences to ReadClassFile and checks two outcomes. Refused inputs give no
 * class and only the first failure's message, with an empty detail. Kept inputs load and, written
 * back through DataOutput, reproduce the input byte for byte with no count overflowing its field.
 * The helpers build pools and attributes around the one feature under test. Two plain tests cover
 * writing, which recomputes a Code length and drops bytes after the class, and LoadClassFile,
 * which reports the path and errno of an unreadable file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "class_bytes.h"
#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "support/temp_dir.h"

namespace {
// Pool: 1 "Code", 2 "Foo", 3 a String, 4-5 a Long and its hole. A class attribute named by
// `nameIndex` with the given body follows.
ClassBytes WithClassAttribute(uint32_t nameIndex, std::function<void(ClassBytes&)> body) {
  ClassBytes b;
  // header(6) gives slots 1 to 5: the Long's tag and two u4 halves fill slot 4 and its unusable
  // slot 5. Then come no fields or methods, one class attribute, and its name index.
  b.header(6).utf8("Code").utf8("Foo").string(2).u1(5).u4(0).u4(7);
  b.classInfo().noMembers().u2(1).u2(nameIndex);
  body(b);
  return b;
}

ClassBytes RawAttribute(uint32_t nameIndex) {
  // Length 3 matches the three body bytes, so only the name index decides whether the class loads.
  return WithClassAttribute(nameIndex, [](ClassBytes& b) { b.u4(3).raw({1, 2, 3}); });
}

// A Code attribute whose only nested attribute is again Code, `depth` times over.
ClassBytes NestedCode(int depth) {
  ClassBytes b;
  b.header(2).utf8("Code").classInfo().noMembers().u2(1);
  // Each Code body has 12 fixed bytes (max stack, max locals, code length, exception count,
  // attribute count), and each nested attribute adds a 6-byte header, so level i claims 12 + 18 ×
  // (depth − i); for depth 1 the outer length is 30 and the inner one 12.
  for (int i = 0; i < depth; ++i) b.u2(1).u4(12 + 18 * static_cast<uint32_t>(depth - i)).u2(0).u2(0).u4(0).u2(0).u2(1);
  b.u2(1).u4(12).u2(0).u2(0).u4(0).u2(0).u2(0);
  return b;
}

// A pool of `count` slots whose last entry is a Long or Double, so that its second slot would lie
// past the end; all the entries before it are Integers.
ClassBytes WideEntryLast(uint32_t count, uint8_t tag) {
  ClassBytes b;
  b.header(count);
  // For count 2 no Integers are written and the Long lands in slot 1, whose second slot would be
  // 2, equal to the count.
  for (uint32_t i = 1; i < count - 1; ++i) b.u1(3).u4(i);
  return b.u1(tag).u4(1).u4(2).classInfo().noMembers().u2(0);
}

// A Code attribute whose length, as written, is more than a u4 holds: a nested Synthetic claims
// a body of nearly 4 GiB that it does not have.
ClassBytes CodeTooLongToWrite() {
  ClassBytes b;
  b.header(3).utf8("Code").utf8("Synthetic").classInfo().noMembers().u2(1);
  // The stated length 18 covers the 12 fixed bytes and the nested 6-byte header; adding the
  // claimed body gives 18 + 0xFFFFFFF0 = 0x100000002.
  return b.u2(1).u4(18).u2(0).u2(0).u4(0).u2(0).u2(1).u2(2).u4(0xFFFFFFF0);
}

ClassBytes Truncated(ClassBytes b, std::size_t cut) {
  b.bytes.resize(b.bytes.size() - cut);
  return b;
}

struct RefusedCase {
  const char* name;
  ClassBytes bytes;
  std::string_view message;
};

class RefusedClassTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedClassTest, YieldsNoClassButTheFirstFailure) {
  const Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(GetParam().bytes.bytes);
  ASSERT_FALSE(cls.ok());
  EXPECT_EQ(cls.error().message, GetParam().message);
  EXPECT_EQ(cls.error().detail, "");
}

const ClassBytes valid = RawAttribute(2);

// Indices run from 1 to count − 1, so in the count-6 pool WithClassAttribute builds, 0, 6 and
// 0xFFFF fall outside it, 5 is the Long's hole and 3 names a String. The huge counts and lengths
// must be refused with UnexpectedEnd, and 100000 nested Codes with NestedTooDeep.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedClassTest,
    testing::Values(
        RefusedCase{"BadMagic", ClassBytes().u4(0xCAFEBABF).u2(0).u2(49).u2(1), messages::NotAClassFile},
        RefusedCase{"TextFile", ClassBytes().raw("hello, world\n"), messages::NotAClassFile},
        RefusedCase{"Empty", ClassBytes(), messages::UnexpectedEnd},
        RefusedCase{"MagicOnly", ClassBytes().u4(0xCAFEBABE), messages::UnexpectedEnd},
        RefusedCase{"TagTwo", ClassBytes().header(2).u1(2).u2(0), messages::NoInputStream},
        RefusedCase{"TagThirteen", ClassBytes().header(2).u1(13).u2(0), messages::NoInputStream},
        RefusedCase{"TagTwentyOne", ClassBytes().header(2).u1(21).u2(0), messages::NoInputStream},
        RefusedCase{"AttributeNameZero", RawAttribute(0), messages::InconsistentPoolReference},
        RefusedCase{"AttributeNameInLongHole", RawAttribute(5), messages::InconsistentPoolReference},
        RefusedCase{"AttributeNameBeyondPool", RawAttribute(6), messages::InconsistentPoolReference},
        RefusedCase{"AttributeNameHighBit", RawAttribute(0xFFFF), messages::InconsistentPoolReference},
        RefusedCase{"AttributeNameIsString", RawAttribute(3), messages::InconsistentPoolReference},
        RefusedCase{"CutInUtf8", Truncated(ClassBytes().header(2).utf8("abcdef"), 2), messages::UnexpectedEnd},
        RefusedCase{"CutBeforeLastEntry", ClassBytes().header(3).utf8("a"), messages::UnexpectedEnd},
        RefusedCase{"CutAfterPool", ClassBytes().header(2).utf8("a"), messages::UnexpectedEnd},
        RefusedCase{"CutInRawBody", Truncated(valid, 1), messages::UnexpectedEnd},
        RefusedCase{"HugeRawLength",
                    WithClassAttribute(2, [](ClassBytes& b) { b.u4(0xFFFFFFF0).raw({1, 2, 3}); }),
                    messages::UnexpectedEnd},
        RefusedCase{"HugeCodeLength",
                    WithClassAttribute(1, [](ClassBytes& b) { b.u4(20).u2(1).u2(1).u4(0xFFFFFFF0); }),
                    messages::UnexpectedEnd},
        RefusedCase{"HugeFieldCount", ClassBytes().header(1).classInfo().u2(0xFFFF), messages::UnexpectedEnd},
        RefusedCase{"HugePoolCount", ClassBytes().header(0xFFFF).utf8("a"), messages::UnexpectedEnd},
        RefusedCase{"CodeNestedDeeply", NestedCode(100000), messages::NestedTooDeep},
        RefusedCase{"LongInLastSlot", WideEntryLast(2, 5), messages::WideEntryInLastSlot},
        RefusedCase{"DoubleInLastSlot", WideEntryLast(3, 6), messages::WideEntryInLastSlot},
        // A 16-bit slot counter would step from 65534 past 65535 back to 0 here.
        RefusedCase{"LongInSlot65534", WideEntryLast(65535, 5), messages::WideEntryInLastSlot},
        RefusedCase{"CodeLongerThanAU4Holds", CodeTooLongToWrite(), messages::CodeTooLong}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeptCase {
  const char* name;
  ClassBytes bytes;
};

class KeptClassTest : public testing::TestWithParam<KeptCase> {};

// fits() stays true only if no count or length written overflowed its field, so matching bytes
// alone do not pass the test.
TEST_P(KeptClassTest, LoadsAndWritesBackTheSameBytes) {
  const Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(GetParam().bytes.bytes);
  ASSERT_TRUE(cls.ok()) << cls.error().message;
  DataOutput out;
  (*cls)->write(out);
  EXPECT_EQ(out.bytes(), GetParam().bytes.bytes);
  EXPECT_TRUE(out.fits());
}

ClassBytes LargePool() {
  ClassBytes b;
  // 40000 Integers fill slots 1 to 40000, so the count and the largest indices lie above the
  // signed 16-bit range.
  b.header(40001);
  for (uint32_t i = 1; i < 40001; ++i) b.u1(3).u4(i);
  return b.classInfo().noMembers().u2(0);
}

ClassBytes LongUtf8() {
  return ClassBytes().header(2).utf8(std::string(65535, 'x')).classInfo().noMembers().u2(0);
}

// Every constant kind of the current format, numbers with their top bits set.
ClassBytes AllConstantKinds() {
  ClassBytes b;
  // Slots: 1 Utf8, 2 Integer, 3 Float, 4–5 Long, 6–7 Double, 8 Class, 9 String, 10–12 the three
  // ref kinds, 13 NameAndType, 14 MethodHandle, 15 MethodType, 16 Dynamic, 17 InvokeDynamic, 18
  // Module, 19 Package, hence the count of 20.
  b.header(20).utf8("A").u1(3).u4(0x80000001).u1(4).u4(0xFFC00000).u1(5).u4(0xFFFFFFFF).u4(1);
  b.u1(6).u4(0x7FF80000).u4(0).u1(7).u2(1).u1(8).u2(0xFFFF).u1(9).u2(7).u2(12).u1(10).u2(7).u2(12);
  b.u1(11).u2(7).u2(12).u1(12).u2(1).u2(1).u1(15).u1(6).u2(10).u1(16).u2(1).u1(17).u2(0).u2(12);
  b.u1(18).u2(1).u2(12).u1(19).u2(1).u1(20).u2(1);
  return b.u2(0x8001).u2(7).u2(0).u2(0).noMembers().u2(0);
}

// A field with ConstantValue; a method whose Code holds an exception entry and the table kinds,
// beside raw attributes of every sort; class attributes InnerClasses, SourceFile and a raw one.
ClassBytes ParsedAndRawAttributes() {
  ClassBytes code;
  // Code body: max stack 2, max locals 1, three code bytes, one exception entry covering 0 to 1
  // with handler 2 and catch type 0, then three nested attributes, each length counting only the
  // bytes after it.
  code.u2(2).u2(1).u4(3).raw({0x2A, 0xB1, 0}).u2(1).u2(0).u2(1).u2(2).u2(0).u2(3);
  code.u2(2).u4(6).u2(1).u2(0).u2(7);                      // LineNumberTable
  code.u2(3).u4(12).u2(1).u2(0).u2(3).u2(1).u2(1).u2(0);   // LocalVariableTable
  code.u2(7).u4(4).raw({0, 1, 2, 3});                      // StackMapTable, raw
  ClassBytes b;
  // The Utf8 entries take slots 1 to 11 in this order, and the attribute name indices below are
  // these slots; "code" in slot 6 differs from "Code" only in case.
  b.header(12).utf8("Code").utf8("LineNumberTable").utf8("LocalVariableTable").utf8("Exceptions");
  b.utf8("Deprecated").utf8("code").utf8("StackMapTable").utf8("Synthetic").utf8("ConstantValue");
  b.utf8("InnerClasses").utf8("SourceFile");
  b.classInfo().u2(1).u2(1).u2(1).u2(1).u2(1).u2(9).u4(2).u2(1);
  b.u2(1).u2(0x1001).u2(1).u2(1).u2(5);
  b.u2(1).u4(static_cast<uint32_t>(code.bytes.size())).raw(code.bytes);
  b.u2(4).u4(4).u2(1).u2(1).u2(5).u4(0).u2(6).u4(2).raw({9, 9}).u2(8).u4(0);
  // Class attributes: InnerClasses with one 8-byte entry (hence length 10), SourceFile naming
  // entry 11, and a zero-length Deprecated.
  b.u2(3).u2(10).u4(10).u2(1).u2(1).u2(0).u2(1).u2(9).u2(11).u4(2).u2(11).u2(5).u4(0);
  return b;
}

ClassBytes LongInSecondToLastSlot() {
  // The Long in slot 1 takes slots 1 and 2; 2 is still below the count of 3, so this is the last
  // place a wide entry may stand.
  return ClassBytes().header(3).u1(5).u4(1).u4(2).classInfo().noMembers().u2(0);
}

// A pool count of 0 loads with no entries, the undecodable Utf8 bytes 0xC3 0x41 must come back
// unchanged, and nesting one level below MaxCodeNesting must still load.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, KeptClassTest,
    testing::Values(KeptCase{"PoolOfZeroSlots", ClassBytes().header(0).classInfo().noMembers().u2(0)},
                    KeptCase{"PoolAbove32767Slots", LargePool()}, KeptCase{"Utf8Of65535Bytes", LongUtf8()},
                    KeptCase{"Utf8NotDecodable",
                             ClassBytes().header(2).u1(1).u2(2).raw({0xC3, 0x41}).classInfo().noMembers().u2(0)},
                    KeptCase{"AllConstantKinds", AllConstantKinds()}, KeptCase{"LongInSecondToLastSlot", LongInSecondToLastSlot()},
                    KeptCase{"RawAttribute", valid}, KeptCase{"ParsedAndRawAttributes", ParsedAndRawAttributes()},
                    KeptCase{"CodeNestedWithinLimit", NestedCode(MaxCodeNesting - 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassWriting, CodeGetsItsComputedLengthAndTrailingBytesAreDropped) {
  // The reader walks the Code fields rather than trusting the stored 99, and writing recomputes 2
  // + 2 + 4 + 1 + 2 + 2 = 13; the two bytes appended after the class neither stop loading nor
  // reach the output.
  ClassBytes stored = WithClassAttribute(1, [](ClassBytes& b) { b.u4(99).u2(1).u2(1).u4(1).u1(0xB1).u2(0).u2(0); });
  ClassBytes expected = WithClassAttribute(1, [](ClassBytes& b) { b.u4(13).u2(1).u2(1).u4(1).u1(0xB1).u2(0).u2(0); });
  stored.raw({0xDE, 0xAD});
  const Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(stored.bytes);
  ASSERT_TRUE(cls.ok());
  DataOutput out;
  (*cls)->write(out);
  EXPECT_EQ(out.bytes(), expected.bytes);
}

TEST(ClassLoading, UnreadableFileGivesTheMessageAndThePathWithTheReason) {
  TempDir dir;
  // A directory in place of the file gives EISDIR and a missing file ENOENT; the detail is the
  // path, a colon and strerror of that errno, and the code is the errno itself.
  std::filesystem::create_directory(dir.file("Folder.class"));
  const std::pair<std::string, int> cases[] = {{dir.file("Missing.class"), ENOENT}, {dir.file("Folder.class"), EISDIR}};
  for (const auto& [path, reason] : cases) {
    const Result<std::unique_ptr<ClassFile>> cls = LoadClassFile(path);
    ASSERT_FALSE(cls.ok()) << path;
    EXPECT_EQ(cls.error().message, messages::NoInputStream);
    EXPECT_EQ(cls.error().detail, path + ": " + std::strerror(reason));
    EXPECT_EQ(cls.error().code, reason);
  }
}
}  // namespace
