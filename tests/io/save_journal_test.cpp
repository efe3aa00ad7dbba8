#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "child_process.h"
#include "io/atomic_save.h"
#include "io/save_journal.h"
#include "io/save_names.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Every file of ours, temporary or journal, anywhere below `root`.
std::vector<std::string> OurFiles(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().starts_with(".verdalune-")) found.push_back(entry.path().string());
  }
  return found;
}

// The hook for one test, taken away again whatever happens.
class StepHook {
public:
  explicit StepHook(SaveStepHook hook) { SetSaveStepHook(std::move(hook)); }
  ~StepHook() { SetSaveStepHook({}); }
  StepHook(const StepHook&) = delete;
  StepHook& operator=(const StepHook&) = delete;
};

// A pid no process has: a child's, once it has ended.
pid_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The folder as a journal written in it records it.
JournalFolder FolderAsJournaled(const fs::path& folder) {
  struct stat info {};
  EXPECT_EQ(::stat(folder.c_str(), &info), 0);
  return {fs::canonical(folder).string(), info.st_dev, info.st_ino};
}

// A journal as the first format wrote them, absolute targets and no folder, by its own rules.
std::vector<uint8_t> FirstFormatJournal(const std::vector<JournalEntry>& entries) {
  std::string text = "VERDALUNE SAVE JOURNAL 1\n";
  for (const JournalEntry& entry : entries) {
    for (const std::string& field : {entry.target, entry.temp}) text += std::to_string(field.size()) + ":" + field + "\n";
  }
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return Bytes(text + "END " + std::to_string(entries.size()) + " " + hex + "\n");
}

// ---- The journal's bytes ----

TEST(JournalBytes, ReadBackWholeWhateverTheNamesHold) {
  const std::vector<JournalEntry> entries{{"Game_ru.jar", ".verdalune-0badf00d-12-0"},
                                          {"sub/line\nbreak:7\n.rus", ".verdalune-00000001-12-1"}};
  const JournalFolder folder{"/g/with\nbreak", 2049, 18446744073709551615ull};
  const DecodedJournal decoded = DecodeJournal(EncodeJournal(folder, entries));
  EXPECT_TRUE(decoded.complete);
  EXPECT_EQ(decoded.folder, folder);
  ASSERT_EQ(decoded.entries.size(), 2u);
  EXPECT_EQ(decoded.entries[1].target, entries[1].target);
  EXPECT_EQ(decoded.entries[1].temp, entries[1].temp);
}

// A journal cut anywhere, or changed in any byte, is never taken as complete; what was read whole
// before the cut is kept, so that its temporary files can be removed.
TEST(JournalBytes, CutOrChangedIsIncomplete) {
  const std::vector<JournalEntry> entries{{"A.rus", ".verdalune-00000000-5-0"}, {"B.rus", ".verdalune-00000000-5-1"}};
  const std::vector<uint8_t> whole = EncodeJournal({"/g", 1, 2}, entries);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const DecodedJournal cut = DecodeJournal(std::span(whole).first(size));
    EXPECT_FALSE(cut.complete) << size;
    EXPECT_LE(cut.entries.size(), 2u);
  }
  EXPECT_EQ(DecodeJournal(std::span(whole).first(whole.size() - 10)).entries.size(), 2u);
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::vector<uint8_t> changed = whole;
    changed[at] ^= 0x01;
    EXPECT_FALSE(DecodeJournal(changed).complete) << at;
  }
  std::vector<uint8_t> longer = whole;
  longer.push_back('\n');
  EXPECT_FALSE(DecodeJournal(longer).complete);
}

TEST(JournalBytes, FirstFormatIsStillReadWithoutAFolder) {
  const std::vector<JournalEntry> entries{{"/g/A.rus", ".verdalune-00000000-5-0"}};
  const DecodedJournal decoded = DecodeJournal(FirstFormatJournal(entries));
  EXPECT_TRUE(decoded.complete);
  EXPECT_FALSE(decoded.folder.has_value());
  ASSERT_EQ(decoded.entries.size(), 1u);
  EXPECT_EQ(decoded.entries[0].target, "/g/A.rus");
}

