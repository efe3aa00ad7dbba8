#include "analysis/bytecode.h"

#include <array>

namespace {
// Length 0: undefined opcode. Switches and `wide` are measured apart.
struct OpcodeInfo {
  uint8_t length = 0;
  StackEffect effect;
  Flow flow = Flow::Next;
};

constexpr std::array<OpcodeInfo, 256> BuildOpcodeTable() {
  std::array<OpcodeInfo, 256> table{};
  const auto set = [&](int first, int last, uint8_t length, int pops, int pushes, Flow flow = Flow::Next) {
    for (int op = first; op <= last; ++op) {
      table[op] = {length, {static_cast<int8_t>(pops), static_cast<int8_t>(pushes), false}, flow};
    }
  };
  const auto variable = [&](int first, int last, uint8_t length) {
    for (int op = first; op <= last; ++op) table[op] = {length, {0, 0, true}, Flow::Next};
  };
  set(0x00, 0x00, 1, 0, 0);  // nop
  set(0x01, 0x08, 1, 0, 1);  // aconst_null, iconst_*
  set(0x09, 0x0a, 1, 0, 2);  // lconst_*
  set(0x0b, 0x0d, 1, 0, 1);  // fconst_*
  set(0x0e, 0x0f, 1, 0, 2);  // dconst_*
  set(0x10, 0x10, 2, 0, 1);  // bipush
  set(0x11, 0x11, 3, 0, 1);  // sipush
  set(0x12, 0x12, 2, 0, 1);  // ldc
  set(0x13, 0x13, 3, 0, 1);  // ldc_w
  set(0x14, 0x14, 3, 0, 2);  // ldc2_w
  // Loads and stores with a local index, then their four short forms each, in the order i l f d a.
  constexpr int slots[] = {1, 2, 1, 2, 1};
  for (int kind = 0; kind < 5; ++kind) {
    set(0x15 + kind, 0x15 + kind, 2, 0, slots[kind]);
    set(0x1a + 4 * kind, 0x1d + 4 * kind, 1, 0, slots[kind]);
    set(0x36 + kind, 0x36 + kind, 2, slots[kind], 0);
    set(0x3b + 4 * kind, 0x3e + 4 * kind, 1, slots[kind], 0);
  }
  set(0x2e, 0x35, 1, 2, 1);  // array loads; laload and daload push two
  set(0x2f, 0x2f, 1, 2, 2);
  set(0x31, 0x31, 1, 2, 2);
  set(0x4f, 0x56, 1, 3, 0);  // array stores; lastore and dastore pop four
  set(0x50, 0x50, 1, 4, 0);
  set(0x52, 0x52, 1, 4, 0);
  set(0x57, 0x57, 1, 1, 0);  // pop
  set(0x58, 0x58, 1, 2, 0);  // pop2
  variable(0x59, 0x5f, 1);   // dup family, swap
  for (int op = 0x60; op <= 0x73; ++op) {  // add sub mul div rem, in the order i l f d
    const bool wide = (op - 0x60) % 2 == 1;
    set(op, op, 1, wide ? 4 : 2, wide ? 2 : 1);
  }
  set(0x74, 0x77, 1, 1, 1);  // neg; lneg and dneg work on two
  set(0x75, 0x75, 1, 2, 2);
  set(0x77, 0x77, 1, 2, 2);
  for (int op = 0x78; op <= 0x7d; ++op) {  // shifts: a long shifted by an int
    const bool wide = (op - 0x78) % 2 == 1;
    set(op, op, 1, wide ? 3 : 2, wide ? 2 : 1);
  }
  for (int op = 0x7e; op <= 0x83; ++op) {  // and or xor
    const bool wide = (op - 0x7e) % 2 == 1;
    set(op, op, 1, wide ? 4 : 2, wide ? 2 : 1);
  }
  set(0x84, 0x84, 3, 0, 0);  // iinc
  // Conversions i2l i2f i2d l2i l2f l2d f2i f2l f2d d2i d2l d2f, then i2b i2c i2s.
  constexpr int from[] = {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2};
  constexpr int to[] = {2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1};
  for (int i = 0; i < 12; ++i) set(0x85 + i, 0x85 + i, 1, from[i], to[i]);
  set(0x91, 0x93, 1, 1, 1);
  set(0x94, 0x94, 1, 4, 1);  // lcmp
  set(0x95, 0x96, 1, 2, 1);  // fcmpl, fcmpg
  set(0x97, 0x98, 1, 4, 1);  // dcmpl, dcmpg
  set(0x99, 0x9e, 3, 1, 0, Flow::Branch);  // if<cond>
  set(0x9f, 0xa6, 3, 2, 0, Flow::Branch);  // if_icmp<cond>, if_acmp<cond>
  set(0xa7, 0xa7, 3, 0, 0, Flow::Jump);    // goto
  set(0xa8, 0xa8, 3, 0, 1, Flow::Stop);    // jsr
  set(0xa9, 0xa9, 2, 0, 0, Flow::Stop);    // ret
  set(0xaa, 0xab, 1, 1, 0, Flow::Stop);    // tableswitch, lookupswitch: length measured apart
  set(0xac, 0xac, 1, 1, 0, Flow::Stop);    // ireturn lreturn freturn dreturn areturn return
  set(0xad, 0xad, 1, 2, 0, Flow::Stop);
  set(0xae, 0xae, 1, 1, 0, Flow::Stop);
  set(0xaf, 0xaf, 1, 2, 0, Flow::Stop);
  set(0xb0, 0xb0, 1, 1, 0, Flow::Stop);
  set(0xb1, 0xb1, 1, 0, 0, Flow::Stop);
  variable(0xb2, 0xb8, 3);  // fields, invokevirtual, invokespecial, invokestatic
  variable(0xb9, 0xba, 5);  // invokeinterface, invokedynamic
  set(0xbb, 0xbb, 3, 0, 1);  // new
  set(0xbc, 0xbc, 2, 1, 1);  // newarray
  set(0xbd, 0xbd, 3, 1, 1);  // anewarray
  set(0xbe, 0xbe, 1, 1, 1);  // arraylength
  set(0xbf, 0xbf, 1, 1, 0, Flow::Stop);  // athrow
  set(0xc0, 0xc1, 3, 1, 1);  // checkcast, instanceof
  set(0xc2, 0xc3, 1, 1, 0);  // monitorenter, monitorexit
  set(0xc4, 0xc4, 1, 0, 0);  // wide: measured apart
  variable(0xc5, 0xc5, 4);   // multianewarray
  set(0xc6, 0xc7, 3, 1, 0, Flow::Branch);  // ifnull, ifnonnull
  set(0xc8, 0xc8, 5, 0, 0, Flow::Jump);    // goto_w
  set(0xc9, 0xc9, 5, 0, 1, Flow::Stop);    // jsr_w
  return table;
}

constexpr std::array<OpcodeInfo, 256> Opcodes = BuildOpcodeTable();

// Reads big-endian values at a position already checked to lie inside the code.
class CodeReader {
public:
  explicit CodeReader(std::span<const uint8_t> code) : code(code) {}

