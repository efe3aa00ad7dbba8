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
#include "workbench/translation_editor.h"
#include "workbench/translation_pane.h"
#include "workbench/widget_text.h"

void TForm1::LoadGameFonts() {
  gameFonts.clear();
  fontGlyphs = QImage();
  if (ClassLoaded && CurrentDocument->game()) {
    const GameEntries game(*CurrentDocument->game(), CurrentDocument->sideFiles());
    gameFonts = GameFonts(*CurrentDocument);
    if (!gameFonts.empty()) {
      Result<QImage> glyphs = LoadGlyphImage(game, gameFonts.front());
      if (glyphs) fontGlyphs = std::move(*glyphs);
      screenWidths = ScreenWidths(game, CurrentDocument->path());
    }
  }
  AddLetters1->setEnabled(!gameFonts.empty());
  ShowFontPreview();
}

void TForm1::ShowFontPreview() {
  const std::optional<UnitPlace> place = Panel1->shownPlace();
  const TextUnit* unit = place && ClassLoaded ? CurrentDocument->unit(*place) : nullptr;
  if (!unit || fontGlyphs.isNull() || unit->kind() == Kind::Technical) {
    Panel1->showPreview({});
    return;
  }
  const QString typed = Memo2->text();
  const std::u16string text = typed.isEmpty() ? unit->source : FromWidgetText(typed);
  Panel1->showPreview(RenderPreview(gameFonts.front(), fontGlyphs, text, screenWidths));
}

void TForm1::AddLettersClick() {
  if (!ClassLoaded || gameFonts.empty()) return;
  StoreTypedText();
  const BitmapFont& font = gameFonts.front();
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
  if (added->mapEdit) PushEdits(tr("Add Letters"), {*added->mapEdit});
  model->allChanged();
  LoadGameFonts();
  statusBar()->showMessage(tr("Added to the game's font: %1").arg(QString::fromStdString(ListCharacters(added->added))));
}
