#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"

// The class's own name as the uses name their consumers' owners ("com.x.B"); empty when the pool
// does not give it.
std::string OwnClassName(const ClassFile& cls);

// Where the code uses item `position` of a class, one entry per use: "class.method → owner.name",
// or "class.method" when no call takes the value.
std::vector<std::string> DescribeUses(const ClassUses& uses, std::size_t position);

// The kind of unit `position` of `part`: the one the user gave it, else the one found; from the
// class's uses when the document was opened without analysis.
Kind KindOf(const DocumentPart& part, const ClassUses& uses, std::size_t position);
