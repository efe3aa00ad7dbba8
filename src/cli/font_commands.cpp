/*
 * Implements two commands on a game's bitmap fonts: preview draws a text with one font into a PNG,
 * and font add gives a font letters it lacks and saves the edit to the letter map. Both first take
 * out --lang, then pull each value option out of the argument list, and then check that the right
 * number of positional arguments is left. Both open the game through OpenGameFont, which picks a
 * font by its number from 1 in the order GameFonts lists them. font add builds an offscreen Qt
 * application before it opens the game and keeps it alive until it returns.
 */
#include <algorithm>
#include <charconv>
#include <iostream>

#include <QGuiApplication>

#include "cli/commands.h"
#include "cli/language_option.h"
#include "document/font_letters.h"
#include "document/game_fonts.h"
#include "font/font_finder.h"
#include "font/font_coverage.h"
#include "font/font_preview.h"
#include "text/utf8.h"

namespace {
// The value after `name` taken out of `args`; false when the name comes without one.
bool TakeValue(std::vector<std::string>& args, std::string_view name, std::optional<std::string>& value) {
  // Only the first occurrence is taken out, so a repeated option stays among the arguments and
  // fails the caller's count of positional ones. When the name is absent, `value` is left as it
  // was and the call still succeeds.
  const auto found = std::find(args.begin(), args.end(), name);
  if (found == args.end()) return true;
  // A name that is the last argument has no value; the arguments are then left unchanged.
  if (found + 1 == args.end()) return false;
  value = *(found + 1);
  args.erase(found, found + 2);
  return true;
}

std::optional<int> Number(const std::optional<std::string>& text) {
  int value = 0;
  // Empty text, text that does not start with digits, a number beyond int or a negative number
  // gives nothing; zero is accepted here and left to the caller to reject.
  if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc() || value < 0) {
    return std::nullopt;
  }
  return value;
}

// Keeps the opened document together with the font, because callers still read entries from the
// document and apply edits to it after the font is picked.
struct GameFont {
  std::unique_ptr<Document> document;
  BitmapFont font;
};

// The game opened and its font numbered `number` (from 1) in the order `fonts` lists them.
Result<GameFont> OpenGameFont(const std::string& path, const std::string& language, int number) {
  Result<std::unique_ptr<Document>> opened = Document::Open(path, {.language = language});
  if (!opened) return opened.error();
  // A document that is not a game, such as a lone class or a folder, has no fonts to pick from.
  if (!(*opened)->game()) return Error{"Only a game in a jar has fonts.", path};
  TellRecovered(**opened);
  std::vector<BitmapFont> fonts = GameFonts(**opened);
  if (fonts.empty()) return Error{"The game draws no font from an image that could be found.", path};
  // For a game with 3 fonts, --font 4 or --font 0 gives "The game has 3 fonts; there is no font
  // 4." (or "font 0").
  if (number < 1 || static_cast<std::size_t>(number) > fonts.size()) {
    return Error{"The game has " + std::to_string(fonts.size()) + " fonts; there is no font " + std::to_string(number) + ".", {}};
  }
  // Font 1 is the element at index 0.
  return GameFont{std::move(*opened), std::move(fonts[static_cast<std::size_t>(number - 1)])};
}

// Text drawn with QFont needs a GUI application; the command line has no display.
std::unique_ptr<QGuiApplication> OffscreenApplication() {
  // These are static because QGuiApplication keeps references to argc and argv for its whole
  // lifetime, so they must outlive the returned object.
  static int argc = 1;
  static char name[] = "verdalune-cli";
  static char* argv[] = {name, nullptr};
  // Set before the application is constructed, because that is when Qt picks its platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return std::make_unique<QGuiApplication>(argc, argv);
}
}  // namespace

