#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli_program.h"
#include "support/game_jar.h"

namespace fs = std::filesystem;

namespace {
std::string Cli(const std::string& arguments) { return cli + " " + arguments; }

std::string Text(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Each literal of a folder as `strings --json` lists it, by class and position.
struct Literal {
  std::string text;
  std::string translation;
  bool needsReview = false;
};
using Listing = std::map<std::string, std::vector<Literal>>;

Listing List(const std::string& path) {
  const ShellRun listed = RunShell(Cli("strings --json " + Quoted(path)));
  EXPECT_EQ(listed.code, 0) << listed.out;
  Listing listing;
  const nlohmann::json parsed = nlohmann::json::parse(listed.out, nullptr, false);
  for (const auto& part : parsed["classes"]) {
    for (const auto& literal : part["literals"]) {
      listing[part["path"].get<std::string>()].push_back(
          {literal["text"], literal["translation"], literal.value("needsReview", false)});
    }
  }
  return listing;
}

std::size_t PositionOf(const Listing& listing, const std::string& part, const std::string& text) {
  const std::vector<Literal>& literals = listing.at(part);
  for (std::size_t i = 0; i < literals.size(); ++i) {
    if (literals[i].text == text) return i;
  }
  ADD_FAILURE() << text << " is not in " << part;
  return 0;
}

// Two builds of a game: the first translated, each translation naming the class it was made in
// and its text ("[b] Back"), so that a translation on a wrong text shows.
class CarryTest : public testing::Test {
protected:
  void SetUp() override {
    fs::copy(std::string(VERSIONS_CLASSES) + "/v1", oldGame);
    fs::copy(std::string(VERSIONS_CLASSES) + "/v2", newGame);
    for (const auto& [part, literals] : List(oldGame)) {
      const std::string stem = fs::path(part).stem().string();
      std::string side = "[data]\r\n";
      for (std::size_t i = 0; i < literals.size(); ++i) {
        side += std::to_string(i) + "=[" + stem + "] " + literals[i].text + "\r\n";
      }
      WriteFileBytes(oldGame + "/" + stem + ".rus", {side.begin(), side.end()});
    }
  }

  TempDir dir;
  const std::string oldGame = dir.file("v1"), newGame = dir.file("v2");
};

TEST_F(CarryTest, CarriesEachTranslationToItsTextAndNeverOntoAnother) {
  // The new build has one translation of its own already, which stays.
  const Listing before = List(newGame);
  const std::string own = "[data]\r\n" + std::to_string(PositionOf(before, "a.class", "High scores")) + "=mine\r\n";
  WriteFileBytes(newGame + "/a.rus", {own.begin(), own.end()});

  const ShellRun dry = RunShell(Cli("carry --dry-run " + Quoted(oldGame) + " " + Quoted(newGame)));
  ASSERT_EQ(dry.code, 0) << dry.out;
  // "Options" in d, a class like neither screen, is the one to review; "Continue", "Vibration"
  // and "Level complete" are new; "Game over" is gone.
  EXPECT_NE(dry.out.find("carried 9, 1 to review, 3 new, 1 gone"), std::string::npos) << dry.out;
  EXPECT_FALSE(fs::exists(newGame + "/c.rus"));
  EXPECT_EQ(Text(newGame + "/a.rus"), own);

  const ShellRun carried = RunShell(Cli("carry " + Quoted(oldGame) + " " + Quoted(newGame)));
  ASSERT_EQ(carried.code, 0) << carried.out;
  EXPECT_NE(carried.out.find("carried 9, 1 to review, 3 new, 1 gone"), std::string::npos) << carried.out;

  const Listing after = List(newGame);
  const std::map<std::string, std::string> madeIn = {{"c.class", "[a] "}, {"a.class", "[b] "}};
  for (const auto& [part, literals] : after) {
    for (const Literal& literal : literals) {
      SCOPED_TRACE(part + ": " + literal.text);
      if (literal.translation.empty() || literal.translation == "mine") continue;
      // The text it was made for is the literal's own.
      EXPECT_TRUE(literal.translation.ends_with("] " + literal.text));
      if (part == "d.class") {
        EXPECT_TRUE(literal.needsReview);
      } else {
        EXPECT_EQ(literal.translation, madeIn.at(part) + literal.text) << "made in the class most like its own";
        EXPECT_FALSE(literal.needsReview);
      }
    }
  }
  EXPECT_EQ(after.at("a.class")[PositionOf(after, "a.class", "High scores")].translation, "mine");
  EXPECT_TRUE(after.at("c.class")[PositionOf(after, "c.class", "Continue")].translation.empty());
  EXPECT_NE(Text(newGame + "/d.rus").find("[review]"), std::string::npos);
}

// Side files copied to another build, as translators did by hand: a translation recorded for
// another text is named with its line and never applied.
TEST_F(CarryTest, ASideFileMadeForAnotherBuildIsToldAndNotApplied) {
  ASSERT_EQ(RunShell(Cli("carry " + Quoted(oldGame) + " " + Quoted(newGame))).code, 0);
  const Listing texts = List(newGame);
  fs::copy_file(newGame + "/a.rus", newGame + "/c.rus", fs::copy_options::overwrite_existing);
  const std::string out = dir.file("out.class");

  const ShellRun refused = RunShell(Cli("apply " + Quoted(newGame + "/c.class") + " -o " + Quoted(out)));
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find(newGame + "/c.rus:2: the translation of 0 was made for \"Sound on\", and the class has \""),
            std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find("nothing written"), std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(out));

  const ShellRun rest =
      RunShell(Cli("apply " + Quoted(newGame + "/c.class") + " -o " + Quoted(out) + " --ignore-unknown-keys"));
  EXPECT_EQ(rest.code, 1) << rest.out;
  ASSERT_TRUE(fs::exists(out));
  const ShellRun written = RunShell(Cli("strings --json " + Quoted(out)));
  const nlohmann::json parsed = nlohmann::json::parse(written.out, nullptr, false);
  const nlohmann::json& literals = parsed["classes"][0]["literals"];
  const std::vector<Literal>& original = texts.at("c.class");
  ASSERT_EQ(literals.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    const std::string text = literals[i]["text"];
    EXPECT_TRUE(text == original[i].text || text.ends_with("] " + original[i].text)) << i << ": " << text;
  }
}

// A new game of the series starts partly translated from the memory: the same texts done, with
// --fuzzy a similar one's translation to review.
TEST_F(CarryTest, PretranslateFillsTheSameTextsAndWithFuzzyTheSimilarOnes) {
  const std::string tmx = dir.file("series.tmx"), memory = dir.file("memory.sqlite");
  const std::string units[][2] = {{"Options", "Настройки"}, {"Back", "Назад"}, {"Press 5 to fire", "Огонь: 5"},
                                  {"Sound: on", "Звук: вкл."}};
  std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header creationtool="t" creationtoolversion="1" datatype="plaintext" segtype="sentence"
adminlang="en" srclang="en" o-tmf="t"/><body>)";
  for (const auto& unit : units) {
    text += "<tu><tuv xml:lang=\"en\"><seg>" + unit[0] + "</seg></tuv><tuv xml:lang=\"ru\"><seg>" + unit[1] +
            "</seg></tuv></tu>\n";
  }
  text += "</body></tmx>\n";
  WriteFileBytes(tmx, {text.begin(), text.end()});
  ASSERT_EQ(RunShell(Cli("memory import " + Quoted(tmx) + " --memory " + Quoted(memory))).code, 0);

