/*
 * Finds the resource names a class's methods put together in a StringBuffer or StringBuilder and
 * matches file names against them. FindBuiltNames scans each method holding an ldc byte, and at
 * each `new` NameChains::read walks forward through the appends to toString, turning each appended
 * argument into a piece. finish then asks the method's tracer which call takes the built String,
 * and keeps the chain only if a call does. MatchesBuiltName and ShownName work only on the pieces:
 * the first matches a name by backtracking over them, the second renders them with placeholders.
 */
#include "analysis/built_names.h"

#include <algorithm>

#include "analysis/decoded_class.h"
#include "classfile/constant_pool.h"
#include "text/utf8.h"

namespace {
constexpr uint8_t NewObject = 0xbb, IConstM1 = 0x02, IConst5 = 0x08, BiPush = 0x10, SiPush = 0x11;
// A name is a few pieces long; the bound keeps a forged method from costing its length squared.
constexpr std::size_t MaxNameChain = 64;

bool IsNameBuffer(std::string_view owner) { return owner == "java.lang.StringBuffer" || owner == "java.lang.StringBuilder"; }

// The dotted class a `new` creates; empty for any other instruction.
std::string CreatedBy(const ConstantPool& pool, const Instruction& instruction) {
  if (instruction.opcode != NewObject) return {};
  const auto* entry = pool.getEntryAs<ClassCpInfo>(instruction.index, tags::Class);
  std::string name = entry ? PoolText(pool, entry->nameIndex()).value_or("") : "";
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

// The constant an instruction pushes as an int, if it pushes one.
std::optional<int32_t> PushedConstant(std::span<const uint8_t> bytes, const Instruction& instruction) {
  const uint8_t op = instruction.opcode;
  // iconst_m1 through iconst_5 are consecutive, so subtracting three gives the value: IConstM1
  // gives -1, IConst5 gives 5.
  if (op >= IConstM1 && op <= IConst5) return op - 3;
  // The operand bytes follow the opcode in the method's code; bipush sign-extends one byte, and
  // sipush joins two big-endian bytes into a signed 16-bit value.
  if (op == BiPush) return static_cast<int8_t>(bytes[instruction.pc + 1]);
  if (op == SiPush) return static_cast<int16_t>(bytes[instruction.pc + 1] << 8 | bytes[instruction.pc + 2]);
  return std::nullopt;
}

void AddPiece(std::vector<NamePiece>& pieces, NamePiece piece) {
  // Adjacent literals are joined, so append("/") then append('d' as a constant) is one Literal
  // "/d".
  if (piece.form == NamePiece::Form::Literal && !pieces.empty() && pieces.back().form == NamePiece::Form::Literal) {
    pieces.back().text += piece.text;
  } else {
    pieces.push_back(std::move(piece));
  }
}

// Reads the chains of one method.
class NameChains {
public:
  NameChains(const DecodedClass& view, const DecodedMethod& method, const std::vector<Instruction>& code)
      : view(view), method(method), code(code), trace(view.tracer(code)) {}

  std::optional<BuiltName> read(std::size_t start) const {
    const std::string buffer = CreatedBy(view.pool(), code[start]);
    if (!IsNameBuffer(buffer)) return std::nullopt;
    std::vector<NamePiece> pieces;
    // The bound stops the walk 63 instructions after the `new`, whether or not toString was
    // reached.
    for (std::size_t at = start + 1; at < code.size() && at - start < MaxNameChain; ++at) {
      const Instruction& instruction = code[at];
      // A second buffer of the same class before toString would make the appends ambiguous, so the
      // chain is dropped.
      if (CreatedBy(view.pool(), instruction) == buffer) return std::nullopt;  // a chain within the chain
      if (!opcodes::IsInvoke(instruction.opcode)) continue;
      const PoolMember* member = view.members().at(instruction.index);
      // Calls on other owners, such as the one producing an appended value, are passed over.
      if (!member || member->ref.owner != buffer) continue;
      if (member->ref.name == "toString") return finish(std::move(pieces), start, at);
      // Any other buffer method, such as insert or setLength, makes the chain more than appends.
      if (member->ref.name != "append" && member->ref.name != "<init>") return std::nullopt;
      // A buffer made empty, or of a capacity, holds no piece yet.
      if (member->ref.name == "<init>" && !member->ref.descriptor.starts_with("(Ljava/lang/String;)")) continue;
      // Only the instruction just before the call is read as its argument; at - 1 is at least
      // `start`, since `at` begins after it.
      std::optional<NamePiece> piece = pieceOf(member->ref.descriptor, code[at - 1]);
      if (!piece) return std::nullopt;
      AddPiece(pieces, std::move(*piece));
    }
    return std::nullopt;
  }

private:
  std::optional<BuiltName> finish(std::vector<NamePiece> pieces, std::size_t start, std::size_t end) const {
    const bool literal = std::any_of(pieces.begin(), pieces.end(),
                                     [](const NamePiece& piece) { return piece.form == NamePiece::Form::Literal; });
    // A chain of placeholders alone would match almost any name, so at least one literal is
    // required.
    if (!literal) return std::nullopt;
    const TraceOutcome outcome = trace.follow(end + 1);
    // The String must reach a call; a chain whose result is stored or dropped gives no name.
    if (!outcome.consumer) return std::nullopt;
    return BuiltName{std::move(pieces), method.name, method.descriptor, code[start].pc, code[end].pc,
                     Call{outcome.consumer->member->ref, outcome.consumer->argument}};
  }

  // What an append of `descriptor` adds, given the instruction that pushed its argument.
  std::optional<NamePiece> pieceOf(std::string_view descriptor, const Instruction& argument) const {
    using Form = NamePiece::Form;
    if (descriptor.starts_with("(Ljava/lang/String;)")) {
      const bool loaded = argument.opcode == opcodes::Ldc || argument.opcode == opcodes::LdcW;
      const auto* string = loaded ? view.pool().getEntryAs<StringCpInfo>(argument.index, tags::String) : nullptr;
      // A String not loaded straight from the pool, such as a returned property, becomes a Word.
      if (!string) return NamePiece{Form::Word, {}};
      std::optional<std::string> text = PoolText(view.pool(), string->stringIndex());
      // A pool String whose text cannot be read refuses the whole chain.
      return text ? std::optional(NamePiece{Form::Literal, std::move(*text)}) : std::nullopt;
    }
    if (descriptor.starts_with("(Ljava/lang/Object;)") || descriptor.starts_with("(Ljava/lang/CharSequence;)")) {
      return NamePiece{Form::Word, {}};
    }
    const std::optional<int32_t> constant = PushedConstant(method.bytes, argument);
    if (descriptor.starts_with("(C)")) {
      if (!constant) return NamePiece{Form::Character, {}};
      // A constant char is kept as text: bipush 100 before append(C) adds "d".
      return NamePiece{Form::Literal, Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(*constant)))};
    }
    if (descriptor.starts_with("(I)") || descriptor.starts_with("(J)")) {
      if (constant) return NamePiece{Form::Literal, std::to_string(*constant)};
      // PushedConstant knows only int pushes, so a long from lconst or ldc2_w becomes a Number.
      return NamePiece{Form::Number, {}};
    }
    return std::nullopt;
  }