int RunPreview(std::span<const std::string> args) {
  const std::optional<LanguageArgs> taken = TakeLanguage(args);
  if (!taken) return UsageError(kLanguageUsage);
  std::vector<std::string> rest = taken->rest;
  std::optional<std::string> out, number;
  if (!TakeValue(rest, "-o", out) || !TakeValue(rest, "--font", number)) return UsageError("-o and --font need a value");
  if (!out || rest.size() != 2) return UsageError("preview needs a jar, a text and -o OUT.png");
  // Without --font, font 1 is used.
  const std::optional<int> which = number ? Number(number) : 1;
  const std::optional<std::u16string> text = Utf8ToUtf16(rest[1]);
  if (!which || !text) return UsageError("--font needs a number from 1, and the text must be UTF-8");
  Result<GameFont> found = OpenGameFont(rest[0], taken->language, *which);
  if (!found) return Failure(found.error());
  const GameEntries game(*found->document->game(), found->document->sideFiles());
  Result<QImage> glyphs = LoadGlyphImage(game, found->font);
  if (!glyphs) return Failure(glyphs.error());
  const std::vector<int> screens = ScreenWidths(game, rest[0]);
  // QImage::save returns false when the file cannot be written, and that becomes exit code 1.
  if (!RenderPreview(found->font, *glyphs, *text, screens).save(QString::fromStdString(*out), "png")) {
    return Failure({"The preview could not be written.", *out});
  }
  return 0;
}

// "add" is stripped before --lang is taken out, so the action must come first.
int RunFont(std::span<const std::string> args) {
  if (args.empty() || args[0] != "add") return UsageError("font needs the action add");
  const std::optional<LanguageArgs> taken = TakeLanguage(args.subspan(1));
  if (!taken) return UsageError(kLanguageUsage);
  std::vector<std::string> rest = taken->rest;
  std::optional<std::string> chars, from, size, number;
  if (!TakeValue(rest, "--chars", chars) || !TakeValue(rest, "--from", from) || !TakeValue(rest, "--size", size) ||
      !TakeValue(rest, "--font", number)) {
    return UsageError("--chars, --from, --size and --font need a value");
  }
  GrowOptions options;
  options.lookAlike = TakeFlag(rest, "--look-alike");
  if (rest.size() != 1 || rest[0].starts_with("--")) return UsageError("font add needs exactly one jar");
  // Without --size the pixel size is 0; a --size that does not parse is rejected on the next line.
  const std::optional<int> which = number ? Number(number) : 1, pixels = size ? Number(size) : 0;
  if (!which || !pixels) return UsageError("--font and --size need a number");
  options.pixelSize = *pixels;
  if (from) options.fontFile = QString::fromStdString(*from);
  // Created before the game is opened. Because `found` is declared later, it is destroyed first,
  // so the application outlives every use of the font.
  const std::unique_ptr<QGuiApplication> application = OffscreenApplication();
  Result<GameFont> found = OpenGameFont(rest[0], taken->language, *which);
  if (!found) return Failure(found.error());
  if (chars) {
    const std::optional<std::u16string> given = Utf8ToUtf16(*chars);
    if (!given) return UsageError("--chars must be UTF-8");
    options.characters = *given;
  } else {
    // Without --chars, the letters asked for are the ones the translations need from this font.
    options.characters = LettersTheTranslationsNeed(*found->document, found->font);
  }
  const Result<LettersAdded> added = AddLetters(*found->document, found->font, options);
  if (!added) return Failure(added.error());
  // The map edit is applied and saved before anything is reported; a failed save ends the command
  // with exit code 1.
  if (added->mapEdit) {
    found->document->apply(std::vector<Edit>{*added->mapEdit});
    if (Status saved = found->document->saveTranslations(); !saved) return Failure(saved.error());
  }
  // No new letters is not an error: the command exits 0.
  if (added->added.empty()) {
    std::cout << "The font already draws every character asked for.\n";
    return 0;
  }
  std::cout << "Added " << ListCharacters(added->added) << "\n";
  for (const std::string& path : added->written) std::cout << "Wrote " << path << "\n";
  return 0;
}
