#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/document.h"

// A translation that is probably wrong, found without running the game.
struct ConsistencyFinding {
  enum class Kind {
    DifferentTranslations,  // another literal with the same text is translated otherwise
    TechnicalTranslated,    // the game looks the literal up: a translation may break it
    SideFileCannotHold,     // some characters will not read back from the side file as typed
    MarkersDiffer,          // format markers, line breaks or edge spaces differ from the text's
    CharsetCannotHold,      // a resource's charset lacks characters of the translation
    FontCannotDraw,         // the font the game draws from an image lacks characters of it
    TooLong,                // much wider than the text (TooLong): it may not fit where the text did
    OverBudget,             // more bytes than the text has, where nothing after it may move
  };
  Kind kind;
  std::size_t classIndex = 0;  // in Document::parts()
  std::size_t position = 0;    // the literal's position in its class
  std::string detail;          // what was found, for the user, UTF-8
};

// The format markers of a text: printf conversions ("%s", "%-5.2f"; "%%" is none) and "{0}"-style
// placeholders, in order of appearance, then its line breaks, each of its kind (a game may draw CR
// LF, LF and a lone CR differently), and the number of leading and trailing spaces. Two texts
// whose markers differ will not be formatted alike.
struct FormatMarkers {
  std::vector<std::u16string> conversions;
  std::vector<std::u16string> placeholders;
  std::vector<std::u16string> lineBreaks;  // u"\r\n", u"\n" or u"\r" each
  std::size_t leadingSpaces = 0;
  std::size_t trailingSpaces = 0;

  bool operator==(const FormatMarkers&) const = default;
};
FormatMarkers FindFormatMarkers(std::u16string_view text);

// Every finding over the translated literals of the document, class by class, position by
// position. Untranslated literals have none.
std::vector<ConsistencyFinding> FindInconsistencies(const Document& document);
