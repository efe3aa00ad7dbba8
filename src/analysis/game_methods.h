#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/kind.h"
#include "analysis/member_refs.h"

class DecodedClass;

// A call of a game's own method: the text it is given goes wherever the method's code takes it,
// so a key passed to a method that looks it up in a table is technical at every call, and a text
// passed to a method that draws it is text.
struct GameCall {
  std::string owner;   // dotted
  std::string method;  // "name(descriptor)"
  int argument = 0;
};
GameCall CallOf(const MemberRef& method, int argument);
// Whether a class of that name can be the game's: the Java platform's own packages are described
// by the call rules, and no game defines classes in them.
bool MayBeGameClass(std::string_view dottedName);

// What one class's methods do with their string parameters (a String or an array of them).
struct ClassMethods {
  struct Parameter {
    std::string method;  // "name(descriptor)"
    int argument = 0;
    SeenKinds seen;                 // what the calls that take it show
    std::vector<GameCall> passedTo;  // the game's methods it is handed to, to be looked up
  };
  std::string name;        // dotted
  std::string superClass;  // dotted; empty for none
  std::vector<Parameter> parameters;
};
// Touches nothing but what it returns, so that classes may be summarised on several threads.
// Methods whose code cannot be decoded are passed over.
ClassMethods SummariseMethods(const DecodedClass& view);

// The methods of a whole game, each parameter's kind settled over the calls between them.
class GameMethods {
public:
  void add(ClassMethods methods);
  // Follows parameters handed on from method to method until no kind changes.
  void settle();
  // What a string passed to the call shows, looked up in the class named and then up its
  // superclasses in the game; nothing when the game declares no such method.
  std::optional<SeenKinds> kindOf(const GameCall& call) const;

private:
  struct Parameter {
    SeenKinds seen;
    std::vector<GameCall> passedTo;
  };
  const Parameter* find(const GameCall& call) const;
  static std::string Key(std::string_view owner, std::string_view method, int argument);

  std::unordered_map<std::string, Parameter> parameters;  // by Key
  std::unordered_map<std::string, std::string> superClasses;
};