// ---- A save stopped after each of its steps ----

// Two files over old ones and a third in folders the save makes: the shape of a game's save.
class StoppedSave : public ::testing::Test {
protected:
  void SetUp() override {
    WriteFileBytes(first, Bytes("old jar"));
    WriteFileBytes(second, Bytes("old jad"));
  }

  std::vector<PendingSave> files() const {
    return {{first, newFirst}, {second, newSecond}, {third, newThird, {}, true}};
  }

  bool allOld() const {
    return ReadFileBytes(first) == Bytes("old jar") && ReadFileBytes(second) == Bytes("old jad") && !fs::exists(third);
  }
  bool allNew() const {
    return ReadFileBytes(first) == newFirst && ReadFileBytes(second) == newSecond && ReadFileBytes(third) == newThird;
  }

  std::string recover() const {
    const Result<RecoveredSaves> recovered = CompleteInterruptedSaves(dir.path.string());
    if (!recovered) return "error: " + recovered.error().describe();
    std::string said;
    for (const InterruptedSave& save : *recovered) said += save.describe() + "\n";
    return said;
  }

  TempDir dir;
  std::string first = dir.file("Game_ru.jar"), second = dir.file("Game_ru.jad"), third = dir.file("Game.rus/com/C.rus");
  std::vector<uint8_t> newFirst = Bytes("new jar"), newSecond = Bytes("new jad"), newThird = Bytes("new side file");
};

// The steps of a save of several files, in order.
TEST_F(StoppedSave, StepsComeInOrder) {
  std::vector<std::string> seen;
  const StepHook hook([&](std::string_view step) {
    seen.emplace_back(step);
    return 0;
  });
  ASSERT_TRUE(SaveFiles(files(), dir.path.string()).ok());
  EXPECT_EQ(seen, (std::vector<std::string>{"prepared", "flushed", "journaling", "journaled", "renamed", "renamed",
                                            "renamed", "placed", "finished"}));
}

// Failed after each step in turn: until the journal is on the disk every file is old, the made
// folders are gone and nothing of ours is left; after it, the next run makes every file new.
TEST_F(StoppedSave, FailureAfterAnyStepLeavesAllOldOrAllNewOnceRecovered) {
  const std::size_t steps = 9;
  for (std::size_t failing = 1; failing <= steps; ++failing) {
    SCOPED_TRACE("failing step " + std::to_string(failing));
    SetUp();
    fs::remove_all(dir.path / "Game.rus");
    std::size_t reached = 0;
    std::string failedStep;
    const StepHook hook([&](std::string_view step) {
      if (++reached != failing) return 0;
      failedStep = step;
      return EIO;
    });
    const Result<std::vector<SaveMode>> saved = SaveFiles(files(), dir.path.string());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, EIO);
    const bool journaled = failing >= 4;  // "journaling" fails before the journal is whole
    if (!journaled) {
      EXPECT_TRUE(allOld()) << failedStep;
      EXPECT_FALSE(fs::exists(dir.path / "Game.rus")) << failedStep;
      EXPECT_EQ(OurFiles(dir.path), std::vector<std::string>{}) << failedStep;
      EXPECT_EQ(recover(), "");
      EXPECT_TRUE(allOld());
      continue;
    }
    const bool finished = failedStep == "finished";
    if (!finished) {
      EXPECT_NE(saved.error().detail.find("the next open or save completes it from " + dir.file(".verdalune-journal-")),
                std::string::npos)
          << saved.error().detail;
    }
    EXPECT_EQ(recover(), finished ? "" : "Completed an interrupted save of 3 files in " + dir.path.string() + "\n");
    EXPECT_TRUE(allNew()) << failedStep;
    EXPECT_EQ(OurFiles(dir.path), std::vector<std::string>{}) << failedStep;
  }
}

