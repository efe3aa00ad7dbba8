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

// The kind of item `position` of `part`: the one the user gave it, else the one found; unknown
// when the analysis has no entry for it.
Kind KindOf(const DocumentClass& part, std::size_t position);
// The same; from the class's uses when the document was opened without analysis.
Kind KindOf(const DocumentClass& part, const ClassUses& uses, std::size_t position);
// The kind found by the analysis alone, whatever the user gave.
Kind FoundKind(const DocumentClass& part, std::size_t position);
// The kind the user gave item `position`, if any.
std::optional<Kind> KindOverride(const DocumentClass& part, std::size_t position);
// Gives item `position` the kind `kind`, or back the one found for nothing.
void SetKindOverride(DocumentClass& part, std::size_t position, std::optional<Kind> kind);
