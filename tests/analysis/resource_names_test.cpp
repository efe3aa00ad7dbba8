/*
 * Tests how resource reads are found in the Helpers fixture class, and how names built from pieces
 * are matched. HelpersReads loads the class from the shared compiled fixtures and runs
 * FindResourceReads over its string literals. One test follows the chain of helper methods that
 * pass a name on to an opener. Another checks built names, their placeholders and the call they
 * reach. A parameterised table checks MatchesBuiltName against concrete names for each form of
 * piece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/built_names.h"
#include "analysis/decoded_class.h"
#include "analysis/resource_reads.h"
#include "classfile/class_file.h"
#include "reads_fixtures.h"

namespace {

// Returns empty reads if the class cannot be loaded, so the callers' lookups then fail at their
// assertions. Each literal is paired with its constant pool string index, matching how
// FindResourceReads receives literals.
ClassResourceReads HelpersReads() {
  const std::unique_ptr<ClassFile> cls = ReadsFixtures().load("Helpers");
  if (!cls) return {};
  ItemList items;
  cls->collectStrings(items);
  std::vector<ListedLiteral> literals;
  for (const StringItem& item : items) literals.push_back({item.record.stringIndex, item.text});
  return FindResourceReads(DecodedClass(*cls), literals);
}

// Returns the first opener with that method name, or null. The pointer stays valid only while
// reads is alive.
const ResourceOpener* FindOpener(const ClassResourceReads& reads, const std::string& name) {
  const auto found = std::find_if(reads.openers.begin(), reads.openers.end(),
                                  [&](const ResourceOpener& opener) { return opener.name == name; });
  return found == reads.openers.end() ? nullptr : &*found;
}

// Every opener takes its name as argument 0. Each via names the method it calls in turn: table
// through open, and open through all. All of them are in Helpers, and all has no via. Only table's
// decoding reads Records.
TEST(ResourceHelpers, AMethodThatHandsItsNameOnIsAnOpenerThroughTheOneItCalls) {
  ASSERT_TRUE(ReadsFixtures().compiled);
  const ClassResourceReads reads = HelpersReads();
  struct Row {
    std::string method, via;
    ResourceReading reading;
  };
  // `all` opens the name itself and reads bytes; `open` wraps them; `table` reads strings of them.
  for (const Row& row : {Row{"all", "", ResourceReading::Other}, Row{"open", "all", ResourceReading::Other},
                         Row{"table", "open", ResourceReading::Records}}) {
    const ResourceOpener* opener = FindOpener(reads, row.method);
    ASSERT_NE(opener, nullptr) << row.method;
    EXPECT_EQ(opener->argument, 0) << row.method;
    EXPECT_EQ(opener->decoding.reading, row.reading) << row.method;
    // An opener with no via is compared as "", matching the row for all.
    EXPECT_EQ(opener->via ? opener->via->name : "", row.via) << row.method;
    if (opener->via) {
      EXPECT_EQ(opener->via->owner, "Helpers");
    }
  }
  // A method that hands its string to the platform alone opens nothing.
  EXPECT_EQ(FindOpener(reads, "show"), nullptr);
}

// In the expected strings, {n}, {c} and {text} stand for pieces not known until run time. Every
// row is reported as a piece with a non-empty built list, was found while decoding main, and reads
// Records. Show is expected as the consumer of "Level {n}" even though it is not an opener.
TEST(ResourceHelpers, NamesPutTogetherAreTheirPiecesAndTheCallTheyGoTo) {
  ASSERT_TRUE(ReadsFixtures().compiled);
  const ClassResourceReads reads = HelpersReads();
  struct Row {
    std::string shown, consumer;
  };
  // The char the compiler works out joins the literal before it; a char worked out at run time,
  // a number and a property are placeholders.
  for (const Row& row : {Row{"/d{n}", "open"}, Row{"/s{n}.bin", "table"}, Row{"/m{c}", "open"},
                         Row{"/lang.{text}", "open"}, Row{"Level {n}", "show"}}) {
    const auto found = std::find_if(reads.names.begin(), reads.names.end(),
                                    [&](const ResourceNaming& naming) { return naming.text == row.shown; });
    ASSERT_NE(found, reads.names.end()) << row.shown;
    EXPECT_TRUE(found->piece);
    EXPECT_FALSE(found->built.empty());
    ASSERT_TRUE(found->consumer) << row.shown;
    EXPECT_EQ(found->consumer->name, row.consumer) << row.shown;
    EXPECT_EQ(found->decoding.methodName, "main");
    EXPECT_EQ(found->decoding.reading, ResourceReading::Records);
  }
  // The pieces of a built name are not names of their own; a whole literal name still is.
  for (const std::string piece : {"/s", ".bin", "/m", "/lang."}) {
    EXPECT_TRUE(std::none_of(reads.names.begin(), reads.names.end(),
                             [&](const ResourceNaming& naming) { return naming.text == piece; }))
        << piece;
  }
  // A name written whole as one literal is kept as it is, with piece false and no built parts.
  EXPECT_TRUE(std::any_of(reads.names.begin(), reads.names.end(), [](const ResourceNaming& naming) {
    return naming.text == "/langs.bin" && !naming.piece && naming.built.empty();
  }));
}

// Pieces of a built name, a concrete name to test against them, and whether they should match.
struct MatchCase {
  std::vector<NamePiece> pieces;
  std::string name;
  bool matches;
};

class BuiltNameMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(BuiltNameMatching, MatchesEveryNameOfItsForm) {
  const MatchCase& row = GetParam();
  EXPECT_EQ(MatchesBuiltName(row.pieces, row.name), row.matches) << ShownName(row.pieces) << " ~ " << row.name;
}

using Form = NamePiece::Form;
// Placeholder pieces carry no text. Only a Literal piece has text.
const NamePiece Number{Form::Number, {}}, Character{Form::Character, {}}, Word{Form::Word, {}};
NamePiece Text(std::string text) { return {Form::Literal, std::move(text)}; }

// These cases show that a leading "/" of the first literal is optional ("d0" and "/d12" both
// match). A Number needs at least one digit, so "d" and "dx" fail. A Character is exactly one
// character, including "é". A Word is non-empty, may hold "-", but not "/". Matching starts at the
// front of the name, so "res/s1.bin" fails.
INSTANTIATE_TEST_SUITE_P(
    Names, BuiltNameMatching,
    testing::Values(MatchCase{{Text("/d"), Number}, "d0", true}, MatchCase{{Text("/d"), Number}, "/d12", true},
                    MatchCase{{Text("/d"), Number}, "d", false}, MatchCase{{Text("/d"), Number}, "dx", false},
                    MatchCase{{Text("/d"), Number}, "e0", false},
                    MatchCase{{Text("s"), Number, Text(".bin")}, "s1.bin", true},
                    MatchCase{{Text("s"), Number, Text(".bin")}, "s10.bin", true},
                    MatchCase{{Text("s"), Number, Text(".bin")}, "s.bin", false},
                    MatchCase{{Text("s"), Number, Text(".bin")}, "s1.txt", false},
                    MatchCase{{Text("s"), Number, Text(".bin")}, "res/s1.bin", false},
                    MatchCase{{Text("/m"), Character}, "ma", true}, MatchCase{{Text("/m"), Character}, "mé", true},
                    MatchCase{{Text("/m"), Character}, "mab", false}, MatchCase{{Text("/m"), Character}, "m", false},
                    MatchCase{{Text("/lang."), Word}, "lang.en", true},
                    MatchCase{{Text("/lang."), Word}, "lang.en-US", true},
                    MatchCase{{Text("/lang."), Word}, "lang.", false},
                    MatchCase{{Text("/lang."), Word}, "lang.en/x", false},
                    MatchCase{{Text("/"), Word, Text("/"), Number, Text(".png")}, "fr/2.png", true},
                    MatchCase{{Text("/"), Word, Text("/"), Number, Text(".png")}, "fr/x.png", false}));

}  // namespace
