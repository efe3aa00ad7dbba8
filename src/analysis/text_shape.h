#pragma once

#include <cstdint>
#include <string_view>

// What a literal's text alone says about it. Every shape but Plain and Words marks a text the game
// uses as it stands; a word or a sentence is never one of those, whatever its letters.
enum class TextShape : uint8_t {
  Plain,
  Words,         // several words, or any Chinese, Japanese or Korean: written for a reader
  CharacterMap,  // a run of consecutive characters, as a bitmap font's character order has
  Symbols,       // no letter at all: digits, punctuation, separators
  Url,           // scheme://..., or sms:, tel:, mailto:
  MimeType,      // audio/x-wav
  Path,          // a slash or backslash, or a known file extension: /t0.png, lang\en.txt, menu.mid
  DottedName,    // dot-separated identifiers: class, property and message-key names
  Identifier,    // one identifier with an underscore, a digit or a camelCase hump: hi_score, lvl2
};

std::string_view ShapeName(TextShape shape);
// Whether the shape marks a text the game uses as it stands.
constexpr bool IsTechnicalShape(TextShape shape) { return shape != TextShape::Plain && shape != TextShape::Words; }
TextShape ShapeOf(std::u16string_view text);
