#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "io/unique_fd.h"

// A save of several files renames each new content over its target. Its journal makes the renames
// one step: written and flushed to the disk before the first rename (every temporary file is on
// the disk by then), removed after the last. A run cut short leaves the journal, and the next run
// that looks in its folder completes the renames; a journal cut short itself means that no rename
// had begun, and its temporary files are removed.

// A journal is honoured only in the folder it was written into, and only for files inside that
// folder: a journal copied elsewhere, or naming a file anywhere else, is refused.

// One file of a journaled save.
struct JournalEntry {
  // Given to a save: absolute, without "." or ".." and without links in its folders. In a journal's
  // bytes: relative to the journal's folder, going down only (journals of the first format hold
  // absolute paths).
  std::string target;
  std::string temp;  // the name of the complete new content, in the target's folder
};

// The folder a journal was written into, as it was then: its real path and its identity.
struct JournalFolder {
  std::string path;
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const JournalFolder&) const = default;
};

std::vector<uint8_t> EncodeJournal(const JournalFolder& folder, std::span<const JournalEntry> entries);

struct DecodedJournal {
  std::optional<JournalFolder> folder;  // none in a journal of the first format
  std::vector<JournalEntry> entries;    // those read whole before the end or the damage
  bool complete = false;                // ends with its trailer and its checksum holds
};
DecodedJournal DecodeJournal(std::span<const uint8_t> bytes);

// The journal of a save under way, locked so that no other run completes it meanwhile. Left on
// the disk when it goes without remove(): the save then stopped after it had begun to rename.
class SaveJournal {
public:
  // Writes the journal into `folder` and flushes it and the folder. The journal goes instead into the
  // nearest folder above that holds every target, when some lies outside. On failure nothing is
  // left, and the error says `failure` with the journal's path and the reason.
  static Result<SaveJournal> Write(const std::string& folder, std::span<const JournalEntry> entries,
                                   const std::string& failure);

  const std::string& path() const { return journalPath; }
  // Once every rename has reached the disk.
  void remove();

private:
  SaveJournal(UniqueFd folder, UniqueFd file, std::string name, std::string path)
      : folder(std::move(folder)), file(std::move(file)), name(std::move(name)), journalPath(std::move(path)) {}

  UniqueFd folder;
  UniqueFd file;  // holds the lock
  std::string name;
  std::string journalPath;
};

// What a run did with a journal it found.
struct InterruptedSave {
  enum class Outcome {
    Completed,   // every rename done
    RolledBack,  // cut short before its renames: its temporary files removed
    Refused,     // not one of ours, or naming what a save never makes: left as it is
  };
  Outcome outcome = Outcome::Completed;
  std::string journal;  // its path
  std::size_t files = 0;
  std::string reason;  // why it was refused

  // The sentence for the user.
  std::string describe() const;
};
using RecoveredSaves = std::vector<InterruptedSave>;

// Completes the saves cut short whose journals are in `folder` (the folder of the game, class or
// folder saved), and tells what it did. Journals of saves still running are left alone, as is a
// journal that is not this user's own regular file, that was written in another folder, or that
// names anything but temporary files of ours beside targets inside its folder (reached without
// links); reading a journal changes nothing until all of it has been checked. Fails, leaving the journal for the next run, when the system refuses a rename; a
// folder that cannot be listed has nothing to complete.
Result<RecoveredSaves> CompleteInterruptedSaves(const std::string& folder);

// The temporary files named by the journals in the folder `folder` (a descriptor): never removed
// as leftovers, since a run completes them.
void AddTempsNamedInJournals(int folder, std::set<std::string>& names);

// For tests: called at each step of a save with the step's name ("prepared", "flushed",
// "journaling" with all of the journal written but its trailer, "journaled", "renamed" after each
// rename, "placed", "finished"); an errno it returns stops the save there as if the system had refused. Unset in the
// program.
using SaveStepHook = std::function<int(std::string_view step)>;
void SetSaveStepHook(SaveStepHook hook);
// 0, or the errno the hook stops the step with.
int ReachSaveStep(std::string_view step);
