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

// Which kinds the uses of a value have shown.
struct SeenKinds {
  bool text = false;
  bool technical = false;
  bool debug = false;
  bool compared = false;  // with what the game or the phone holds

  void mark(Kind kind) {
    text = text || kind == Kind::Text;
    technical = technical || kind == Kind::Technical;
    debug = debug || kind == Kind::Debug;
  }
  void mark(SeenKinds other) {
    text = text || other.text;
    technical = technical || other.technical;
    debug = debug || other.debug;
    compared = compared || other.compared;
  }
  bool operator==(const SeenKinds&) const = default;

  // Any technical use decides: left untranslated, a shown text only looks unfinished, while a
  // translated resource name, key or class name breaks the game. A text that is shown anywhere is
  // text, however often it is also logged; compared too, it is a label the game checks, which the
  // same translation keeps equal, while one only compared is a key or a name the phone gives.
  Kind decided() const {
    if (technical) return Kind::Technical;
    if (text) return Kind::Text;
    if (compared) return Kind::Technical;
    if (debug) return Kind::Debug;
    return Kind::Unknown;
  }
};
