#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/literal_usage.h"

class DecodedClass;

// A resource name the code puts together in a StringBuffer or StringBuilder: "/" + (char)('c' + 1)
// + d, "s" + i + ".bin", "/lang." + System.getProperty("microedition.locale").

struct NamePiece {
  enum class Form : uint8_t {
    Literal,    // these characters: a literal, or a character the code gives as a constant
    Character,  // one character the code works out
    Number,     // an int or long: its digits
    Word,       // a String the code does not give, such as the phone's locale: no '/' in it
  };
  Form form = Form::Literal;
  std::string text;  // a Literal's, standard UTF-8

  bool operator==(const NamePiece&) const = default;
};

struct BuiltName {
  std::vector<NamePiece> pieces;  // at least one a Literal
  std::string method;             // the method that builds it
  std::string descriptor;
  uint32_t firstPc = 0, lastPc = 0;  // the chain, from `new` to toString
  std::optional<Call> consumer;      // the call the name goes to
};

// The names the class's code builds and hands to a call; a chain that does more than append, or
// appends what no name holds (a float, a boolean), gives none.
std::vector<BuiltName> FindBuiltNames(const DecodedClass& view);

// Whether `name` is one the pieces build, a leading '/' of either left out.
bool MatchesBuiltName(std::span<const NamePiece> pieces, std::string_view name);
// As the user reads it: "/d{n}", "/lang.{text}", "/{c}".
std::string ShownName(std::span<const NamePiece> pieces);
