#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/save_output.h"

// How a save put the bytes in place.
enum class SaveMode {
  // A complete new file took the target's place in one step: until then the old content stood.
  Replaced,
  // The bytes went into the target itself: a named pipe or a character device, which is never
  // replaced, or a regular file in a folder where no new file can be created. A failure in the
  // middle of such a write can leave a regular file cut short.
  WrittenInPlace,
};

// Saves `bytes` at `path` so that the file there holds either its old content or the new one,
// never a part: the bytes go to a temporary file beside the target, which is flushed to the disk
// and renamed over the target, and the folder is flushed too.
//
// - A symbolic link (and a chain of them, relative ones read from the link's folder) is followed:
//   the file it points to is saved and the link stays a link. A link that points nowhere gets
//   its file created there. A link in a sticky folder that anyone may write (like /tmp) that
//   belongs neither to this user nor to the folder's owner is refused (EACCES), as the kernel
//   refuses to open through it under fs.protected_symlinks.
// - An existing file keeps its permissions, and its owner and group where this process may set
//   them; a new file gets 0666 less the umask. A regular file without any write permission is
//   refused, even for root, as is one this process may not write, and a folder.
// - A named pipe or a character device is written directly, never replaced; a pipe that nobody
//   reads is refused at once rather than waited on. Other kinds of file are refused.
// - In a folder that takes no new files, a writable target is written in place (WrittenInPlace).
// - Temporary files are named ".verdalune-<hash of the target's name>-<pid>-<n>", short whatever
//   the target's name. Those in the target's folder whose process has ended and that have not been
//   touched for some minutes are removed, whatever their target, unless a save journal names them
//   (see SaveFiles).
// - Nothing process-wide changes: not the umask, not the working folder, not signal handling.
//
// On failure the target is as it was (but see WrittenInPlace) and no temporary file is left. The
// error's message is "Unable to write to <path>"; its detail names the file or folder that failed
// and the reason, its code is the errno where the system refused.
Result<SaveMode> SaveFile(const std::string& path, std::span<const uint8_t> bytes);

// Writes a file's new content to `out`, for content that is never held whole in memory. A
// failure of `out` is told as a failure to write the target; any other error is passed on as it is.
using ContentWriter = std::function<Status(SaveOutput& out)>;

struct PendingSave {
  std::string path;
  std::span<const uint8_t> bytes;
  // When given, makes the content in place of `bytes`. The files saved together are made in their
  // order, so a writer may use what the writers before it made.
  ContentWriter write = {};
  // Makes the folders missing on the way to `path`; a save that fails removes them again.
  bool makeFolders = false;
};

// Saves several files as SaveFile saves one, flushed to the disk together (much faster than one
// by one), as one step: every new content is complete beside its target (for a target written in
// place: in a file in memory) and on the disk before the first target is replaced, so a failure
// until then changes none of them. Then a journal naming each temporary file and its target is
// written and flushed into `journalFolder` (the folder of the game, class or folder saved, where
// CompleteInterruptedSaves in save_journal.h looks; the first target's by default or when that
// folder takes no new file), the files are
// renamed over their targets, and the journal is removed. A save stopped in the middle of the
// renames (killed, or the system refusing a rename) leaves the journal and the files not yet
// renamed, and the next run completes it: the error then says so. A file saved alone needs no
// journal. Targets written in place are written after the others, outside the journal. The modes
// are in the order of `files`.
Result<std::vector<SaveMode>> SaveFiles(std::span<const PendingSave> files, const std::string& journalFolder = {});

// The checks SaveFile makes before it writes anything, for an answer before the bytes are built:
// the folder is there and the target, if any, is something SaveFile would write. Whether the
// folder takes a new file is known only when SaveFile tries.
Status CheckSaveTarget(const std::string& path);