// Killed for real at each step, journal half-written included: the next run finds the files all
// old (a journal cut short is removed with its temporary files) or makes them all new.
TEST_F(StoppedSave, KillAtAnyStepLeavesAllOldOrAllNewOnceRecovered) {
  const std::size_t steps = 9;
  std::set<std::string> outcomes;
  for (std::size_t killedAt = 1; killedAt <= steps; ++killedAt) {
    SCOPED_TRACE("killed at step " + std::to_string(killedAt));
    SetUp();
    fs::remove_all(dir.path / "Game.rus");
    for (const std::string& left : OurFiles(dir.path)) fs::remove(left);
    const std::string answer = InChild([&] {
      std::size_t reached = 0;
      SetSaveStepHook([&](std::string_view) {
        if (++reached == killedAt) ::raise(SIGKILL);
        return 0;
      });
      (void)SaveFiles(files(), dir.path.string());
      return std::string("not killed");
    });
    ASSERT_EQ(answer, "[killed by signal " + std::to_string(SIGKILL) + "]");
    const std::string said = recover();
    EXPECT_EQ(said.find("error"), std::string::npos) << said;
    outcomes.insert(said.substr(0, said.find(' ')));
    if (allNew()) {
      EXPECT_EQ(OurFiles(dir.path), std::vector<std::string>{});
      continue;
    }
    ASSERT_TRUE(allOld()) << "neither all old nor all new";
    if (killedAt > 2) {  // the journal cut short, rolled back
      EXPECT_EQ(OurFiles(dir.path), std::vector<std::string>{});
    }
  }
  EXPECT_EQ(outcomes, (std::set<std::string>{"", "Completed", "Removed"}));
}

// The system refuses the second rename (its target became a folder while the content was made):
// the first target is new already, the error says the save is left to its journal, and the next
// run, once the folder is gone, completes it.
TEST_F(StoppedSave, RefusedRenameIsCompletedByTheNextRun) {
  const ContentWriter blocksSecond = [&](SaveOutput& out) -> Status {
    fs::remove(second);
    fs::create_directories(second + "/in the way");
    out.append(newThird);
    return {};
  };
  const std::vector<PendingSave> save{{first, newFirst}, {second, newSecond}, {third, {}, blocksSecond, true}};
  const Result<std::vector<SaveMode>> saved = SaveFiles(save, dir.path.string());
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "Unable to write to " + second);
  EXPECT_TRUE(saved.error().detail.starts_with(second + ": Is a directory; the next open or save completes it from " +
                                               dir.file(".verdalune-journal-")))
      << saved.error().detail;
  EXPECT_EQ(ReadFileBytes(first), newFirst);

  const Result<RecoveredSaves> stillBlocked = CompleteInterruptedSaves(dir.path.string());
  ASSERT_FALSE(stillBlocked.ok());
  EXPECT_EQ(stillBlocked.error().describe(), "Unable to complete the interrupted save in " + dir.path.string() + " (" +
                                                 second + ": Is a directory)");
  fs::remove_all(second);
  EXPECT_EQ(recover(), "Completed an interrupted save of 3 files in " + dir.path.string() + "\n");
  EXPECT_TRUE(allNew());
  EXPECT_EQ(OurFiles(dir.path), std::vector<std::string>{});
}

// ---- Journals left by others, read as outside input ----

// A journal as a killed save of a process `writer` would have left it, naming one temporary file
// beside `target` that holds "new".
class FoundJournal : public ::testing::Test {
public:
  void SetUp() override { WriteFileBytes(target, Bytes("old")); }

  std::string tempFor(const std::string& targetPath, pid_t pid) const {
    return TargetTag(NameOf(targetPath)) + std::to_string(pid) + "-7";
  }

