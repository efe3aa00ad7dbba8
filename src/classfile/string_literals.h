#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "classfile/class_file.h"
#include "classfile/string_items.h"

// Writes the class with every translation of `items` in place of its literal, and only then moves
// each translation into its item's text and clears it. A translated String entry is pointed at a
// Utf8 entry holding just its translation; the entries the class was loaded with never change, so
// a name or descriptor sharing a literal's text keeps it.
// On any failure (a translation that does not fit, a file that cannot be written) the message is
// returned, and the class, the items and the file on disk are all as they were.
std::optional<std::string> SaveTranslatedClass(ClassFile& cls, ItemList& items, const std::string& path);
