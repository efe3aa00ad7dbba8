/*
 * Gathers what a class tells of a bitmap font. It records which glyph-cutting methods its pool
 * names, every int constant that iconst, bipush and sipush push, and arrays of constants stored in
 * order right after a newarray of constant size. It also keeps literals ending in ".png", turned
 * into entry names. ReadFontCode runs the pool scan once, then each method's code, then the
 * literals.
 */
#include "font/font_code.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "analysis/bytecode.h"
#include "analysis/member_refs.h"
#include "classfile/attributes.h"
#include "classfile/class_file.h"
#include "text/utf8.h"

namespace {
constexpr uint8_t kIconstM1 = 0x02, kIconst5 = 0x08, kBipush = 0x10, kSipush = 0x11, kNewArray = 0xbc;
constexpr uint8_t kIastore = 0x4f, kBastore = 0x54, kCastore = 0x55, kSastore = 0x56;

std::vector<std::string> DrawingCalls(const ClassFile& cls) {
  static constexpr std::pair<std::string_view, std::string_view> Calls[] = {
      {"javax.microedition.lcdui.Graphics", "drawRegion"}, {"javax.microedition.lcdui.Graphics", "setClip"},
      {"javax.microedition.lcdui.Graphics", "clipRect"},   {"javax.microedition.lcdui.game.Sprite", "setFrame"},
      {"javax.microedition.lcdui.Image", "getRGB"},
  };
  std::vector<std::string> found;
  PoolMembers members(*cls.pool);
  for (int32_t index = 1; index < cls.pool->getCount(); ++index) {
    const PoolMember* member = members.at(index);
    if (!member || !member->method) continue;
    // Each method name is recorded once, in pool order.
    for (const auto& [owner, name] : Calls) {
      if (member->ref.owner == owner && member->ref.name == name &&
          std::find(found.begin(), found.end(), name) == found.end()) {
        found.emplace_back(name);
      }
    }
  }
  return found;
}

// The int an instruction pushes, when it pushes a constant.
std::optional<int> PushedConstant(std::span<const uint8_t> code, const Instruction& instruction) {
  const uint8_t op = instruction.opcode;
  const std::size_t at = instruction.pc;
  // iconst_m1 to iconst_5 are consecutive opcodes pushing -1 to 5, so 0x02 gives -1 and 0x08 gives
  // 5.
  if (op >= kIconstM1 && op <= kIconst5) return op - 0x03;
  // The byte operand is signed: 0xF6 pushes -10.
  if (op == kBipush && at + 1 < code.size()) return static_cast<int8_t>(code[at + 1]);
  // Two operand bytes, big-endian and signed: 0x01 0x00 pushes 256.
  if (op == kSipush && at + 2 < code.size()) return static_cast<int16_t>(code[at + 1] << 8 | code[at + 2]);
  return std::nullopt;
}

bool IsArrayStore(uint8_t op) { return op == kIastore || op == kBastore || op == kCastore || op == kSastore; }

// From `i`, the newarray of a constant size: its elements as the code stores them, each once in
// order; nothing when they are not all constants stored in order.
std::optional<std::vector<int>> ArrayInitialiser(std::span<const uint8_t> code, const std::vector<Instruction>& list,
                                                 std::size_t i, int size) {
  std::vector<int> values;
  std::size_t k = i + 1;
  // Matches the element-by-element fill javac emits: dup, push the index, push the value, then an
  // int, byte, char or short array store, four instructions per element.
  while (k + 3 < list.size() && list[k].opcode == opcodes::Dup) {
    const std::optional<int> index = PushedConstant(code, list[k + 1]), value = PushedConstant(code, list[k + 2]);
    // Indexes must run 0, 1, 2 in order; the first pattern that breaks ends the scan.
    if (!index || !value || !IsArrayStore(list[k + 3].opcode) || *index != static_cast<int>(values.size())) break;
    values.push_back(*value);
    k += 4;
  }
  // An array filled only partly, or beyond its size, is not taken.
  if (static_cast<int>(values.size()) != size) return std::nullopt;
  return values;
}

void ReadMethodCode(std::span<const uint8_t> code, FontCode& font) {
  const std::optional<std::vector<Instruction>> list = DecodeCode(code);
  if (!list) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::optional<int> constant = PushedConstant(code, (*list)[i]);
    if (!constant) continue;
    font.constants.insert(*constant);
    // A positive constant directly before newarray is that array's size.
    if (i + 1 < list->size() && (*list)[i + 1].opcode == kNewArray && *constant > 0) {
      if (std::optional<std::vector<int>> array = ArrayInitialiser(code, *list, i + 1, *constant)) {
        font.arrays.push_back(std::move(*array));
      }
    }
  }
}

bool EndsWithPng(std::u16string_view text) {
  // At least one character must come before ".png", so ".png" alone is no image.
  if (text.size() < 5) return false;
  std::u16string tail(text.substr(text.size() - 4));
  // Only ASCII is lowered, so "FONT.PNG" counts too.
  for (char16_t& c : tail) c = c < 0x80 ? static_cast<char16_t>(std::tolower(c)) : c;
  return tail == u".png";
}
}  // namespace

FontCode ReadFontCode(const ClassFile& cls) {
  FontCode font;
  font.drawingCalls = DrawingCalls(cls);
  for (const MethodInfo& method : cls.methods) {
    if (const CodeAttrInfo* code = CodeOf(method)) ReadMethodCode(code->code, font);
  }
  cls.forEachLiteral([&](int32_t, int32_t, std::u16string_view text) {
    if (!EndsWithPng(text)) return;
    std::string name = Utf16ToUtf8(text);
    // A literal "/font.png" names the entry "font.png".
    if (name.starts_with('/')) name.erase(0, 1);
    font.images.push_back(std::move(name));
  });
  return font;
}
