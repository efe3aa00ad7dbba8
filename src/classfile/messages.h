#pragma once

#include <string_view>

// What the model tells the user when a class cannot be read. The first texts are the ones users
// have always seen; an unknown constant tag has always been told with NoInputStream.
namespace messages {
inline constexpr std::string_view NoInputStream = "No input stream was provided.";
inline constexpr std::string_view NotAClassFile = "Not a Class File!";
inline constexpr std::string_view InconsistentPoolReference = "Inconsistent reference to Constant Pool.";
inline constexpr std::string_view UnexpectedEnd = "Unexpected end of file.";
inline constexpr std::string_view NestedTooDeep = "Attributes are nested too deeply.";
inline constexpr std::string_view WideEntryInLastSlot =
    "The constant pool ends in the middle of a Long or Double constant: its second slot lies past the "
    "end of the pool.";
inline constexpr std::string_view CodeTooLong =
    "A Code attribute is longer than a class file can hold (4 GiB).";
}  // namespace messages
