#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Stack slots of the types a descriptor names: long and double take two, void none, all else one.

struct MethodSlots {
  std::vector<uint8_t> arguments;  // the slots of each argument, in order
  uint8_t result = 0;
};

// Nothing when `descriptor` is not exactly one well-formed method descriptor.
std::optional<MethodSlots> ParseMethodDescriptor(std::string_view descriptor);
// The type of each parameter as the descriptor writes it ("I", "Ljava/lang/String;"); nothing when
// the descriptor is not well formed.
std::optional<std::vector<std::string_view>> ParameterTypes(std::string_view descriptor);
// Nothing when `descriptor` is not exactly one well-formed field type.
std::optional<uint8_t> FieldSlots(std::string_view descriptor);
