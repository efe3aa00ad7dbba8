/*
 * Compiles the five game fixture classes at release "8" and checks the literal analysis against a
 * hand-labelled table of their literals. For each table row it finds the analysed literal with the
 * same class and text. A Shown row is right when the literal is classed Text, and a Loaded row
 * when it is classed Technical. Results are tallied per group and misses are printed. Both
 * percentages are recorded as test properties and must reach their thresholds. A row whose literal
 * is not found at all stops the test.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "compiled_classes.h"
#include "support/temp_dir.h"
#include "text/utf8.h"

namespace {
// What the games' author knows of each literal: shown to the player (on screen, in a form, an
// alert, a command), or handed to a call that loads a resource, opens a record store or a
// connection, loads a class or reads a property or a table by key. Literals that are neither are
// not counted.
enum class Truth { Shown, Loaded };

// One hand-labelled literal. The class name and the exact UTF-16 text together pick the analysed
// literal.
struct Known {
  const char* className;
  std::u16string text;
  Truth truth;
};

// Rows are searched one by one, so their order does not matter. The same text may appear under two
// classes, as "msg.saved" does here, and each row is matched only within its own class. With these
// rows there are 38 Shown and 24 Loaded entries.
const Known GameLiterals[] = {
    {"Game", u"microedition.locale", Truth::Loaded},
    {"Game", u"com.nokia.mid.ui.FullCanvas", Truth::Loaded},
    {"Game", u"MIDlet-Version", Truth::Loaded},
    {"Game", u"http://www.example.com/dragoncave", Truth::Loaded},
    {"MenuCanvas", u"New game", Truth::Shown},
    {"MenuCanvas", u"Continue", Truth::Shown},
    {"MenuCanvas", u"Options", Truth::Shown},
    {"MenuCanvas", u"Help", Truth::Shown},
    {"MenuCanvas", u"Exit", Truth::Shown},
    {"MenuCanvas", u"Select", Truth::Shown},
    {"MenuCanvas", u"Back", Truth::Shown},
    {"MenuCanvas", u"Dragon Cave", Truth::Shown},
    {"MenuCanvas", u"MAIN MENU", Truth::Shown},
    {"MenuCanvas", u"Best: ", Truth::Shown},
    {"MenuCanvas", u"Sound: ON", Truth::Shown},
    {"MenuCanvas", u"Sound: OFF", Truth::Shown},
    {"MenuCanvas", u"Use 2 and 8 to move, 5 to fire.", Truth::Shown},
    {"MenuCanvas", u"Quit?", Truth::Shown},
    {"MenuCanvas", u"Do you really want to leave the cave?", Truth::Shown},
    {"MenuCanvas", u"/menu_bg.png", Truth::Loaded},
    {"MenuCanvas", u"/cursor.png", Truth::Loaded},
    {"MenuCanvas", u"/theme.mid", Truth::Loaded},
    {"MenuCanvas", u"audio/midi", Truth::Loaded},
    {"Settings", u"Sound", Truth::Shown},
    {"Settings", u"Difficulty", Truth::Shown},
    {"Settings", u"Player name", Truth::Shown},
    {"Settings", u"Hero", Truth::Shown},
    {"Settings", u"Save", Truth::Shown},
    {"Settings", u"Cancel", Truth::Shown},
    {"Settings", u"Settings", Truth::Shown},
    {"Settings", u"On", Truth::Shown},
    {"Settings", u"Off", Truth::Shown},
    {"Settings", u"Easy", Truth::Shown},
    {"Settings", u"Normal", Truth::Shown},
    {"Settings", u"Hard", Truth::Shown},
    {"Settings", u"Version", Truth::Shown},
    {"Settings", u"Changes take effect in the next game.", Truth::Shown},
    {"Settings", u"Settings are kept on your phone", Truth::Shown},
    {"Settings", u"Error", Truth::Shown},
    {"Settings", u"Could not read the settings.", Truth::Shown},
    {"Settings", u"Could not save the settings.", Truth::Shown},
    {"Settings", u"dc_settings", Truth::Loaded},
    {"Settings", u"scores", Truth::Loaded},
    {"Settings", u"msg.saved", Truth::Loaded},
    {"Level", u"Level ", Truth::Shown},
    {"Level", u"Lives: ", Truth::Shown},
    {"Level", u"GAME OVER", Truth::Shown},
    {"Level", u"Press 5 to return to the menu", Truth::Shown},
    {"Level", u"/tiles", Truth::Loaded},
    {"Level", u".png", Truth::Loaded},
    {"Level", u"/font.png", Truth::Loaded},
    {"Level", u"/hit.wav", Truth::Loaded},
    {"Level", u"/maps/level", Truth::Loaded},
    {"Level", u".bin", Truth::Loaded},
    {"Texts", u"menu.new", Truth::Loaded},
    {"Texts", u"menu.options", Truth::Loaded},
    {"Texts", u"msg.saved", Truth::Loaded},
    {"Texts", u"menu.title", Truth::Loaded},
    {"Texts", u"/lang/", Truth::Loaded},
    {"Texts", u".txt", Truth::Loaded},
    {"Texts", u"/lang/en.txt", Truth::Loaded},
    // Shown by Settings, which reads it from the table by its key.
    {"Texts", u"Your progress was saved.", Truth::Shown},
};

// Counts of rows and of correct rows for one group. percent() returns 0 for an empty group instead
// of dividing by zero. For example, 37 right of 38 gives about 97.4.
struct Tally {
  int total = 0;
  int right = 0;
  double percent() const { return total == 0 ? 0 : 100.0 * right / total; }
};

TEST(GameMeasure, ShownLiteralsAreTextAndLoadedOnesTechnical) {
  TempDir dir;
  // Compilation failure ends the test here, because nothing could be analysed.
  ASSERT_TRUE(CompileFixtures(dir.path / "classes", "8",
                              {"games/Game.java", "games/MenuCanvas.java", "games/Settings.java", "games/Level.java",
                               "games/Texts.java"}));
  const std::vector<AnalysedLiteral> literals = AnalyseClasses(dir.path / "classes");
  Tally shown, loaded;
  for (const Known& known : GameLiterals) {
    const AnalysedLiteral* found = nullptr;
    // A linear scan with no break, so if several analysed literals share class and text, the last
    // one is taken.
    for (const AnalysedLiteral& literal : literals) {
      if (literal.className == known.className && literal.text == known.text) found = &literal;
    }
    // The UTF-16 text is converted to UTF-8 only so the failure message can print it.
    ASSERT_NE(found, nullptr) << known.className << ": " << Utf16ToUtf8(known.text);
    const bool shownTruth = known.truth == Truth::Shown;
    const Kind expected = shownTruth ? Kind::Text : Kind::Technical;
    // Picks the group by truth, so the two percentages are measured separately.
    Tally& tally = shownTruth ? shown : loaded;
    ++tally.total;
    if (found->analysis.kind == expected) {
      ++tally.right;
    } else {
      // A wrong kind is only printed, not failed. Only the thresholds below decide the outcome, so
      // each miss stays visible in the log.
      std::cout << "  missed: " << known.className << " \"" << Utf16ToUtf8(known.text) << "\" is "
                << KindName(found->analysis.kind) << "\n";
    }
  }
  std::cout << "shown literals classed text: " << shown.right << "/" << shown.total << " (" << shown.percent()
            << "%)\nloaded literals classed technical: " << loaded.right << "/" << loaded.total << " ("
            << loaded.percent() << "%)\n";
  // These values go into gtest's recorded output, such as the XML report, beside the printed
  // summary.
  RecordProperty("shown_as_text_percent", std::to_string(shown.percent()));
  RecordProperty("loaded_as_technical_percent", std::to_string(loaded.percent()));
  // With 38 Shown rows, one miss still passes (37/38 is about 97.4%) but two fail (36/38 is about
  // 94.7%). With 24 Loaded rows, a single miss (23/24 is about 95.8%) already falls under 98%.
  EXPECT_GE(shown.percent(), 95.0);
  EXPECT_GE(loaded.percent(), 98.0);
}
}  // namespace
