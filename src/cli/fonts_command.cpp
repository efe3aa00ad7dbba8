/*
 * Implements the fonts command, which lists the bitmap fonts GameFonts finds in a game. It prints
 * either one tab-separated line per font or a single JSON object whose "fonts" array holds one
 * object per font. The game is opened without analysis and without resources.
 */
#include <algorithm>
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/game_fonts.h"
#include "text/utf8.h"

namespace {
// 1 gives "1 glyph"; 0 or 2 gives "0 glyphs" or "2 glyphs".
std::string Glyphs(std::size_t count) { return std::to_string(count) + (count == 1 ? " glyph" : " glyphs"); }

void PrintFontLines(const std::vector<BitmapFont>& fonts) {
  for (const BitmapFont& font : fonts) {
    std::cout << font.imageEntry;
    // An image offset is printed only when it is above zero.
    if (font.imageOffset > 0) std::cout << " (image at " << font.imageOffset << ")";
    std::cout << '\t' << font.describeMap() << '\t' << Glyphs(font.characters.size()) << '\t' << font.describeGeometry()
              << (font.guessed ? " (guessed)" : "") << "\tfound by " << font.foundBy << '\t'
              << Utf16ToUtf8(font.drawable()) << '\n';
  }
}

nlohmann::json FontJson(const BitmapFont& font) {
  nlohmann::json geometry = {{"form", GeometryName(font.geometry)}, {"cellHeight", font.cellHeight}};
  // The keys depend on the form: a width table gives "widths" and "widthsEntry", every other form
  // gives "cellWidth", and Grid adds "columns".
  if (font.geometry == Geometry::WidthTable) {
    geometry["widths"] = font.widths;
    geometry["widthsEntry"] = font.widthsEntry;
  } else {
    geometry["cellWidth"] = font.cellWidth;
  }
  if (font.geometry == Geometry::Grid) geometry["columns"] = font.columns;
  return {{"image", {{"entry", font.imageEntry}, {"offset", font.imageOffset}, {"width", font.imageWidth},
                     {"height", font.imageHeight}}},
          {"map", {{"form", MapFormName(font.mapForm)}, {"entry", font.mapEntry}, {"offset", font.mapOffset}}},
          {"glyphs", font.characters.size()},
          {"geometry", std::move(geometry)},
          {"guessed", font.guessed},
          {"foundBy", font.foundBy},
          {"characters", Utf16ToUtf8(font.drawable())}};
}
}  // namespace

int RunFonts(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  std::vector<std::string> rest = taken->rest;
  const bool asJson = TakeFlag(rest, "--json");
  if (rest.size() != 1 || rest[0].starts_with("--")) return UsageError("fonts needs exactly one jar");
  const Result<std::unique_ptr<Document>> opened =
      Document::Open(rest[0], {.analyse = false, .resources = false, .language = taken->language});
  if (!opened) return Failure(opened.error());
  if (!(*opened)->game()) return Failure({"Only a game in a jar has fonts to list.", rest[0]});
  TellRecovered(**opened);
  const std::vector<BitmapFont> fonts = GameFonts(**opened);
  if (asJson) {
    nlohmann::json list = nlohmann::json::array();
    for (const BitmapFont& font : fonts) list.push_back(FontJson(font));
    // With the replace handler, text that is not valid UTF-8 is written as U+FFFD instead of
    // making dump throw.
    std::cout << nlohmann::json{{"fonts", std::move(list)}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << '\n';
  } else {
    PrintFontLines(fonts);
  }
  return 0;
}
