#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

// What an entry of a game is to whoever translates it.
enum class EntryRole : uint8_t {
  Classes,       // a class, with the literals it has
  Text,          // texts a translator can translate
  ReadOnlyText,  // texts that are listed but cannot be written back
  NoText,        // data in which no text was found
  Image,
  Sound,
  Font,
  Other,  // folders, signatures, the manifest without a name to translate
};

// "classes", "text", "read-only text", "binary without text", "image", "sound", "font", "other".
std::string_view RoleName(EntryRole role);
// "code", "data name", "shape".
std::string_view EvidenceName(Evidence evidence);

struct EntrySurvey {
  std::string name;
  EntryRole role = EntryRole::Other;
  std::size_t units = 0;  // listed
  std::size_t texts = 0;  // of them, for a translator: neither technical nor debug
  std::optional<Evidence> evidence;  // a resource's
  std::string reason;                // why a read-only one cannot be written
};

struct GameSurvey {
  std::vector<EntrySurvey> entries;  // a jar's in its order; a folder's or a class's parts
  std::size_t texts = 0;     // text strings found, everywhere
  std::size_t editable = 0;  // of them, those a translator can translate
};

// Every entry of what is open, and how much of its text can be translated. Reads a jar's entries
// that hold no units again, to tell images and sounds from data.
GameSurvey SurveyGame(const Document& document);
