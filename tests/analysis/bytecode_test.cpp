/*
 * Checks the bytecode decoder, the descriptor parser and the literal-use walk. Decoding rows give
 * raw code and the pc at which each instruction must start, or no pcs when the decoder must refuse
 * the code. A run over the JDK's java.lang and java.util classes checks real code end to end.
 * Walking rows put one method's code into a small class built byte by byte, then check where its
 * literal is loaded and which call, if any, takes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analysis/bytecode.h"
#include "analysis/decoded_class.h"
#include "analysis/descriptors.h"
#include "analysis/literal_usage.h"
#include "classfile/class_bytes.h"
#include "classfile/class_file.h"
#include "support/temp_dir.h"

namespace {
using Bytes = std::vector<uint8_t>;

struct DecodeCase {
  const char* name;
  Bytes code;
  std::vector<uint32_t> pcs;  // empty: the code does not decode
};

void PrintTo(const DecodeCase& row, std::ostream* out) { *out << row.name; }

class Decoding : public testing::TestWithParam<DecodeCase> {};

// The start pcs reflect every length the decoder chose, so one wrong length shifts every later pc
// and the comparison fails.
TEST_P(Decoding, InstructionsStartWhereTheirLengthsSay) {
  const std::optional<std::vector<Instruction>> decoded = DecodeCode(GetParam().code);
  if (GetParam().pcs.empty()) {
    EXPECT_FALSE(decoded.has_value());
    return;
  }
  ASSERT_TRUE(decoded.has_value());
  std::vector<uint32_t> pcs;
  for (const Instruction& instruction : *decoded) pcs.push_back(instruction.pc);
  EXPECT_EQ(pcs, GetParam().pcs);
}

// Worked lengths: the tableswitch at 1 takes one opcode byte, two of padding, twelve for default,
// low and high, and eight for two offsets, so it ends at 24. The lookupswitch at 3 needs no
// padding and takes 1 + 8 + 8 bytes, so it ends at 20. Rows with no pcs cover truncated operands,
// undefined and reserved opcodes, a wide prefix before an opcode it cannot widen, and switch
// headers whose ranges, counts or padding do not fit.
INSTANTIATE_TEST_SUITE_P(
    Code, Decoding,
    testing::Values(
        DecodeCase{"Simple", {0x2a, 0x12, 1, 0x13, 0, 1, 0xb1}, {0, 1, 3, 6}},
        // tableswitch at 1: two bytes of padding to 4, default, low 0, high 1, two offsets.
        DecodeCase{"TableSwitchPadded",
                   {0x03, 0xaa, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 20, 0, 0, 0, 20, 0xb1},
                   {0, 1, 24}},
        // lookupswitch at 3: no padding, default, one pair.
        DecodeCase{"LookupSwitchUnpadded",
                   {0x00, 0x00, 0x03, 0xab, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 9, 0xb1},
                   {0, 1, 2, 3, 20}},
        DecodeCase{"WideLoadAndIinc", {0xc4, 0x19, 1, 0, 0xc4, 0x84, 1, 0, 0, 5, 0xb1}, {0, 4, 10}},
        DecodeCase{"InvokeInterfaceAndDynamic", {0xb9, 0, 1, 1, 0, 0xba, 0, 2, 0, 0, 0xb1}, {0, 5, 10}},
        DecodeCase{"MultiANewArrayAndGotoW", {0xc5, 0, 1, 2, 0xc8, 0, 0, 0, 0, 0xb1}, {0, 4, 9}},
        DecodeCase{"TruncatedLdc", {0x12}, {}},
        DecodeCase{"TruncatedInvoke", {0xb6, 0}, {}},
        DecodeCase{"UndefinedOpcode", {0xcb}, {}},
        DecodeCase{"Breakpoint", {0xca}, {}},
        DecodeCase{"WideOfNonLocalOpcode", {0xc4, 0x12, 0, 1}, {}},
        DecodeCase{"WideAtEnd", {0xc4}, {}},
        DecodeCase{"TableSwitchLowAboveHigh", {0xaa, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1}, {}},
        DecodeCase{"TableSwitchRangePastEnd", {0xaa, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x7f, 0xff, 0xff, 0xff}, {}},
        DecodeCase{"LookupSwitchNegativeCount", {0xab, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}, {}},
        DecodeCase{"LookupSwitchPairsPastEnd", {0xab, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}, {}},
        DecodeCase{"SwitchPaddingPastEnd", {0x00, 0x00, 0xaa}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Real code of every kind: each method of the JDK's base module decodes to its last byte, the
// analysis finds calls for most literals, and classifying alone gives the kinds the uses give.
TEST(Decoding, EveryMethodOfTheJdkDecodes) {
  // The directory the jimage tool fills belongs to the TempDir and is removed with it.
  TempDir dir;
  const std::string extract = std::string(JIMAGE) + " extract --dir " + dir.path.string() +
                              " --include 'regex:/java.base/java/(lang|util)/.*' " + JAVA_HOME + "/lib/modules";
  ASSERT_EQ(std::system(extract.c_str()), 0) << extract;
  std::size_t classes = 0, methods = 0, literals = 0, consumed = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path)) {
    if (entry.path().extension() != ".class") continue;
    const Result<std::unique_ptr<ClassFile>> loaded = ReadClassFile(ReadFileBytes(entry.path().string()));
    ASSERT_TRUE(loaded.ok()) << entry.path();
    const std::unique_ptr<ClassFile>& cls = *loaded;
    ++classes;
    for (const MethodInfo& method : cls->methods) {
      for (const auto& attribute : method.attributes) {
        if (attribute->getName() != attribute_names::Code) continue;
        ++methods;
        EXPECT_TRUE(DecodeCode(static_cast<const CodeAttrInfo&>(*attribute).code).has_value()) << entry.path();
      }
    }
    const LiteralUsage usage = AnalyseClass(*cls);
    ItemList items;
    cls->collectStrings(items);
    // ClassifyLiterals on a fresh DecodedClass must agree with AnalyseClass kind for kind, literal
    // by literal in the same order, while recording no uses.
    const LiteralUsage kinds = ClassifyLiterals(DecodedClass(*cls), items);
    ASSERT_EQ(kinds.literals.size(), usage.literals.size()) << entry.path();
    for (std::size_t i = 0; i < usage.literals.size(); ++i) {
      const LiteralAnalysis& literal = usage.literals[i];
      ++literals;
      // A literal counts as consumed when any of its uses found a call that takes it; the bool
      // adds as 0 or 1.
      consumed += std::any_of(literal.uses.begin(), literal.uses.end(),
                              [](const LiteralUse& use) { return use.consumer.has_value(); });
      EXPECT_EQ(kinds.literals[i].kind, literal.kind) << entry.path() << " literal " << i;
      EXPECT_TRUE(kinds.literals[i].uses.empty());
    }
  }
  // These are lower bounds only, so they hold whatever the JDK's exact size.
  EXPECT_GT(classes, 1000u);
  EXPECT_GT(methods, 10000u);
  // More than half of all literals must have a consumer: 600 consumed of 1000 passes, but 500 of
  // 1000 fails.
  EXPECT_GT(consumed * 2, literals) << consumed << " of " << literals;
}

TEST(Descriptors, SlotsOfArgumentsAndResult) {
  // Slots follow the JVM: J and D take two, while an object or any array takes one, so [D and [[J
  // each give 1. The result J gives 2 and V gives 0.
  const std::optional<MethodSlots> slots = ParseMethodDescriptor("(JLjava/lang/String;[DDI[[J)J");
  ASSERT_TRUE(slots.has_value());
  EXPECT_EQ(slots->arguments, (std::vector<uint8_t>{2, 1, 1, 2, 1, 1}));
  EXPECT_EQ(slots->result, 2);
  EXPECT_EQ(ParseMethodDescriptor("()V")->result, 0);
  // These are rejected: empty or unclosed lists, void as an argument, an empty or unterminated
  // class name, two results, a missing result, an unknown letter, and a field type where a method
  // is wanted.
  for (const char* bad : {"", "(", "()", "(V)V", "(L;)V", "(Ljava/lang/String)V", "()VV", "(I)", "(Q)V", "I"}) {
    EXPECT_FALSE(ParseMethodDescriptor(bad).has_value()) << bad;
  }
  EXPECT_EQ(FieldSlots("D"), 2);
  EXPECT_EQ(FieldSlots("[D"), 1);
  EXPECT_FALSE(FieldSlots("II").has_value());
  // An array type may have at most 255 dimensions, so 256 brackets are refused, while 255 give one
  // slot.
  EXPECT_FALSE(FieldSlots(std::string(256, '[') + "I").has_value());
  EXPECT_EQ(FieldSlots(std::string(255, '[') + "I"), 1);
}

// A class with the literal "Hi" (String 2) and one method "run" whose code is given; a call
// Sink.show(String) is Methodref 11, a call with a broken descriptor Methodref 14.
std::unique_ptr<ClassFile> ClassWithCode(const Bytes& code) {
  // The pool count of 15 is one more than its 14 entries, as the class file format counts them;
  // Utf8 entry 1 holds the text that String 2 points at.
  ClassBytes b;
  b.header(15).utf8("Hi").string(1).utf8("Code").utf8("run").utf8("()V").utf8("Sink").u1(7).u2(6);
  b.utf8("show").utf8("(Ljava/lang/String;)V").u1(12).u2(8).u2(9).u1(10).u2(7).u2(10);
  b.utf8("(Ljava/lang/String;").u1(12).u2(8).u2(12).u1(10).u2(7).u2(13);
  b.classInfo().u2(0).u2(1);
  b.u2(0).u2(4).u2(5).u2(1);  // access, name, descriptor, one attribute
  // The attribute length is 12 plus the code: two bytes each for max stack and max locals, four
  // for the code length, and two each for the empty exception table and the attribute count after
  // the code.
  b.u2(3).u4(12 + static_cast<uint32_t>(code.size())).u2(8).u2(8).u4(static_cast<uint32_t>(code.size())).raw(code);
  b.u2(0).u2(0).u2(0);  // no exceptions, no attributes; no class attributes
  Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(b.bytes);
  EXPECT_TRUE(cls.ok()) << (cls.ok() ? "" : cls.error().message);
  return cls.ok() ? std::move(cls).value() : nullptr;
}

struct WalkCase {
  const char* name;
  Bytes code;
  std::vector<uint32_t> usePcs;  // where "Hi" is loaded; empty when the method is passed over
  std::string consumer;          // of the first use
};

void PrintTo(const WalkCase& row, std::ostream* out) { *out << row.name; }

class Walking : public testing::TestWithParam<WalkCase> {};

// Every row has the one literal "Hi". Its uses are the pcs of its loads, and the first use's
// consumer is the call that takes the value, or empty when the walk names none.
TEST_P(Walking, UsesAreFoundOrTheMethodIsPassedOver) {
  const std::unique_ptr<ClassFile> cls = ClassWithCode(GetParam().code);
  ASSERT_NE(cls, nullptr);
  const LiteralUsage usage = AnalyseClass(*cls);
  ASSERT_EQ(usage.literals.size(), 1u);
  std::vector<uint32_t> pcs;
  for (const LiteralUse& use : usage.literals[0].uses) pcs.push_back(use.pc);
  EXPECT_EQ(pcs, GetParam().usePcs);
  if (pcs.empty()) return;
  const std::optional<Call>& consumer = usage.literals[0].uses[0].consumer;
  EXPECT_EQ(consumer ? consumer->qualifiedName() : "", GetParam().consumer);
  EXPECT_EQ(usage.literals[0].uses[0].method, "run");
}

constexpr uint8_t Ldc = 0x12, LdcW = 0x13, Invoke = 0xb8, Return = 0xb1, Goto = 0xa7, Nop = 0x00;

// Jump offsets count from the goto's own pc. In ForwardGoto the goto at 2 with offset 4 lands on
// the second Nop at 6, just before the call. In GotoIntoAnInstruction the same offset lands on 6,
// inside the call that starts at 5, so no consumer is named. EndlessLoop jumps back by 2 to the
// load at 0. In LdcOutsideThePool, entries 200 and 65535 lie past the pool, so the only use is the
// third load, at 7. CallOfNoMethod invokes entry 1, a Utf8 entry.
INSTANTIATE_TEST_SUITE_P(
    Code, Walking,
    testing::Values(
        WalkCase{"Direct", {Ldc, 2, Invoke, 0, 11, Return}, {0}, "Sink.show"},
        WalkCase{"WideForm", {LdcW, 0, 2, Invoke, 0, 11, Return}, {0}, "Sink.show"},
        WalkCase{"AfterWideInstructions", {0xc4, 0x84, 1, 0, 0, 1, 0xc4, 0x15, 0, 1, 0x57, Ldc, 2, Invoke, 0, 11, Return},
                 {11}, "Sink.show"},
        WalkCase{"AfterSwitch",
                 {0x03, 0xaa, 0, 0, 0, 0, 0, 23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 23, Ldc, 2, Invoke, 0, 11, Return},
                 {20},
                 "Sink.show"},
        WalkCase{"ForwardGoto", {Ldc, 2, Goto, 0, 4, Nop, Nop, Invoke, 0, 11, Return}, {0}, "Sink.show"},
        WalkCase{"GotoIntoAnInstruction", {Ldc, 2, Goto, 0, 4, Invoke, 0, 11, Return}, {0}, ""},
        WalkCase{"GotoPastTheEnd", {Ldc, 2, Goto, 0x7f, 0xff, Return}, {0}, ""},
        WalkCase{"EndlessLoop", {Ldc, 2, Goto, 0xff, 0xfe}, {0}, ""},
        WalkCase{"CodeEndsAfterLiteral", {Ldc, 2}, {0}, ""},
        WalkCase{"BrokenDescriptor", {Ldc, 2, Invoke, 0, 14, Return}, {0}, ""},
        WalkCase{"CallOfNoMethod", {Ldc, 2, Invoke, 0, 1, Invoke, 0, 11, Return}, {0}, ""},
        WalkCase{"LdcOutsideThePool", {Ldc, 200, 0x57, LdcW, 0xff, 0xff, 0x57, Ldc, 2, Invoke, 0, 11, Return}, {7},
                 "Sink.show"},
        WalkCase{"LdcOfNoString", {Ldc, 1, 0x57, Return}, {}, ""},
        WalkCase{"Truncated", {Ldc, 2, Invoke, 0}, {}, ""},
        WalkCase{"BadTableSwitch", {Ldc, 2, 0xaa, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {}, ""},
        WalkCase{"UndefinedOpcode", {Ldc, 2, 0xfe, Return}, {}, ""},
        WalkCase{"PoppedWithoutCall", {Ldc, 2, 0x57, Invoke, 0, 11, Return}, {0}, ""},
        WalkCase{"DuplicatedThenOneCopyStored", {Ldc, 2, 0x59, 0x4c, Invoke, 0, 11, Return}, {0}, "Sink.show"},
        WalkCase{"UnderOtherValues", {Ldc, 2, 0x04, 0x05, 0x60, 0x57, Invoke, 0, 11, Return}, {0}, "Sink.show"}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