  const ShellRun exact = RunShell(Cli("pretranslate " + Quoted(newGame) + " --memory " + Quoted(memory)));
  ASSERT_EQ(exact.code, 0) << exact.out;
  // "Options" in three places, "Back" in two, "Press 5 to fire"; eight more to translate.
  EXPECT_NE(exact.out.find("pretranslated 6, 0 to review, 8 left untranslated"), std::string::npos) << exact.out;
  const ShellRun fuzzy = RunShell(Cli("pretranslate --fuzzy " + Quoted(newGame) + " --memory " + Quoted(memory)));
  ASSERT_EQ(fuzzy.code, 0) << fuzzy.out;
  EXPECT_NE(fuzzy.out.find("pretranslated 0, 1 to review, 7 left untranslated"), std::string::npos) << fuzzy.out;

  const Listing after = List(newGame);
  const Literal& options = after.at("d.class")[PositionOf(after, "d.class", "Options")];
  EXPECT_EQ(options.translation, "Настройки");
  EXPECT_FALSE(options.needsReview);
  const Literal& sound = after.at("a.class")[PositionOf(after, "a.class", "Sound on")];
  EXPECT_EQ(sound.translation, "Звук: вкл.");
  EXPECT_TRUE(sound.needsReview);
  EXPECT_TRUE(after.at("a.class")[PositionOf(after, "a.class", "Sound off")].translation.empty());
}
}  // namespace
