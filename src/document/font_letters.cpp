/*
 * Grows a game's bitmap font with glyphs for new characters, and works out which characters the
 * translations need that the font cannot draw. AddLetters loads the font's glyph image and grows
 * it. GrownFiles turns the grown font into entry bytes, and AddLetters saves each one under its
 * edited path in the side folder. For a map held as a class literal, AddLetters instead hands back
 * a translation edit for the caller to apply. LettersTheTranslationsNeed walks every listed unit's
 * translation and gathers the characters still missing.
 */
#include "document/font_letters.h"

#include <filesystem>

#include <QBuffer>

#include "document/game_fonts.h"
#include "font/font_coverage.h"
#include "font/font_files.h"
#include "font/font_finder.h"
#include "font/font_preview.h"
#include "io/atomic_save.h"

namespace fs = std::filesystem;

namespace {
// Encodes the image as PNG into a QByteArray through a QBuffer, then copies those bytes into a
// vector.
std::vector<uint8_t> PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return {bytes.begin(), bytes.end()};
}

// The files the grown font is kept in: its path in the side folder and its bytes.
Result<std::vector<std::pair<std::string, std::vector<uint8_t>>>> GrownFiles(const GameEntries& game,
                                                                           const GrownFont& grown) {
  const BitmapFont& font = grown.font;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  std::vector<uint8_t> png = PngBytes(grown.image);
  // A class-literal map lives inside a class, so only the image is written here; the map grows
  // through the edit AddLetters returns.
  if (font.mapForm == MapForm::ClassLiteral) {
    files.emplace_back(font.imageEntry, std::move(png));
    return files;
  }
  // The other forms rebuild the map entry from its current bytes, so an unreadable entry stops the
  // growth before anything is written.
  const std::optional<std::vector<uint8_t>> entry = game.read(font.mapEntry);
  if (!entry) return Error{"The font's entry cannot be read.", font.mapEntry};
  // A resource-string font takes the PNG into its font file, so only the range form also writes
  // the image as its own entry below.
  Result<std::vector<uint8_t>> written =
      font.mapForm == MapForm::ResourceString ? WriteFontFile(font, *entry, png) : WriteRangeFont(font, *entry);
  if (!written) return written.error();
  files.emplace_back(font.mapEntry, std::move(*written));
  // The range form gives two files, the map entry first and then the image.
  if (font.mapForm == MapForm::Range) files.emplace_back(font.imageEntry, std::move(png));
  return files;
}
}  // namespace

Result<LettersAdded> AddLetters(const Document& document, const BitmapFont& font, const GrowOptions& options) {
  // Fonts are looked for only in a jar game with side files to write the grown entries into.
  if (!document.game() || document.sideFiles().empty()) return Error{"Only a game in a jar has fonts to grow.", document.path()};
  const GameEntries game(*document.game(), document.sideFiles());
  const std::optional<UnitPlace> mapUnit = MapUnit(document, font);
  // A literal map that is not listed, or that sits in a read-only part, could not take a
  // translation, so this is refused before any image is loaded or grown.
  if (font.mapForm == MapForm::ClassLiteral && (!mapUnit || document.parts()[mapUnit->part].readOnly())) {
    return Error{"The map of the font in " + font.imageEntry + " is a literal that cannot be translated.", {}};
  }
  Result<QImage> image = LoadGlyphImage(game, font);
  if (!image) return image.error();
  Result<GrownFont> grown = GrowFont(font, *image, options);
  if (!grown) return grown.error();
  LettersAdded done{grown->added, {}, {}};
  // Nothing added means no file is written and no map edit is returned.
  if (grown->added.empty()) return done;
  auto files = GrownFiles(game, *grown);
  if (!files) return files.error();
  for (const auto& [entry, bytes] : *files) {
    const std::string path = game.editedPath(entry);
    std::error_code error;
    // The error is not checked here; a folder that could not be made shows up as SaveFile's
    // failure.
    fs::create_directories(fs::path(path).parent_path(), error);
    // The first failed save returns its error; files saved before it stay on disk.
    if (Result<SaveMode> saved = SaveFile(path, bytes); !saved) return saved.error();
    done.written.push_back(path);
  }
  // MapUnit gives a place only for a class-literal map, so the other forms never return an edit.
  if (mapUnit) done.mapEdit = Edit::Translation(*mapUnit, grown->font.characters);
  return done;
}

std::u16string LettersTheTranslationsNeed(const Document& document, const BitmapFont& font) {
  std::u16string needed;
  const std::u16string has = font.drawable();
  for (std::size_t p = 0; p < document.parts().size(); ++p) {
    const DocumentPart& part = document.parts()[p];
    if (part.kind == PartKind::Descriptor) continue;
    for (std::size_t u = 0; u < part.units.size(); ++u) {
      const TextUnit& unit = part.units[u];
      if (unit.kind() == Kind::Technical || document.isFontMap({p, u})) continue;
      // Checking against the drawable characters plus those already gathered keeps a character
      // from an earlier translation from being added twice.
      needed += GlyphsToAdd(has + needed, unit.translation);
    }
  }
  return needed;
}