  // Targets relative to the folder, as journals are now written.
  void leave(const std::vector<JournalEntry>& entries, std::size_t cut = 0) {
    const std::vector<uint8_t> bytes = EncodeJournal(FolderAsJournaled(dir.path), entries);
    WriteFileBytes(journal, {bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut)});
  }

  // The usual journal, its temporary file made.
  void leaveOne() {
    WriteFileBytes(dir.file(temp), Bytes("new"));
    leave({{"A.rus", temp}});
  }

  TempDir dir;
  pid_t writer = DeadPid();
  std::string target = dir.file("A.rus");
  std::string temp = tempFor(target, writer);
  std::string journal = dir.file(JournalName(writer, 3));
  std::string recoveredFolder = dir.path.string();  // where the next run looks
};

TEST_F(FoundJournal, WholeOneIsCompleted) {
  leaveOne();
  const Result<RecoveredSaves> recovered = CompleteInterruptedSaves(dir.path.string());
  ASSERT_TRUE(recovered.ok()) << recovered.error().describe();
  ASSERT_EQ(recovered->size(), 1u);
  EXPECT_EQ(recovered->front().outcome, InterruptedSave::Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(target), Bytes("new"));
  EXPECT_EQ(dir.entries(), 1u);
}

// A journal of the first format is still completed when all it names is inside its folder.
TEST_F(FoundJournal, FirstFormatOneInsideItsFolderIsCompleted) {
  WriteFileBytes(dir.file(temp), Bytes("new"));
  WriteFileBytes(journal, FirstFormatJournal({{fs::canonical(dir.path).string() + "/A.rus", temp}}));
  const Result<RecoveredSaves> recovered = CompleteInterruptedSaves(dir.path.string());
  ASSERT_TRUE(recovered.ok()) << recovered.error().describe();
  ASSERT_EQ(recovered->size(), 1u);
  EXPECT_EQ(recovered->front().outcome, InterruptedSave::Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(target), Bytes("new"));
}

TEST_F(FoundJournal, CutShortOneIsRolledBack) {
  leaveOne();
  leave({{"A.rus", temp}}, 5);  // the trailer cut
  const Result<RecoveredSaves> recovered = CompleteInterruptedSaves(dir.path.string());
  ASSERT_TRUE(recovered.ok());
  ASSERT_EQ(recovered->size(), 1u);
  EXPECT_EQ(recovered->front().describe(),
            "Removed a save in " + dir.path.string() + " that was interrupted before it changed any file");
  EXPECT_EQ(ReadFileBytes(target), Bytes("old"));
  EXPECT_EQ(dir.entries(), 1u);
}

