#pragma once

#include <span>
#include <string_view>

#include "analysis/kind.h"

// What a call does with a string it is given.
enum class Role : uint8_t {
  Text,       // shows it
  Technical,  // names a resource, a record store, a class, a property, a key, a protocol
  Debug,      // writes it to the console or into an exception: only a developer reads it
  Compared,   // compares it with another string
  Carries,    // puts it into the value it yields (append, concatenation, conversion), which is followed on
};

// What a string taken in that role shows; nothing for one that is only carried on.
constexpr SeenKinds SeenInRole(Role role) {
  SeenKinds seen;
  seen.text = role == Role::Text;
  seen.technical = role == Role::Technical;
  seen.debug = role == Role::Debug;
  seen.compared = role == Role::Compared;
  return seen;
}

// Argument positions: 0 is the first argument after the object called.
inline constexpr int Receiver = -1;
inline constexpr int AnyArgument = -2;

struct CallRule {
  // Dotted class name as the call names it; empty for any class, for the methods a game inherits
  // and calls on its own objects (the call then names the game's class).
  std::string_view owner;
  std::string_view name;
  int argument = AnyArgument;
  Role role = Role::Text;
};

// Every rule; a rule naming its owner wins over one for any class.
std::span<const CallRule> CallRules();
// The rule for a string reaching `argument` of owner.name, or nothing.
const CallRule* FindCallRule(std::string_view owner, std::string_view name, int argument);
