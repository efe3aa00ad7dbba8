/*
 * Compiles Java fixture sources with the javac the build names, then analyses the class files they
 * produce. Stubs are compiled first into a sibling directory and put on the fixtures' class path.
 * AnalyseClasses then loads every class, summarises the methods of all of them before analysing
 * any one, and pairs each literal with its analysis.
 */
#include "compiled_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "analysis/decoded_class.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// A failed command becomes a test failure naming the command line, and the caller gets false.
bool Run(const std::string& command) {
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;
  return status == 0;
}

// Gives each .java file under the stubs with a leading space, ready to append to a command line.
std::string StubSources() {
  std::string list;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(FIXTURES) / "stubs")) {
    if (entry.path().extension() == ".java") list += " " + entry.path().string();
  }
  return list;
}
}  // namespace

bool CompileFixtures(const fs::path& out, const std::string& release, const std::vector<std::string>& sources) {
  // For out = work/classes, the stubs go to work/classes-stubs, next to the output.
  const fs::path stubs = out.parent_path() / (out.filename().string() + "-stubs");
  const std::string javac = std::string(JAVAC) + " -nowarn -encoding UTF-8 --release " + release;
  if (!Run(javac + " -d " + stubs.string() + StubSources())) return false;
  std::string list;
  for (const std::string& source : sources) list += " " + (fs::path(FIXTURES) / source).string();
  return Run(javac + " -cp " + stubs.string() + " -d " + out.string() + list);
}

std::vector<AnalysedLiteral> AnalyseClasses(const fs::path& root) {
  std::vector<std::pair<std::string, std::unique_ptr<ClassFile>>> classes;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".class") continue;
    Result<std::unique_ptr<ClassFile>> loaded = ReadClassFile(ReadFileBytes(entry.path().string()));
    if (!loaded) {
      ADD_FAILURE() << entry.path() << " does not load: " << loaded.error().message;
      continue;
    }
    classes.emplace_back(entry.path().stem().string(), std::move(*loaded));
  }
  // As a game is opened: what its methods do with strings first, then each class's literals.
  GameMethods game;
  for (const auto& [name, cls] : classes) game.add(SummariseMethods(DecodedClass(*cls)));
  // settle is called once, after every class has been added and before any class is analysed
  // against the game.
  game.settle();
  std::vector<AnalysedLiteral> literals;
  for (const auto& [name, cls] : classes) {
    const LiteralUsage usage = AnalyseClass(*cls, &game);
    std::size_t position = 0;
    // The callback sees literals in the order usage.literals holds them, so a running position
    // pairs the two; at() throws if the class lists more literals than the analysis has.
    cls->forEachLiteral([&, &name = name](int32_t stringIndex, int32_t, std::u16string_view units) {
      const LiteralAnalysis& analysis = usage.literals.at(position++);
      EXPECT_EQ(analysis.stringIndex, stringIndex) << "the analysis follows the list's order";
      literals.push_back({name, std::u16string(units), analysis});
    });
    // A class that lists fewer literals than were analysed fails here.
    EXPECT_EQ(position, usage.literals.size());
  }
  return literals;
}

const AnalysedLiteral* FindLiteral(const std::vector<AnalysedLiteral>& literals, std::u16string_view text) {
  const AnalysedLiteral* found = nullptr;
  for (const AnalysedLiteral& literal : literals) {
    std::u16string unmarked = literal.text;
    // U+0001 marks an argument in a concatenation recipe; a literal matches either by its text or
    // by its text with the marks removed.
    std::erase(unmarked, u'\u0001');
    if (literal.text != text && unmarked != text) continue;
    // Two matches fail the test, and the later match is returned.
    EXPECT_EQ(found, nullptr) << "two literals read the same";
    found = &literal;
  }
  return found;
}
