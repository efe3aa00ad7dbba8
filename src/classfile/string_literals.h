#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "classfile/class_file.h"
#include "classfile/string_items.h"

// Why a translation cannot go into the class, naming the literal; nothing when every one can.
std::optional<std::string> CheckTranslations(const ClassFile& cls, const ItemList& items);

// Writes the class with every translation of `items` in place of its literal, and only then moves
// each translation into its item's text and clears it. Each translated String entry gets a Utf8
// entry of its own, so a name or descriptor sharing the literal's entry never changes.
// On any failure (a translation that does not fit, a file that cannot be written) the message is
// returned, and the class, the items and the file on disk are all as they were.
std::optional<std::string> SaveTranslatedClass(ClassFile& cls, ItemList& items, const std::string& path);
