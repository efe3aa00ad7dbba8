#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "document/document.h"
#include "document/resource_finder.h"

// The name the part of a game's descriptors goes by, in the list, in catalogs and for its side file.
inline constexpr std::string_view kDescriptorPartName = "META-INF/MANIFEST.MF";

// A resource the game reads as text or records, with its texts as units (no translations yet).
// `bytes` are the entry's. Fails when its bytes are not what the game was seen to read.
Result<DocumentPart> ReadResourcePart(const std::string& name, std::span<const uint8_t> bytes, const FoundResource& found);

// The texts of the game's manifest and JAD as one part: the manifest's, then those only the JAD
// has. Nothing when neither holds one.
Result<std::optional<DocumentPart>> ReadDescriptorPart(std::optional<std::span<const uint8_t>> manifest,
                                                       std::optional<std::span<const uint8_t>> jad);

// The entry's bytes with the part's translations, the text of a text file in `charset`.
Result<std::vector<uint8_t>> WriteResourceEntry(const DocumentPart& part, std::span<const uint8_t> bytes,
                                                const std::string& charset);
// The characters of `text` that a resource part cannot hold once written in `charset` (a text
// file's) or through its character map; empty for any other part. And what lacks them, for the
// user: "ISO-8859-1", "the game's character map".
std::u16string CharactersUnfit(const DocumentPart& part, std::u16string_view text, const std::string& charset);
std::string UnfitHolder(const DocumentPart& part, const std::string& charset);
// A manifest or JAD with the descriptor part's translations.
Result<std::vector<uint8_t>> WriteDescriptor(const DocumentPart& part, std::span<const uint8_t> bytes, bool manifest);

// A translation of a text that is rewritten where it stands: the bytes it takes, and those it has.
struct ByteBudget {
  std::size_t taken = 0;
  std::size_t fits = 0;

  // "23 of 30 bytes"
  std::string describe() const;
};

// The budget of the unit at `position` of `part` with its current translation (its text while
// untranslated); nothing where the unit's bytes may grow.
std::optional<ByteBudget> ByteBudgetOf(const DocumentPart& part, std::size_t position);

// The source path a side file of `part` is named after inside its folder: a class's with ".rus"
// in place of ".class", a resource's with ".rus" added ("menu.properties.rus").
std::string SideFileName(const DocumentPart& part);

// How the game reads the part, told where its uses are told: "a.b.load → java.io.InputStreamReader.<init>".
ClassUses ResourceUses(const DocumentPart& part);
