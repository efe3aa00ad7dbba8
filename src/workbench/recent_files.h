#pragma once

#include <QString>
#include <QStringList>

// The classes, folders and games opened last, newest first, kept in the application's settings.
namespace recent_files {
inline constexpr int kKept = 8;

QStringList Paths();
// Puts `path` first, once; the oldest beyond kKept drop off.
void Add(const QString& path);
void Remove(const QString& path);
void Clear();
}  // namespace recent_files
