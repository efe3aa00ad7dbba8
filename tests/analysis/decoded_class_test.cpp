/*
 * Checks that DecodedClass decodes a class's code once, and that each analysis pass run over that
 * one view finds what it finds on a fresh view of its own. A per-thread counter of code decodings
 * measures the sharing. A second test checks the local-variable slot each method parameter gets.
 */
#include "analysis/decoded_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/bytecode.h"
#include "analysis/character_maps.h"
#include "analysis/game_methods.h"
#include "analysis/literal_usage.h"
#include "analysis/resource_reads.h"
#include "classfile/class_file.h"
#include "compiled_classes.h"
#include "reads_fixtures.h"

namespace {

// The passes that take literals directly want each item's pool string index and text, in the item
// list's order.
std::vector<ListedLiteral> Listed(const ItemList& items) {
  std::vector<ListedLiteral> literals;
  for (const StringItem& item : items) literals.push_back({item.record.stringIndex, item.text});
  return literals;
}

TEST(DecodedClass, EveryPassVisitsOneDecodingOfTheClass) {
  ASSERT_TRUE(ReadsFixtures().compiled);
  const std::unique_ptr<ClassFile> cls = ReadsFixtures().load("Reader");
  ASSERT_NE(cls, nullptr);
  ItemList items;
  cls->collectStrings(items);
  const std::vector<ListedLiteral> literals = Listed(items);

  // The counter is per thread, so only decodings done on this thread between the two reads count.
  const std::size_t before = CodeDecodingsOnThisThread();
  const DecodedClass view(*cls);
  const ClassMethods methods = SummariseMethods(view);
  const LiteralUsage kinds = ClassifyLiterals(view, items);
  const LiteralUsage uses = AnalyseLiterals(view, literals);
  const ClassResourceReads reads = FindResourceReads(view, literals);
  const std::vector<CharacterMap> maps = FindCharacterMaps(view);
  // <init>, table, decode and main: each decoded once, though every pass walked some of them.
  EXPECT_EQ(CodeDecodingsOnThisThread() - before, 4u);
  ASSERT_EQ(view.methods().size(), 4u);

  // The passes found what they look for, and the same as each finds on a view of its own.
  ASSERT_EQ(methods.parameters.size(), 1u);
  // The parameter summary names a method by name and descriptor, while openers use the bare name.
  EXPECT_EQ(methods.parameters[0].method, "table(Ljava/lang/String;)[Ljava/lang/String;");
  EXPECT_TRUE(methods.parameters[0].seen.technical);
  ASSERT_EQ(reads.openers.size(), 1u);
  EXPECT_EQ(reads.openers[0].name, "table");
  EXPECT_EQ(reads.openers[0].decoding.reading, ResourceReading::Records);
  ASSERT_EQ(maps.size(), 1u);
  // A map found on the shared view must equal one found on a fresh view; names and kinds are
  // compared the same way below.
  EXPECT_EQ(maps, FindCharacterMaps(DecodedClass(*cls)));
  const ClassResourceReads alone = FindResourceReads(DecodedClass(*cls), literals);
  ASSERT_EQ(alone.names.size(), reads.names.size());
  for (std::size_t i = 0; i < reads.names.size(); ++i) EXPECT_EQ(alone.names[i].text, reads.names[i].text);
  const LiteralUsage kindsAlone = ClassifyLiterals(DecodedClass(*cls), items);
  ASSERT_EQ(kinds.literals.size(), kindsAlone.literals.size());
  for (std::size_t i = 0; i < kinds.literals.size(); ++i) {
    EXPECT_EQ(kinds.literals[i].kind, kindsAlone.literals[i].kind);
    // ClassifyLiterals must give the same kinds as the full AnalyseLiterals on the same view.
    EXPECT_EQ(kinds.literals[i].kind, uses.literals[i].kind);
  }
}

TEST(DecodedClass, GivesEachParameterItsLocalVariable) {
  ASSERT_TRUE(ReadsFixtures().compiled);
  const std::unique_ptr<ClassFile> cls = ReadsFixtures().load("Slots");
  ASSERT_NE(cls, nullptr);
  const DecodedClass view(*cls);
  struct Row {
    const char* name;
    std::vector<MethodParameter> parameters;
  };
  // A long and a double take two slots; an instance method's first is the object.
  for (const Row& row : {Row{"wide", {{0, false}, {2, true}, {3, false}, {5, true}}},
                         Row{"own", {{1, true}, {2, false}}}}) {
    // find_if takes the first method with that bare name.
    const auto found = std::find_if(view.methods().begin(), view.methods().end(),
                                    [&](const DecodedMethod& method) { return method.name == row.name; });
    ASSERT_NE(found, view.methods().end()) << row.name;
    ASSERT_EQ(found->parameters.size(), row.parameters.size()) << row.name;
    // In wide, locals 0, 2, 3 and 5 show that the first and third parameters take two slots each
    // and that no object sits at 0. In own, local 0 is the object, so the parameters start at 1.
    // parameterAt maps a local back to the parameter's position, so local 5 of wide gives 3.
    for (std::size_t k = 0; k < row.parameters.size(); ++k) {
      EXPECT_EQ(found->parameters[k].local, row.parameters[k].local) << row.name << " " << k;
      EXPECT_EQ(found->parameters[k].string, row.parameters[k].string) << row.name << " " << k;
      EXPECT_EQ(found->parameterAt(row.parameters[k].local), static_cast<int>(k)) << row.name;
    }
  }
}

}  // namespace
