#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The instructions of a method's code, decoded once so that any of them can be reached by index.

namespace opcodes {
inline constexpr uint8_t ALoad = 0x19, ALoad0 = 0x2a, AStore = 0x3a, AStore0 = 0x4b, Ldc = 0x12, LdcW = 0x13, Dup = 0x59, DupX1 = 0x5a, DupX2 = 0x5b, Dup2 = 0x5c,
                         Dup2X1 = 0x5d, Dup2X2 = 0x5e, Swap = 0x5f, Iinc = 0x84, Ret = 0xa9,
                         TableSwitch = 0xaa, LookupSwitch = 0xab,
                         GetStatic = 0xb2, PutStatic = 0xb3, GetField = 0xb4, PutField = 0xb5,
                         InvokeVirtual = 0xb6, InvokeSpecial = 0xb7, InvokeStatic = 0xb8,
                         InvokeInterface = 0xb9, InvokeDynamic = 0xba, CheckCast = 0xc0, Wide = 0xc4,
                         MultiANewArray = 0xc5, GotoW = 0xc8;

// invokevirtual, invokespecial, invokestatic or invokeinterface: a call through a pool method entry.
inline constexpr bool IsInvoke(uint8_t opcode) { return opcode >= InvokeVirtual && opcode <= InvokeInterface; }
}

// Where control goes after an instruction.
enum class Flow : uint8_t {
  Next,    // to the following instruction only
  Branch,  // to the following instruction or to `target`
  Jump,    // to `target` only
  Stop,    // out of the straight line: return, throw, switch, subroutine
};

struct Instruction {
  uint32_t pc = 0;
  // The opcode that acts: for `wide`, the widened one.
  uint8_t opcode = 0;
  // The pool index of the instructions that name an entry, the local variable of aload and astore
  // (their short forms included); for multianewarray also `dimensions`.
  uint16_t index = 0;
  uint8_t dimensions = 0;
  Flow flow = Flow::Next;
  // The pc a branch or jump goes to; it may lie outside the code, which the caller checks.
  int64_t target = 0;
};

// How many stack slots an instruction of fixed effect pops and pushes. Instructions whose effect
// depends on a descriptor (fields, invokes, multianewarray) or that rearrange the stack (dup and
// swap) are marked `variable` and are worked out by the caller.
struct StackEffect {
  int8_t pops = 0;
  int8_t pushes = 0;
  bool variable = false;
};
StackEffect StackEffectOf(uint8_t opcode);

// Every instruction of `code`, in order; nothing when an opcode is undefined or any instruction,
// switch table included, runs past the end of the code.
std::optional<std::vector<Instruction>> DecodeCode(std::span<const uint8_t> code);
// How many codes DecodeCode has decoded on this thread: lets a test see that the passes over a
// class share one decoding of it.
std::size_t CodeDecodingsOnThisThread();
