/*
 * Appends class-file fields to a byte vector, most significant byte first, so tests can spell out
 * exact or deliberately malformed classes; each method returns the builder, so calls chain in the
 * order the fields lie in the file.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/messages.h"

// Builds class-file bytes by hand, big-endian, for the malformed and edge cases.
struct ClassBytes {
  std::vector<uint8_t> bytes;

  ClassBytes& u1(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // u2(0x1234) pushes 0x12 then 0x34; u1 keeps only the low eight bits, so wider values are cut
  // without notice.
  ClassBytes& u2(uint32_t v) { return u1(v >> 8).u1(v); }
  ClassBytes& u4(uint32_t v) { return u2(v >> 16).u2(v); }
  ClassBytes& raw(std::initializer_list<uint8_t> v) {
    bytes.insert(bytes.end(), v);
    return *this;
  }
  ClassBytes& raw(const std::vector<uint8_t>& v) {
    bytes.insert(bytes.end(), v.begin(), v.end());
    return *this;
  }
  ClassBytes& raw(std::string_view v) {
    bytes.insert(bytes.end(), v.begin(), v.end());
    return *this;
  }
  ClassBytes& utf8(std::string_view text) { return u1(1).u2(static_cast<uint32_t>(text.size())).raw(text); }
  ClassBytes& string(uint32_t utf8Index) { return u1(8).u2(utf8Index); }
  ClassBytes& header(uint32_t poolCount) { return u4(0xCAFEBABE).u2(0).u2(49).u2(poolCount); }
  // access flags, this, super, no interfaces.
  ClassBytes& classInfo() { return u2(0x21).u2(0).u2(0).u2(0); }
  ClassBytes& noMembers() { return u2(0).u2(0); }
};
