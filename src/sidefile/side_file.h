#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "classfile/string_items.h"

// Translations live next to the class, in an INI file in Windows-1251: section "data",
// one key per list position.

// The class path with its extension replaced by ".rus"; a "." in a folder name never counts.
std::string SideFilePath(std::string_view classPath);

// A side file that could not be written; the message is "Unable to write to <path>".
class SideFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Attaches each non-empty stored value to the item at its position. A missing or unreadable side
// file leaves every item untranslated.
void LoadTranslations(std::string_view classPath, ItemList& items);

// The same from a side file named directly; false, and nothing attached, when it cannot be read.
bool ReadTranslations(std::string_view sideFilePath, ItemList& items);

// Writes one key per item (empty for untranslated ones), keeping every other line of the file.
// The file is replaced only once the new content is complete; on failure it stays as it was and
// SideFileError is thrown.
void SaveTranslations(std::string_view classPath, const ItemList& items);
