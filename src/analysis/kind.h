#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What a literal is to whoever translates the game.
enum class Kind : uint8_t {
  Text,       // a player sees it: translate
  Technical,  // the game looks something up by it: a translation breaks the game
  Unknown,    // nothing tells
  Debug,      // only a log, a console or an exception message gets it: a player never sees it
};

constexpr std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::Text: return "text";
    case Kind::Technical: return "technical";
    case Kind::Debug: return "debug";
    case Kind::Unknown: break;
  }
  return "unknown";
}

// The kind a name of KindName stands for; nothing for any other word.
constexpr std::optional<Kind> KindNamed(std::string_view name) {
  for (const Kind kind : {Kind::Text, Kind::Technical, Kind::Unknown, Kind::Debug}) {
    if (KindName(kind) == name) return kind;
  }
  return std::nullopt;
}
