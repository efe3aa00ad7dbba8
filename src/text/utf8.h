#pragma once

#include <cstddef>
#include <string_view>

// Strict UTF-8 as Unicode defines it: no overlong forms, no surrogate halves, nothing above
// U+10FFFF. The class file's modified UTF-8 is not this (see modified_utf8.h).

// Where the first byte that does not belong to well-formed UTF-8 stands, or npos when all do.
std::size_t FindInvalidUtf8(std::string_view text);
