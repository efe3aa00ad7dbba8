#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/call_rules.h"
#include "analysis/game_methods.h"
#include "analysis/kind.h"
#include "analysis/member_refs.h"
#include "analysis/text_shape.h"
#include "classfile/string_items.h"

class ClassFile;
class DecodedClass;

// A call that received a literal's value.
struct Call : MemberRef {
  // Which argument the value was: 0 for the first after the object called, or Receiver.
  int argument = 0;
};

// One place where a method's code loads a literal, or reads it back from a field of the class.
struct LiteralUse {
  std::string method;
  std::string methodDescriptor;
  // The ldc, the invokedynamic whose concatenation recipe holds the literal, or the read of the
  // field.
  uint32_t pc = 0;
  // The first call that takes the value, followed through appends, concatenation and conversions;
  // nothing when the value is stored, returned or lost at a branch first.
  std::optional<Call> consumer;
  // The value reached the consumer inside another string or buffer.
  bool indirect = false;
  // What this use alone says: the consumer's rule, else Unknown.
  Kind kind = Kind::Unknown;
  // The field ("owner.name") the literal, or an array holding it, was read back from.
  std::string field;
  // The call looks a character up in the literal to pick a glyph of the game's own font.
  bool fontMap = false;
  // The text the literal is one piece of, others standing as "{n}": "获得金钱 {n}"; empty when
  // it is not assembled into another.
  std::u16string pattern;
};

struct LiteralAnalysis {
  int32_t stringIndex = 0;
  TextShape shape = TextShape::Plain;
  std::vector<LiteralUse> uses;  // empty when only the kinds were asked for
  Kind kind = Kind::Unknown;
  // What the calls with a rule showed, and the calls without one, which may be the game's own
  // methods: known only once the whole game is read, when they were not given.
  SeenKinds seen;
  std::vector<GameCall> gameCalls;
  // The literal lists the characters of a font the game draws from an image: a translation can
  // use no other.
  bool fontMap = false;
};

struct LiteralUsage {
  // One entry per listed literal, in the order of ClassFile::forEachLiteral and collectStrings.
  std::vector<LiteralAnalysis> literals;

  // The analysis of the String entry at `stringIndex`, or nothing when it is not listed.
  const LiteralAnalysis* find(int32_t stringIndex) const;
};

// Where the class's code uses each of its literals and what kind each is. Methods whose code
// cannot be decoded are passed over; nothing in the class can make this fail. With `game`, a literal
// passed to a method of the game takes the kind of what that method does with it. The class is
// decoded for this alone: a reader that runs other passes over it hands them one DecodedClass.
LiteralUsage AnalyseClass(const ClassFile& cls, const GameMethods* game = nullptr);
// A literal of the class as collectStrings lists it: its String entry and a view of its text.
struct ListedLiteral {
  int32_t stringIndex;
  std::u16string_view text;
};
// The same for `literals`, the class's own in collectStrings's order, whose texts are not decoded
// again: a class of long texts is then not held twice.
LiteralUsage AnalyseLiterals(const DecodedClass& view, std::span<const ListedLiteral> literals,
                             const GameMethods* game = nullptr);
// Each literal's kind alone, the same as AnalyseClass gives, without keeping the uses: what a
// whole game holds for all its classes. `items` are the class's literals as collectStrings lists
// them, whose texts are not decoded again.
LiteralUsage ClassifyLiterals(const DecodedClass& view, const ItemList& items, const GameMethods* game = nullptr);

// A literal's kind from what its uses showed and its shape.
Kind DecideKind(SeenKinds seen, TextShape shape);
// The kind of a literal analysed without the game's methods, once they are known.
Kind SettledKind(const LiteralAnalysis& literal, const GameMethods& game);
