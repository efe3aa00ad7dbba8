#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "analysis/bytecode.h"
#include "analysis/member_refs.h"

class ConstantPool;

// The text a literal is one piece of, as the game assembles it: "获得金钱 " appended before a
// number gives "获得金钱 {n}", each piece that is not a constant standing as "{n}".

// For the literal loaded at `literal` into a StringBuffer or StringBuilder chain of `code` (new,
// its constructor and appends, then toString); nothing when it is loaded into none, or the chain
// does more than append. `textOf` gives the text of the constant an ldc loads, or nothing.
std::optional<std::u16string> AssembledPattern(
    std::span<const Instruction> code, std::size_t literal, PoolMembers& members, const ConstantPool& pool,
    const std::function<std::optional<std::u16string_view>(const Instruction&)>& textOf);

// A concatenation recipe with its arguments' marks (U+0001) written as "{n}"; nothing for a text
// without a mark.
std::optional<std::u16string> RecipePattern(std::u16string_view recipe);
