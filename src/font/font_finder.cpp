/*
 * Finds the game's bitmap fonts in two passes over the jar's entries, after every PNG entry has
 * been decoded for its size. The first pass looks at each class, or only those in `classes`. Each
 * string literal whose font map is looked up with indexOf gives at most one font, with its image
 * and geometry tried among the images the class names first. The second pass reads every other
 * non-PNG entry of at most 1 MiB as a font file, or else searches it for range fonts whose widths
 * add up to some image's width. All reads go through GameEntries, so a file in the edited folder
 * stands in for the jar's entry of the same name.
 */
#include "font/font_finder.h"

#include <filesystem>
#include <numeric>

#include "analysis/decoded_class.h"
#include "analysis/literal_usage.h"
#include "classfile/class_file.h"
#include "font/cell_guess.h"
#include "font/font_code.h"
#include "font/font_files.h"
#include "io/whole_file.h"
#include "jar/entry_path.h"
#include "jar/jar.h"

namespace fs = std::filesystem;

namespace {
// Larger entries are pictures or music, not a packed font.
constexpr uint64_t kMaxPackedFontEntry = uint64_t{1} << 20;

// A bare ".png" is not taken, and only all-lower or all-upper extensions match, so "a.Png" is
// passed over.
bool IsPngName(const std::string& name) {
  return name.size() > 4 && (name.ends_with(".png") || name.ends_with(".PNG"));
}

struct GameImage {
  std::string entry;
  QSize size;
};

// Every PNG entry of the game with its size.
std::vector<GameImage> GameImages(const GameEntries& game) {
  std::vector<GameImage> images;
  for (const JarEntry& entry : game.jar().entries()) {
    if (entry.isClass || !IsPngName(entry.name)) continue;
    const std::optional<std::vector<uint8_t>> bytes = game.read(entry.name);
    // Entries that cannot be read, or whose bytes PngSize cannot size, are left out, so later
    // steps never see an image without a size.
    if (const std::optional<QSize> size = bytes ? PngSize(*bytes) : std::nullopt) images.push_back({entry.name, *size});
  }
  return images;
}

// The images a class's font is looked for in: those its own literals name first, then the rest.
std::vector<const GameImage*> Candidates(const FontCode& code, const std::vector<GameImage>& images) {
  std::vector<const GameImage*> ordered;
  // Named images follow the order of code.images; a name given twice is pushed twice, and a name
  // that is no PNG entry adds nothing.
  for (const std::string& name : code.images) {
    for (const GameImage& image : images) {
      if (image.entry == name) ordered.push_back(&image);
    }
  }
  // The result points into `images`, which must outlive it; the linear find adds each remaining
  // image once.
  for (const GameImage& image : images) {
    if (std::find(ordered.begin(), ordered.end(), &image) == ordered.end()) ordered.push_back(&image);
  }
  return ordered;
}

// The geometry of `font` cut from `image`: a width array of the code that spans the image exactly,
// else cells; false when neither fits.
bool FitGeometry(BitmapFont& font, const GameImage& image, const FontCode& code) {
  // Image fields are set before any test, so on false `font` is half filled; FindClassFonts
  // therefore tries each image on a copy.
  font.imageEntry = image.entry;
  font.imageWidth = image.size.width();
  font.imageHeight = image.size.height();
  font.cellHeight = image.size.height();
  for (const std::vector<int>& array : code.arrays) {
    // An array fits when it has one width per character and its widths sum to the image's width:
    // for "ABC" and an 18-pixel-wide image, {5,6,7} fits and {5,6,8} does not. The first fitting
    // array wins.
    if (array.size() == font.characters.size() && std::accumulate(array.begin(), array.end(), 0) == image.size.width()) {
      font.geometry = Geometry::WidthTable;
      font.widths = array;
      font.widthsPlace = WidthsPlace::ClassArray;
      // The widths belong to the class that holds the map, which is the case GrowFont refuses to
      // extend.
      font.widthsEntry = font.mapEntry;
      font.guessed = false;
      return true;
    }
  }
  // Otherwise cells are guessed from the image size, the glyph count and the class's constants; a
  // guess the constants do not confirm marks the font as guessed.
  const std::optional<CellGuess> cells = GuessCells(image.size, font.characters.size(), code.constants);
  if (!cells) return false;
  font.geometry = cells->geometry;
  font.cellWidth = cells->cellWidth;
  font.cellHeight = cells->cellHeight;
  font.columns = cells->columns;
  font.guessed = !cells->confirmed;
  return true;
}

// A font's map is asked where a character is (indexOf): the glyph's place. An alphabet that texts
// index into is asked for the character at a place (charAt), whatever draws it after.
bool LooksUpGlyphs(const LiteralAnalysis& literal) {
  return literal.fontMap && std::any_of(literal.uses.begin(), literal.uses.end(), [](const LiteralUse& use) {
           return use.fontMap && use.consumer && use.consumer->name == "indexOf";
         });
}

std::string JoinCalls(const std::vector<std::string>& calls) {
  std::string joined;
  // Calls are joined with "+": {"drawRegion", "setClip"} gives "drawRegion+setClip".
  for (const std::string& call : calls) joined += (joined.empty() ? "" : "+") + call;
  return joined;
}

void FindClassFonts(const std::string& entry, const ClassFile& cls, const std::vector<GameImage>& images,
                    const MapText& mapText, std::vector<BitmapFont>& fonts) {
  ItemList items;
  cls.collectStrings(items);
  const DecodedClass view(cls);
  // This classification is used only to leave early when no literal is a font map; the per-literal
  // test below uses AnalyseClass's results.
  const LiteralUsage kinds = ClassifyLiterals(view, items);
  if (std::none_of(kinds.literals.begin(), kinds.literals.end(), [](const LiteralAnalysis& each) { return each.fontMap; })) {
    return;
  }
  const LiteralUsage usage = AnalyseClass(cls);
  std::optional<FontCode> code;
  // items and usage.literals are paired by index, bounded by the shorter of the two.
  for (std::size_t i = 0; i < items.size() && i < usage.literals.size(); ++i) {
    if (!LooksUpGlyphs(usage.literals[i])) continue;
    // The font code is read at most once per class, and only once some literal passes the test.
    if (!code) code = ReadFontCode(cls);
    BitmapFont font;
    font.mapEntry = entry;
    font.stringIndex = items[i].record.stringIndex;
    // When mapText is set and answers, its text replaces the literal's own; otherwise the
    // literal's text is the map.
    std::optional<std::u16string> grown = mapText ? mapText(entry, font.stringIndex) : std::nullopt;
    font.characters = grown ? std::move(*grown) : items[i].text;
    font.foundBy = JoinCalls(code->drawingCalls) + " in " + entry;
    const std::vector<const GameImage*> candidates = Candidates(*code, images);
    // A geometry the code confirms beats the first that merely fits.
    std::optional<BitmapFont> fitting;
    // A confirmed fit ends the search; otherwise the first guessed fit is kept until a confirmed
    // one replaces it. With no fit at all the literal gives no font.
    for (const GameImage* image : candidates) {
      BitmapFont tried = font;
      if (!FitGeometry(tried, *image, *code)) continue;
      if (!tried.guessed) {
        fitting = std::move(tried);
        break;
      }
      if (!fitting) fitting = std::move(tried);
    }
    if (fitting) fonts.push_back(std::move(*fitting));
  }
}

void AddFileFonts(const GameEntries& game, const std::vector<GameImage>& images, std::vector<BitmapFont>& fonts) {
  std::vector<int> widths;
  // Every sized image's width is a sum FindRangeFonts may match a range's widths against.
  for (const GameImage& image : images) widths.push_back(image.size.width());
  for (const JarEntry& entry : game.jar().entries()) {
    // Classes, images and entries larger than kMaxPackedFontEntry are not read.
    if (entry.isClass || IsPngName(entry.name) || entry.size > kMaxPackedFontEntry) continue;
    const std::optional<std::vector<uint8_t>> bytes = game.read(entry.name);
    if (!bytes) continue;
    // An entry that reads as a whole font file is not also searched for range fonts.
    if (std::optional<BitmapFont> file = ReadFontFile(entry.name, *bytes)) {
      fonts.push_back(std::move(*file));
      continue;
    }
    for (BitmapFont& range : FindRangeFonts(entry.name, *bytes, widths)) {
      // The first image in jar order whose width equals the range's image width is taken; the
      // range's glyphs then span that image's full height.
      const auto image = std::find_if(images.begin(), images.end(),
                                      [&](const GameImage& each) { return each.size.width() == range.imageWidth; });
      range.imageEntry = image->entry;
      range.imageHeight = range.cellHeight = image->size.height();
      fonts.push_back(std::move(range));
    }
  }
}
}  // namespace