// A save still writing its journal holds it locked: it is left to that save.
TEST_F(FoundJournal, LockedOneIsLeftToItsSave) {
  leaveOne();
  const UniqueFd held(::open(journal.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
  const Result<RecoveredSaves> recovered = CompleteInterruptedSaves(dir.path.string());
  ASSERT_TRUE(recovered.ok());
  EXPECT_TRUE(recovered->empty());
  EXPECT_EQ(ReadFileBytes(target), Bytes("old"));
  EXPECT_EQ(dir.entries(), 3u);
}

struct RefusedJournalCase {
  const char* name;
  // Sets up the fault; returns the text the refusal must hold.
  std::string (*make)(FoundJournal& test);
  bool needsRoot;
};

void PrintTo(const RefusedJournalCase& c, std::ostream* out) { *out << c.name; }

class RefusedJournals : public FoundJournal, public ::testing::WithParamInterface<RefusedJournalCase> {};

// Whatever the journal names that a save never makes, the journal and every file stay as they
// are, and the user is told which and why.
TEST_P(RefusedJournals, ChangeNothingAndSayWhy) {
  if (GetParam().needsRoot && !RunningAsRoot()) GTEST_SKIP() << "needs root to make another user's file";
  const std::string why = GetParam().make(*this);
  std::map<std::string, std::vector<uint8_t>> before;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    if (entry.is_regular_file()) before[entry.path()] = ReadFileBytes(entry.path());
  }
  const Result<RecoveredSaves> recovered = CompleteInterruptedSaves(recoveredFolder);
  ASSERT_TRUE(recovered.ok()) << recovered.error().describe();
  ASSERT_EQ(recovered->size(), 1u);
  EXPECT_EQ(recovered->front().outcome, InterruptedSave::Outcome::Refused);
  const std::string said = recovered->front().describe();
  EXPECT_TRUE(said.starts_with("Left the save journal " + journal + " as it is: ")) << said;
  EXPECT_NE(said.find(why), std::string::npos) << said;
  std::map<std::string, std::vector<uint8_t>> after;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    if (entry.is_regular_file()) after[entry.path()] = ReadFileBytes(entry.path());
  }
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedJournals,
    ::testing::Values(
        RefusedJournalCase{"AbsoluteTarget",
                           [](FoundJournal& t) {
                             WriteFileBytes(t.dir.file(t.temp), Bytes("new"));
                             t.leave({{t.target, t.temp}});
                             return t.target + ": Is not a path down from the journal's folder";
                           },
                           false},
        RefusedJournalCase{"DotDotInTarget",
                           [](FoundJournal& t) {
                             fs::create_directory(t.dir.path / "sub");
                             WriteFileBytes(t.dir.file(t.temp), Bytes("new"));
                             t.leave({{"sub/../A.rus", t.temp}});
                             return std::string("sub/../A.rus: Is not a path down from the journal's folder");
                           },
                           false},
        RefusedJournalCase{"CopiedFromAnotherFolder",
                           [](FoundJournal& t) {
                             const TempDir other;
                             WriteFileBytes(t.dir.file(t.temp), Bytes("new"));
                             const std::vector<JournalEntry> entries{{"A.rus", t.temp}};
                             WriteFileBytes(t.journal, EncodeJournal(FolderAsJournaled(other.path), entries));
                             return "Was written in " + fs::canonical(other.path).string() + ", not in this folder";
                           },
                           false},
        RefusedJournalCase{"FirstFormatNamingAnotherFolder",
                           [](FoundJournal& t) {
                             fs::create_directory(t.dir.path / "game");
                             const std::string outside = fs::canonical(t.dir.path).string() + "/A.rus";
                             WriteFileBytes(t.dir.file(t.temp), Bytes("new"));
                             t.journal = t.dir.file("game/" + NameOf(t.journal));
                             WriteFileBytes(t.journal, FirstFormatJournal({{outside, t.temp}}));
                             t.recoveredFolder = t.dir.file("game");
                             return outside + ": Is outside the journal's folder";
                           },
                           false},
        RefusedJournalCase{"NotATemporaryName",
                           [](FoundJournal& t) {
                             WriteFileBytes(t.dir.file("notes.txt"), Bytes("mine"));
                             t.leave({{"A.rus", "notes.txt"}});
                             return t.dir.file("notes.txt") + ": Is not a temporary file of this save";
                           },
                           false},
        RefusedJournalCase{"TemporaryNameOfAnotherTarget",
                           [](FoundJournal& t) {
                             const std::string other = t.tempFor(t.dir.file("B.rus"), t.writer);
                             WriteFileBytes(t.dir.file(other), Bytes("new"));
                             t.leave({{"A.rus", other}});
                             return std::string("Is not a temporary file of this save");
                           },
                           false},
        RefusedJournalCase{"TemporaryFileOfAnotherProcess",
                           [](FoundJournal& t) {
                             const std::string other = t.tempFor(t.target, 1);
                             WriteFileBytes(t.dir.file(other), Bytes("new"));
                             t.leave({{"A.rus", other}});
                             return std::string("Is not a temporary file of this save");
                           },
                           false},
        RefusedJournalCase{"TemporaryFileIsALink",
                           [](FoundJournal& t) {
                             WriteFileBytes(t.dir.file("secret"), Bytes("secret"));
                             fs::create_symlink("secret", t.dir.path / t.temp);
                             t.leave({{"A.rus", t.temp}});
                             return t.dir.file(t.temp) + ": Is a symbolic link";
                           },
                           false},
        RefusedJournalCase{"TemporaryFileHasAnotherName",
                           [](FoundJournal& t) {
                             WriteFileBytes(t.dir.file("kept"), Bytes("kept"));
                             fs::create_hard_link(t.dir.path / "kept", t.dir.path / t.temp);
                             t.leave({{"A.rus", t.temp}});
                             return std::string("Has other names");
                           },
                           false},
        RefusedJournalCase{"FolderThroughALink",
                           [](FoundJournal& t) {
                             fs::create_directory(t.dir.path / "real");
                             fs::create_directory_symlink("real", t.dir.path / "link");
                             const std::string via = t.dir.file("link/A.rus");
                             const std::string temp = t.tempFor(via, t.writer);
                             WriteFileBytes(t.dir.file("real/" + temp), Bytes("new"));
                             t.leave({{"link/A.rus", temp}});
                             return t.dir.file("link") + ": Leads through a symbolic link";
                           },
                           false},
        RefusedJournalCase{"TemporaryFileOfAnotherUser",
                           [](FoundJournal& t) {
                             t.leaveOne();
                             ::chown(t.dir.file(t.temp).c_str(), 12345, 12345);
                             return std::string("Belongs to another user");
                           },
                           true},
        RefusedJournalCase{"JournalOfAnotherUser",
                           [](FoundJournal& t) {
                             t.leaveOne();
                             ::chown(t.journal.c_str(), 12345, 12345);
                             return std::string("Belongs to another user");
                           },
                           true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Leftovers and folders ----

// A killed save's temporary file that its journal names is old and its writer gone, as a
// leftover would be: a save into the folder keeps it, and the next run completes it.
TEST_F(FoundJournal, TemporaryFileNamedInAJournalIsNeverCleanedAway) {
  leaveOne();
  const timespec dayAgo{::time(nullptr) - 24 * 3600, 0};
  const timespec times[2] = {dayAgo, dayAgo};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(temp).c_str(), times, 0), 0);
  const std::vector<uint8_t> content = Bytes("other");
  ASSERT_TRUE(SaveFile(dir.file("Other.rus"), content).ok());
  const std::vector<PendingSave> two{{dir.file("B.rus"), content}, {dir.file("C.rus"), content}};
  ASSERT_TRUE(SaveFiles(two, dir.path.string()).ok());
  ASSERT_TRUE(fs::exists(dir.file(temp)));
  ASSERT_TRUE(CompleteInterruptedSaves(dir.path.string()).ok());
  EXPECT_EQ(ReadFileBytes(target), Bytes("new"));
}

TEST(MadeFolders, AreRemovedWhenTheSaveFailsAndKeptWhenItSucceeds) {
  TempDir dir;
  fs::create_directory(dir.path / "there");
  const ContentWriter fails = [](SaveOutput&) -> Status { return Error{"Cannot build the game.", ""}; };
  const std::vector<uint8_t> content = Bytes("a");
  const std::vector<PendingSave> failing{{dir.file("there/new/deep/A.rus"), content, {}, true},
                                         {dir.file("Game_ru.jar"), {}, fails}};
  ASSERT_FALSE(SaveFiles(failing, dir.path.string()).ok());
  EXPECT_TRUE(fs::exists(dir.path / "there"));
  EXPECT_FALSE(fs::exists(dir.path / "there/new"));
  const std::vector<PendingSave> saving{{dir.file("there/new/deep/A.rus"), content, {}, true}};
  ASSERT_TRUE(SaveFiles(saving, dir.path.string()).ok());
  EXPECT_EQ(ReadFileBytes(dir.file("there/new/deep/A.rus")), content);
}

// A game in a folder that takes no new file may be written elsewhere: the journal goes beside the
// first target instead.
TEST(JournalFolder, ThatTakesNoNewFileGivesWayToTheTargetsFolder) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the save as another user";
  TempDir dir;
  const std::string locked = dir.file("cdrom"), out = dir.file("out");
  fs::create_directory(locked);
  fs::create_directory(out);
  ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
  ASSERT_EQ(::chown(out.c_str(), kNobody, kNobody), 0);
  const std::vector<uint8_t> jar = Bytes("jar"), jad = Bytes("jad");
  const std::string answer = AsNobody([&] {
    std::string journals;
    SetSaveStepHook([&](std::string_view step) {
      if (step == "journaled") {
        for (const auto& entry : fs::directory_iterator(out)) journals += entry.path().filename().string() + " ";
      }
      return 0;
    });
    const std::vector<PendingSave> files{{out + "/Game_ru.jar", jar}, {out + "/Game_ru.jad", jad}};
    const Result<std::vector<SaveMode>> saved = SaveFiles(files, locked);
    return saved.ok() ? journals : saved.error().describe();
  });
  EXPECT_NE(answer.find(".verdalune-journal-"), std::string::npos) << answer;
  EXPECT_EQ(ReadFileBytes(out + "/Game_ru.jad"), jad);
  EXPECT_EQ(OurFiles(dir.path), std::vector<std::string>{});
}

