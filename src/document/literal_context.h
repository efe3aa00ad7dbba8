#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/document.h"

// The class's own name as the uses name their consumers' owners ("com.x.B"); empty when the pool
// does not give it.
std::string OwnClassName(const ClassFile& cls);

// Where the code uses item `position` of a class, one entry per use: "class.method → owner.name",
// or "class.method" when no call takes the value.
std::vector<std::string> DescribeUses(const ClassUses& uses, std::size_t position);

// The kind of item `position` of `part`: unknown when the analysis has no entry for it.
Kind KindOf(const DocumentClass& part, std::size_t position);