GameEntries::GameEntries(const Jar& jar, std::string editedFolder) : archive(jar), folder(std::move(editedFolder)) {}

std::string GameEntries::editedPath(const std::string& name) const { return (fs::path(folder) / name).string(); }

std::optional<std::vector<uint8_t>> GameEntries::read(const std::string& name) const {
  std::error_code error;
  // The folder is consulted only when set and when IsSafeEntryPath accepts the name; an edited
  // file that ReadWholeFile fails on, with kMaxEntrySize as its limit, falls back to the jar's
  // entry.
  if (!folder.empty() && IsSafeEntryPath(name) && fs::is_regular_file(editedPath(name), error)) {
    Result<std::vector<uint8_t>> edited = ReadWholeFile(editedPath(name), kMaxEntrySize);
    if (edited) return std::move(*edited);
  }
  const std::optional<std::size_t> index = archive.find(name);
  if (!index) return std::nullopt;
  Result<std::vector<uint8_t>> bytes = archive.read(*index);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::vector<BitmapFont> FindFonts(const GameEntries& game, const MapText& mapText, const std::set<std::string>* classes) {
  // Images are gathered once and shared by the class pass and the file pass.
  const std::vector<GameImage> images = GameImages(game);
  std::vector<BitmapFont> fonts;
  for (const JarEntry& entry : game.jar().entries()) {
    if (!entry.isClass || (classes && !classes->contains(entry.name))) continue;
    std::optional<std::vector<uint8_t>> bytes = game.read(entry.name);
    if (!bytes) continue;
    // Entries that do not read or do not parse as class files are skipped without an error.
    if (Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(std::move(*bytes))) FindClassFonts(entry.name, **cls, images, mapText, fonts);
  }
  // File fonts come after every class font in the result.
  AddFileFonts(game, images, fonts);
  return fonts;
}

std::vector<BitmapFont> FindFileFonts(const GameEntries& game) {
  std::vector<BitmapFont> fonts;
  AddFileFonts(game, GameImages(game), fonts);
  return fonts;
}
