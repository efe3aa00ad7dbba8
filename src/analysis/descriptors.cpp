/*
 * Parses method and field descriptors by taking one field type at a time off the front of a string
 * view and counting the stack slots each takes. ParseMethodDescriptor checks the whole descriptor.
 * ParameterTypes relies on that check before it walks the parameters again to cut out each type's
 * text.
 */
#include "analysis/descriptors.h"

namespace {
// The format allows at most this many array dimensions.
constexpr std::size_t MaxDimensions = 255;

// Reads one field type from the front of `rest` and yields its slots, or nothing.
std::optional<uint8_t> TakeFieldType(std::string_view& rest) {
  std::size_t dimensions = 0;
  while (dimensions < rest.size() && rest[dimensions] == '[') ++dimensions;
  // Refuses more than 255 leading brackets, and a string of nothing but brackets, which leaves no
  // tag to read.
  if (dimensions > MaxDimensions || dimensions == rest.size()) return std::nullopt;
  const char tag = rest[dimensions];
  std::size_t length = dimensions + 1;
  uint8_t slots = 1;
  switch (tag) {
    case 'B': case 'C': case 'F': case 'I': case 'S': case 'Z': break;
    case 'J': case 'D': slots = 2; break;
    case 'L': {
      const std::size_t end = rest.find(';', length);
      // A class name must not be empty: "L;" is refused, as is an "L" with no closing semicolon.
      if (end == std::string_view::npos || end == length) return std::nullopt;
      length = end + 1;
      break;
    }
    default: return std::nullopt;
  }
  rest.remove_prefix(length);
  // Any array is one reference slot, so "[J" takes 1 while "J" takes 2.
  return dimensions > 0 ? 1 : slots;
}
}  // namespace

std::optional<MethodSlots> ParseMethodDescriptor(std::string_view descriptor) {
  if (descriptor.empty() || descriptor.front() != '(') return std::nullopt;
  std::string_view rest = descriptor.substr(1);
  MethodSlots slots;
  while (!rest.empty() && rest.front() != ')') {
    const std::optional<uint8_t> argument = TakeFieldType(rest);
    if (!argument) return std::nullopt;
    slots.arguments.push_back(*argument);
  }
  // Running out of text before ')' means the parameter list never closed.
  if (rest.empty()) return std::nullopt;
  rest.remove_prefix(1);
  // Void is accepted only as the result, and leaves result at 0 slots.
  if (rest == "V") return slots;
  const std::optional<uint8_t> result = TakeFieldType(rest);
  if (!result || !rest.empty()) return std::nullopt;
  slots.result = *result;
  return slots;
}

std::optional<uint8_t> FieldSlots(std::string_view descriptor) {
  const std::optional<uint8_t> slots = TakeFieldType(descriptor);
  return slots && descriptor.empty() ? slots : std::nullopt;
}

std::optional<std::vector<std::string_view>> ParameterTypes(std::string_view descriptor) {
  if (!ParseMethodDescriptor(descriptor)) return std::nullopt;
  std::vector<std::string_view> types;
  std::string_view rest = descriptor.substr(1);
  // No empty check is needed: the parse above proved that a ')' follows well-formed types, so each
  // TakeFieldType consumes one of them.
  while (rest.front() != ')') {
    const std::string_view before = rest;
    TakeFieldType(rest);
    types.push_back(before.substr(0, before.size() - rest.size()));
  }
  return types;
}