// A journal names only files inside its folder: a save reaching outside the folder asked for
// journals into the nearest folder that holds every target, where the next run finds it.
TEST(JournalFolder, ThatDoesNotHoldEveryTargetGivesWayToTheNearestThatDoes) {
  TempDir dir;
  fs::create_directories(dir.path / "game");
  fs::create_directories(dir.path / "out");
  const std::vector<uint8_t> jar = Bytes("jar"), jad = Bytes("jad");
  const std::vector<PendingSave> files{{dir.file("out/Game_ru.jar"), jar}, {dir.file("game/Game.jad"), jad}};
  {
    const StepHook hook([](std::string_view step) { return step == "journaled" ? EIO : 0; });
    ASSERT_FALSE(SaveFiles(files, dir.file("game")).ok());
  }
  const std::vector<std::string> left = OurFiles(dir.path);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [&](const std::string& path) { return path.starts_with(dir.file(".verdalune-journal-")); }),
            1);
  const Result<RecoveredSaves> recovered = CompleteInterruptedSaves(dir.path.string());
  ASSERT_TRUE(recovered.ok()) << recovered.error().describe();
  ASSERT_EQ(recovered->size(), 1u);
  EXPECT_EQ(recovered->front().outcome, InterruptedSave::Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(dir.file("out/Game_ru.jar")), jar);
  EXPECT_EQ(ReadFileBytes(dir.file("game/Game.jad")), jad);
}

