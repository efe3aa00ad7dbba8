/*
 * Checks that a save killed partway through is finished the next time the game is opened. The test
 * compiles and packs a game in a temporary folder and saves one translation normally. It then
 * saves a second translation in a child process whose save-step hook sends SIGKILL at the step
 * named "renamed". Afterwards the JAD must still disagree with the jar's size. Reopening the game
 * must report one recovery notice, show the second translation and leave the JAD, the jar and no
 * temporary files behind.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "document/document.h"
#include "io/save_journal.h"
#include "jar/jad.h"
#include "support/game_jar.h"
#include "../io/child_process.h"

namespace fs = std::filesystem;

namespace {
// Searches every part's units in order and returns the place of the first one whose source is
// exactly Farewell. If there is none, it records a non-fatal failure and returns a
// value-initialized place, so the test goes on.
UnitPlace Farewell(const Document& document) {
  for (std::size_t c = 0; c < document.parts().size(); ++c) {
    const std::vector<TextUnit>& units = document.parts()[c].units;
    for (std::size_t p = 0; p < units.size(); ++p) {
      if (units[p].source == u"Farewell") return {c, p};
    }
  }
  ADD_FAILURE() << "no Farewell";
  return {};
}

void TranslateFarewell(Document& document, std::u16string text) {
  const Edit edit = Edit::Translation(Farewell(document), std::move(text));
  // apply takes its edits as a pointer and a count; here that is this single edit.
  document.apply({&edit, 1});
}

// A save of the game killed between its renames, the new jar in place beside the old JAD: opening
// the game completes it and says so, and the JAD, the jar and the side file agree again.
TEST(SaveRecovery, OpeningTheGameCompletesASaveKilledBetweenItsRenames) {
  TempDir dir;
  ASSERT_EQ(CompileGame(dir).code, 0);
  ASSERT_EQ(PackGame(dir).code, 0);
  const std::string game = dir.file("Game.jar");
  Result<std::unique_ptr<Document>> opened = Document::Open(game);
  ASSERT_TRUE(opened.ok());
  TranslateFarewell(**opened, u"Прощай");
  // This complete save leaves a full set of translated files, so the killed save below replaces
  // existing files rather than creating them.
  ASSERT_TRUE((*opened)->save().ok());

  TranslateFarewell(**opened, u"До свидания, путник");
  // The interrupted save runs in a child, so the kill ends only the child. The answer is the
  // lambda's result, or a text naming the signal that ended the child.
  const std::string answer = InChild([&] {
    SetSaveStepHook([](std::string_view step) {
      if (step == "renamed") ::raise(SIGKILL);  // the first rename done: the translated jar
      return 0;
    });
    (void)(*opened)->save();
    return std::string("not killed");
  });
  ASSERT_EQ(answer, "[killed by signal " + std::to_string(SIGKILL) + "]");
  const std::vector<uint8_t> jad = ReadFileBytes(dir.file("Game_ru.jad"));
  // The JAD must still state the old jar's size; if it already matched, the kill came too late to
  // leave anything to recover.
  ASSERT_NE(JadAttribute(jad, "MIDlet-Jar-Size"), std::to_string(fs::file_size(dir.file("Game_ru.jar"))));

  Result<std::unique_ptr<Document>> reopened = Document::Open(game);
  ASSERT_TRUE(reopened.ok()) << reopened.error().describe();
  EXPECT_EQ((*reopened)->recoveryNotices(),
            std::vector<std::string>{"Completed an interrupted save of 3 files in " + dir.path.string()});
  EXPECT_EQ((*reopened)->unit(Farewell(**reopened))->translation, u"До свидания, путник");
  EXPECT_EQ(JadAttribute(ReadFileBytes(dir.file("Game_ru.jad")), "MIDlet-Jar-Size"),
            std::to_string(fs::file_size(dir.file("Game_ru.jar"))));
  // Recovery must also remove every temporary file with the save's prefix, anywhere under the
  // folder.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".verdalune-")) << entry.path();
  }
}
}  // namespace
