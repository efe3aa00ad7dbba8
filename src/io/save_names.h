#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Paths as a save takes them apart, the names it gives the files it leaves beside its targets for
// a moment, and how a later run tells those from anything else in a folder.

// "a/b" of "a/b/c", "/" of "/c", "." of "c".
std::string FolderOf(const std::string& path);
// "c" of "a/b/c".
std::string NameOf(const std::string& path);
// "a/b/c" of "a/b" and "c", "/c" of "/" and "c".
std::string InFolder(const std::string& folder, const std::string& name);

// ".verdalune-<hash of the target's name>-": the start of every temporary name for that target.
std::string TargetTag(std::string_view targetName);

// The process that wrote the temporary file `name`; nothing unless the name is exactly one a save
// makes ("<tag><pid>-<n>"), with `tag` the given target's, or any target's when `tag` is empty.
std::optional<pid_t> TempWriter(std::string_view name, std::string_view tag = {});

// ".verdalune-journal-<pid>-<n>": a save's journal, with its writer's pid.
std::string JournalName(pid_t writer, unsigned serial);
std::optional<pid_t> JournalWriter(std::string_view name);

// Whether the process may still be running (one this process cannot signal counts as running).
bool ProcessRuns(pid_t pid);