// ---- Links planted in shared folders ----

// In a folder like /tmp, a link another user owns could send the save onto any file the saving
// user may write: it is refused, as the kernel refuses to open through it. One the folder's owner
// made is followed.
TEST(PlantedLinks, OfAnotherUserInAStickyFolderAreRefused) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to make another user's link";
  TempDir dir;
  const std::string shared = dir.file("shared"), victim = dir.file("victim");
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  WriteFileBytes(victim, Bytes("precious"));
  const std::string planted = shared + "/A.rus", owners = shared + "/B.rus";
  fs::create_symlink(victim, planted);
  fs::create_symlink(dir.file("followed"), owners);
  ASSERT_EQ(::lchown(planted.c_str(), 12345, 12345), 0);

  const Result<SaveMode> saved = SaveFile(planted, Bytes("new"));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().describe(), "Unable to write to " + planted + " (" + planted +
                                          ": Is another user's symbolic link in a shared folder, which is not followed)");
  EXPECT_EQ(saved.error().code, EACCES);
  EXPECT_FALSE(CheckSaveTarget(planted).ok());
  EXPECT_EQ(ReadFileBytes(victim), Bytes("precious"));
  EXPECT_TRUE(fs::is_symlink(planted));

  EXPECT_TRUE(SaveFile(owners, Bytes("new")).ok());
  EXPECT_EQ(ReadFileBytes(dir.file("followed")), Bytes("new"));
}
}  // namespace