  bool has(uint64_t pc, uint64_t count) const { return pc <= code.size() && count <= code.size() - pc; }
  uint8_t u1(uint64_t pc) const { return code[pc]; }
  uint16_t u2(uint64_t pc) const { return static_cast<uint16_t>(code[pc] << 8 | code[pc + 1]); }
  int32_t s4(uint64_t pc) const {
    return static_cast<int32_t>(static_cast<uint32_t>(u2(pc)) << 16 | u2(pc + 2));
  }
  std::size_t size() const { return code.size(); }

private:
  std::span<const uint8_t> code;
};

// The length of a tableswitch or lookupswitch at `pc`, padding included; nothing when its table
// is malformed or runs past the code.
std::optional<uint64_t> SwitchLength(const CodeReader& code, uint64_t pc, uint8_t opcode) {
  const uint64_t operands = pc + 1 + (3 - pc % 4);  // aligned to four bytes from the start of the code
  if (opcode == opcodes::TableSwitch) {
    if (!code.has(operands, 12)) return std::nullopt;
    const int64_t low = code.s4(operands + 4), high = code.s4(operands + 8);
    if (low > high) return std::nullopt;
    const uint64_t length = operands - pc + 12 + 4 * static_cast<uint64_t>(high - low + 1);
    return code.has(pc, length) ? std::optional(length) : std::nullopt;
  }
  if (!code.has(operands, 8)) return std::nullopt;
  const int32_t pairs = code.s4(operands + 4);
  if (pairs < 0) return std::nullopt;
  const uint64_t length = operands - pc + 8 + 8 * static_cast<uint64_t>(pairs);
  return code.has(pc, length) ? std::optional(length) : std::nullopt;
}

bool IsWidenable(uint8_t opcode) {
  return (opcode >= 0x15 && opcode <= 0x19) || (opcode >= 0x36 && opcode <= 0x3a) || opcode == opcodes::Ret;
}

// Decodes the instruction at `pc` into `out` and yields its length, or nothing.
std::optional<uint64_t> DecodeOne(const CodeReader& code, uint64_t pc, Instruction& out) {
  const uint8_t opcode = code.u1(pc);
  const OpcodeInfo& info = Opcodes[opcode];
  if (info.length == 0) return std::nullopt;
  out.pc = static_cast<uint32_t>(pc);
  out.opcode = opcode;
  out.flow = info.flow;
  if (opcode == opcodes::Wide) {
    if (!code.has(pc, 2)) return std::nullopt;
    const uint8_t widened = code.u1(pc + 1);
    const uint64_t length = widened == opcodes::Iinc ? 6 : IsWidenable(widened) ? 4 : 0;
    if (length == 0 || !code.has(pc, length)) return std::nullopt;
    out.opcode = widened;
    out.flow = Opcodes[widened].flow;
    if (widened == opcodes::ALoad || widened == opcodes::AStore) out.index = code.u2(pc + 2);
    return length;
  }
  if (opcode == opcodes::TableSwitch || opcode == opcodes::LookupSwitch) return SwitchLength(code, pc, opcode);
  if (!code.has(pc, info.length)) return std::nullopt;
  if (info.length >= 3) out.index = code.u2(pc + 1);
  if (opcode == opcodes::Ldc || opcode == opcodes::ALoad || opcode == opcodes::AStore) out.index = code.u1(pc + 1);
  if (opcode >= opcodes::ALoad0 && opcode < opcodes::ALoad0 + 4) out.index = opcode - opcodes::ALoad0;
  if (opcode >= opcodes::AStore0 && opcode < opcodes::AStore0 + 4) out.index = opcode - opcodes::AStore0;
  if (opcode == opcodes::MultiANewArray) out.dimensions = code.u1(pc + 3);
  if (info.flow == Flow::Branch || info.flow == Flow::Jump) {
    out.target = static_cast<int64_t>(pc) +
                 (opcode == opcodes::GotoW ? code.s4(pc + 1) : static_cast<int16_t>(out.index));
  }
  return info.length;
}

thread_local std::size_t CodeDecodings = 0;
}  // namespace

StackEffect StackEffectOf(uint8_t opcode) { return Opcodes[opcode].effect; }

std::size_t CodeDecodingsOnThisThread() { return CodeDecodings; }

std::optional<std::vector<Instruction>> DecodeCode(std::span<const uint8_t> bytes) {
  ++CodeDecodings;
  const CodeReader code(bytes);
  std::vector<Instruction> instructions;
  instructions.reserve(bytes.size() / 2);  // most instructions take one to three bytes
  uint64_t pc = 0;
  while (pc < code.size()) {
    Instruction instruction;
    const std::optional<uint64_t> length = DecodeOne(code, pc, instruction);
    if (!length) return std::nullopt;
    instructions.push_back(instruction);
    pc += *length;
  }
  return instructions;
}