  const DecodedClass& view;
  const DecodedMethod& method;
  const std::vector<Instruction>& code;
  const ValueTracer trace;
};

// The length of the UTF-8 sequence a byte leads, at least one.
std::size_t SequenceLength(unsigned char lead) {
  // Continuation bytes fall through to one, so a broken sequence still advances.
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool MatchFrom(std::span<const NamePiece> pieces, std::string_view name) {
  if (pieces.empty()) return name.empty();
  const NamePiece& piece = pieces.front();
  const std::span<const NamePiece> rest = pieces.subspan(1);
  switch (piece.form) {
    case NamePiece::Form::Literal:
      return name.starts_with(piece.text) && MatchFrom(rest, name.substr(piece.text.size()));
    case NamePiece::Form::Character: {
      // A Character never matches '/', so it cannot span a path separator.
      if (name.empty() || name.front() == '/') return false;
      const std::size_t length = SequenceLength(static_cast<unsigned char>(name.front()));
      return length <= name.size() && MatchFrom(rest, name.substr(length));
    }
    case NamePiece::Form::Number: {
      // A Number takes an optional minus and at least one digit, and tries each digit count: for
      // "s", Number, ".bin" against "s12.bin", "1" leaves "2.bin" and fails, "12" leaves ".bin"
      // and matches.
      std::size_t end = name.starts_with('-') ? 1 : 0;
      while (end < name.size() && IsDigit(name[end])) {
        ++end;
        if (MatchFrom(rest, name.substr(end))) return true;
      }
      return false;
    }
    case NamePiece::Form::Word:
      // A Word takes one or more characters before any '/', trying each length in turn.
      for (std::size_t end = 1; end <= name.size() && name[end - 1] != '/'; ++end) {
        if (MatchFrom(rest, name.substr(end))) return true;
      }
      return false;
  }
  return false;
}
}  // namespace

std::vector<BuiltName> FindBuiltNames(const DecodedClass& view) {
  std::vector<BuiltName> names;
  // Without a toString in the class no chain can finish, so no method is read.
  if (!view.namesMethod("toString")) return names;
  for (const DecodedMethod& method : view.methods()) {
    // A name of pieces holds a literal: code without an ldc byte anywhere builds none.
    if (std::none_of(method.bytes.begin(), method.bytes.end(),
                     [](uint8_t byte) { return byte == opcodes::Ldc || byte == opcodes::LdcW; })) {
      continue;
    }
    const std::vector<Instruction>* code = method.code();
    // Code that does not decode is passed over.
    if (!code) continue;
    const NameChains chains(view, method, *code);
    for (std::size_t at = 0; at < code->size(); ++at) {
      if ((*code)[at].opcode != NewObject) continue;
      if (std::optional<BuiltName> name = chains.read(at)) names.push_back(std::move(*name));
    }
  }
  return names;
}

bool MatchesBuiltName(std::span<const NamePiece> pieces, std::string_view name) {
  while (name.starts_with('/')) name.remove_prefix(1);
  if (pieces.empty() || pieces.front().form != NamePiece::Form::Literal || !pieces.front().text.starts_with('/')) {
    return MatchFrom(pieces, name);
  }
  // The pieces are copied so the caller's first literal keeps its slashes; for "/d", Number the
  // copy is "d", Number, which matches "d3" and "/d3".
  std::vector<NamePiece> rooted(pieces.begin(), pieces.end());
  while (rooted.front().text.starts_with('/')) rooted.front().text.erase(0, 1);
  // A first literal of only slashes is removed so MatchFrom is not handed an empty Literal.
  if (rooted.front().text.empty()) rooted.erase(rooted.begin());
  return MatchFrom(rooted, name);
}

std::string ShownName(std::span<const NamePiece> pieces) {
  std::string shown;
  for (const NamePiece& piece : pieces) {
    switch (piece.form) {
      case NamePiece::Form::Literal: shown += piece.text; break;
      case NamePiece::Form::Character: shown += "{c}"; break;
      case NamePiece::Form::Number: shown += "{n}"; break;
      case NamePiece::Form::Word: shown += "{text}"; break;
    }
  }
  return shown;
}
