// The game's own font in the window: the chosen translation drawn with it, and the letters the
// translations need added to it.
#include <QStatusBar>

#include "document/font_letters.h"
#include "document/game_fonts.h"
#include "font/font_coverage.h"
#include "font/font_finder.h"
#include "font/font_preview.h"
#include "text/utf8.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/translation_editor.h"
#include "workbench/translation_pane.h"
#include "workbench/widget_text.h"

// The lists are cleared first, so with no class or no game loaded the fonts end empty and Add
// Letters is disabled. fontGlyphs stays parallel to gameFonts, one image per font, a null image
// where loading failed, so an index from FontOf fits both. screenWidths is only refreshed when
// there are fonts.
void TForm1::LoadGameFonts() {
  gameFonts.clear();
  fontGlyphs.clear();
  if (ClassLoaded && CurrentDocument->game()) {
    const GameEntries game(*CurrentDocument->game(), CurrentDocument->sideFiles());
    gameFonts = GameFonts(*CurrentDocument);
    for (const BitmapFont& font : gameFonts) {
      Result<QImage> glyphs = LoadGlyphImage(game, font);
      fontGlyphs.push_back(glyphs ? std::move(*glyphs) : QImage());
    }
    if (!gameFonts.empty()) screenWidths = ScreenWidths(game, CurrentDocument->path());
  }
  AddLetters1->setEnabled(!gameFonts.empty());
  ShowFontPreview();
}

// Returns the font whose map entry names the part holding the unit, and font 0 when none does; no
// font only when there are none, nothing is loaded or the part index is past the end. With fonts
// "a" and "b", a part named "b" gives 1 and a part "c" gives 0.
std::optional<std::size_t> TForm1::FontOf(UnitPlace place) const {
  if (gameFonts.empty() || !ClassLoaded || place.part >= CurrentDocument->parts().size()) return std::nullopt;
  const std::string& owner = CurrentDocument->parts()[place.part].name;
  for (std::size_t i = 0; i < gameFonts.size(); ++i) {
    if (gameFonts[i].mapEntry == owner) return i;
  }
  return 0;
}

void TForm1::ShowFontPreview() {
  const std::optional<UnitPlace> place = Panel1->shownPlace();
  const TextUnit* unit = place && ClassLoaded ? CurrentDocument->unit(*place) : nullptr;
  const std::optional<std::size_t> font = place ? FontOf(*place) : std::nullopt;
  // A null glyph image means its font failed to load, so nothing can be drawn with it; Technical
  // units get no preview either.
  if (!unit || !font || fontGlyphs[*font].isNull() || unit->kind() == Kind::Technical) {
    Panel1->showPreview({});
    return;
  }
  const QString typed = Memo2->text();
  // While nothing is typed, the preview shows the source text in the game's font.
  const std::u16string text = typed.isEmpty() ? unit->source : FromWidgetText(typed);
  Panel1->showPreview(RenderPreview(gameFonts[*font], fontGlyphs[*font], text, screenWidths));
}

void TForm1::AddLettersClick() {
  if (!ClassLoaded || gameFonts.empty()) return;
  // Stored first so the letters of the translation being typed are counted as needed.
  StoreTypedText();
  const std::optional<UnitPlace> place = Panel1->shownPlace();
  // Falls back to font 0 when no place is shown.
  const BitmapFont& font = gameFonts[place ? FontOf(*place).value_or(0) : 0];
  GrowOptions options;
  options.characters = LettersTheTranslationsNeed(*CurrentDocument, font);
  if (options.characters.empty()) {
    statusBar()->showMessage(tr("The game's font already draws every letter the translations need"));
    return;
  }
  const Result<LettersAdded> added = AddLetters(*CurrentDocument, font, options);
  if (!added) {
    dialogs.inform(this, Dialogs::Icon::Warning, tr("Add Letters"), QString::fromStdString(added.error().describe()));
    return;
  }
  // The document's fonts are found again before LoadGameFonts, which reads them to rebuild the
  // glyph images, so the preview draws the new letters.
  CurrentDocument->findFileFonts();
  // Only a font change that edited the map becomes an undoable step.
  if (added->mapEdit) PushEdits(tr("Add Letters"), {*added->mapEdit});
  model->allChanged();
  LoadGameFonts();
  statusBar()->showMessage(tr("Added to the game's font: %1").arg(QString::fromStdString(ListCharacters(added->added))));
}
