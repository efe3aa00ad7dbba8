/*
 * Finds, in one class, tables that turn bytes read from a stream into characters: calls of
 * String.charAt on a literal, a concatenation of literals or an element of a constant String
 * array, with an index worked out from a byte the code read. MapSearch walks each method's
 * instructions in address order on a simulated stack of Values, without following branches. A
 * first pass over all methods, static initializer first, records the one constant each field is
 * given. A second pass reads those fields and collects charAt sites. Each site is then evaluated
 * for all 256 byte values into a CharacterMap, and duplicate maps are dropped.
 */
#include "analysis/character_maps.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>

#include "analysis/decoded_class.h"
#include "classfile/class_file.h"

namespace {

// The longest chain of operations a byte expression may carry. One more arithmetic step or i2b/i2c
// conversion makes the value Unknown instead.
constexpr std::size_t kMaxSteps = 8;
// The most stack slots a frame holds. A push past this sets overflow, and the walk of that method
// ends.
constexpr std::size_t kMaxStack = 4096;
// The largest constant String or int array that is tracked. Larger, negative or unknown lengths
// give Unknown.
constexpr int32_t kMaxArray = 256;
// One place per byte value 0..255 in a map's characters, before the trailing unmapped places are
// cut.
constexpr int kPlaces = 256;
// A byte shifted right by this picks a literal in the rebased form: six bits of place within it.
constexpr int32_t kPlaceBits = 6;

// Int operations a ByteExpression can record, mirroring iand, ior, iadd, ishl, ishr, iushr, i2b
// and i2c. isub is recorded as an Add of the negated operand.
enum class Op : uint8_t { And, Or, Add, Shl, Shr, Ushr, ToByte, ToChar };

// One operation with its constant operand. ToByte and ToChar ignore the operand.
struct Step {
  Op op;
  int32_t operand = 0;
};

// An int the code works out from a byte it read, as the steps it took.
struct ByteExpression {
  // True when the byte was read sign-extended (readByte, baload), false when it was read as 0..255
  // (readUnsignedByte, read).
  bool isSigned = false;
  // Applied in order. The walk never lets more than kMaxSteps of them build up.
  std::vector<Step> steps;

  // As the JVM computes it.
  int32_t evaluate(uint8_t byte) const {
    // Example: 0xF0 starts as -16 when signed and as 240 when not.
    int32_t value = isSigned ? static_cast<int8_t>(byte) : byte;
    for (const Step& step : steps) {
      // Add and the left and logical shifts work on the unsigned bits, so overflow wraps as it
      // does in the JVM.
      const auto bits = static_cast<uint32_t>(value);
      // Java masks int shift distances to five bits, so a shift by 33 shifts by 1.
      const int32_t shift = step.operand & 31;
      switch (step.op) {
        case Op::And: value &= step.operand; break;
        case Op::Or: value |= step.operand; break;
        case Op::Add: value = static_cast<int32_t>(bits + static_cast<uint32_t>(step.operand)); break;
        case Op::Shl: value = static_cast<int32_t>(bits << shift); break;
        // In C++20, >> on a negative value is arithmetic, which matches ishr. Trace: a signed 0xA5
        // is -91; after And 0xFF it is 165, and after Ushr 4 it is 10.
        case Op::Shr: value >>= shift; break;
        case Op::Ushr: value = static_cast<int32_t>(bits >> shift); break;
        // Keeps the low eight bits, sign-extended, as i2b does. ToChar keeps the low sixteen bits
        // unsigned, as i2c does.
        case Op::ToByte: value = static_cast<int8_t>(value); break;
        case Op::ToChar: value &= 0xFFFF; break;
      }
    }
    return value;
  }
};

// A StringBuffer or StringBuilder, shared by every copy of its reference.
struct Buffer {
  // Pool indexes of the literals given so far, in order. TextOf turns them into text only when a
  // map is resolved.
  std::vector<int32_t> pieces;
  // Cleared by a constructor argument that is not a known Text, an append of anything but a known
  // Text, any other method call, or a pass of the buffer to a method. toString of a cleared buffer
  // gives Unknown.
  bool known = true;
};

// An array the code fills with constants, shared likewise: String elements as the literals each is
// made of, int elements as numbers.
struct Array {
  // Selects the vector in use: strings for String[], numbers for int[]. The other vector stays
  // empty.
  bool ofStrings = false;
  // One entry per element. An entry stays empty until a constant store reaches its index.
  std::vector<std::optional<std::vector<int32_t>>> strings;
  std::vector<std::optional<int32_t>> numbers;
  // Cleared by any store the walk cannot place, and when the array is passed to a method.
  bool known = true;

  // True only when the array is known and every element was stored. resolve and StartsOfJoined
  // reject any array that falls short of this.
  bool complete() const {
    return known && std::all_of(strings.begin(), strings.end(), [](const auto& e) { return e.has_value(); }) &&
           std::all_of(numbers.begin(), numbers.end(), [](const auto& e) { return e.has_value(); });
  }
};

// What a stack slot or a local holds: a constant int, a text made of literals, a shared buffer or
// array, an element read from a String array, or an int derived from a read byte. Anything else is
// Unknown, and each slot of a long or double is a separate Unknown.
struct Value {
  enum class Kind : uint8_t { Unknown, Number, Text, Buffer, Array, Element, Byte };
  Kind kind = Kind::Unknown;
  // Meaningful only for Number.
  int32_t number = 0;
  std::vector<int32_t> pieces;  // Text: the literals joined, in order
  std::shared_ptr<Buffer> buffer;
  std::shared_ptr<Array> array;  // Array, and the array an Element is of
  ByteExpression byte;           // Byte; for an Element, its index when `indexedByByte`
  bool indexedByByte = false;

  // Factories. The braces list the members in declaration order, and a byte value starts with no
  // steps.
  static Value Of(int32_t number) { return {Kind::Number, number, {}, {}, {}, {}, false}; }
  static Value Of(std::vector<int32_t> pieces) { return {Kind::Text, 0, std::move(pieces), {}, {}, {}, false}; }
  static Value OfByte(bool isSigned) { return {Kind::Byte, 0, {}, {}, {}, {isSigned, {}}, false}; }

  // Used by store to tell whether a field's later value equals its earlier one. Texts are equal
  // when their literal indexes match, and arrays only when they are the same shared object. Every
  // other kind counts as different.
  bool same(const Value& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::Text) return pieces == other.pieces;
    if (kind == Kind::Array) return array == other.array;
    return false;
  }
};

// A charAt call worth resolving: the receiver (a Text or an Element), the index as a byte
// expression, and the method that holds the call, which is copied into the map.
struct Site {
  Value receiver;
  ByteExpression index;
  std::string method;
  std::string descriptor;
};

bool IsBufferClass(const std::string& owner) { return owner == "java.lang.StringBuffer" || owner == "java.lang.StringBuilder"; }

// read() on these owners is taken as an unsigned byte. A read() on any other owner is not taken as
// a byte.
bool IsStreamClass(const std::string& owner) {
  return owner == "java.io.InputStream" || owner == "java.io.DataInputStream" || owner == "java.io.ByteArrayInputStream";
}

// Holds the state both passes share: the field values, the candidate rebasing tables and the
// collected sites. One object covers one class.
class MapSearch {
public:
  // Copies the UTF-16 text of every literal, keyed by its pool index, because Text values hold
  // only those indexes.
  explicit MapSearch(const DecodedClass& view) : view(view), pool(view.pool()), members(view.members()) {
    view.file().forEachLiteral(
        [&](int32_t stringIndex, int32_t, std::u16string_view units) { texts.emplace(stringIndex, units); });
  }

  std::vector<CharacterMap> run() {
    // Fields first, the static initializer before the rest, then the calls of charAt with what the
    // fields were last given.
    std::vector<const DecodedMethod*> order;
    for (const DecodedMethod& method : view.methods()) {
      // <clinit> moves to the front so its field stores come before the first-pass methods that
      // read those fields. The other methods keep class order.
      if (method.name == "<clinit>") order.insert(order.begin(), &method);
      else order.push_back(&method);
    }
    // First pass: fields are stored and no sites are kept.
    for (const DecodedMethod* method : order) walk(*method, false);
    // Second pass: sites are kept and fields no longer change, so every site sees the fields'
    // final values.
    for (const DecodedMethod& method : view.methods()) walk(method, true);
    std::vector<CharacterMap> maps;
    for (const Site& site : sites) {
      std::optional<CharacterMap> map = resolve(site);
      // Two sites that yield the same characters from the same literals give a single map, and the
      // first site's method is the one kept.
      if (map && std::none_of(maps.begin(), maps.end(), [&](const CharacterMap& known) {
            return known.characters == map->characters && known.stringIndexes == map->stringIndexes;
          })) {
        maps.push_back(std::move(*map));
      }
    }
    return maps;
  }

private:
  // Operands the decoded instructions leave out.
  static int32_t LocalOperand(std::span<const uint8_t> code, const Instruction& instruction) {
    // With wide, a two-byte local index follows both the wide byte and the real opcode. Otherwise
    // the index is the single byte after the opcode.
    if (code[instruction.pc] == opcodes::Wide) return code[instruction.pc + 2] << 8 | code[instruction.pc + 3];
    return code[instruction.pc + 1];
  }

  // The simulated operand stack and locals of the method being walked. Locals are kept across
  // jumps, while the stack is cleared at them.
  struct Frame {
    std::vector<Value> stack;
    std::unordered_map<int32_t, Value> locals;
    bool overflow = false;

    Value pop() {
      // An empty stack pops as Unknown, because code after a cleared jump may pop values pushed
      // before the walk reached it.
      if (stack.empty()) return {};
      Value top = std::move(stack.back());
      stack.pop_back();
      return top;
    }
    void push(Value value) {
      // A value past kMaxStack is dropped and overflow is set. walk then ends the method once this
      // instruction is done.
      if (stack.size() >= kMaxStack) {
        overflow = true;
        return;
      }
      stack.push_back(std::move(value));
    }
    void pushUnknown(int slots) {
      for (int i = 0; i < slots; ++i) push({});
    }
    void drop(int slots) {
      for (int i = 0; i < slots; ++i) pop();
    }
    // Rearranges the top `count` slots: `order` lists the new top slots bottom first, as indexes
    // into the old ones bottom first.
    void permute(std::size_t count, std::initializer_list<std::size_t> order) {
      std::vector<Value> top(count);
      // Example for dup_x1, called with count 2 and order {1, 0, 1}: with v2 below v1, top becomes
      // {v2, v1}, and the pushes give v1, v2, v1, as the JVM does.
      for (std::size_t i = count; i-- > 0;) top[i] = pop();
      for (std::size_t from : order) push(top[from]);
    }
  };

  // Obfuscated classes give fields of different types one name.
  static std::string FieldKey(const PoolMember& member) {
    return member.ref.owner + "." + member.ref.name + ":" + member.ref.descriptor;
  }

  // Gives Unknown for a field never stored, and for one that has been given two different values.
  Value field(const PoolMember& member) const {
    const auto found = fields.find(FieldKey(member));
    if (found == fields.end() || !found->second) return {};
    return *found->second;
  }

  void store(const PoolMember& member, const Value& value) {
    // The first store keeps a Text or an Array and marks any other kind as nothing. A later store
    // keeps the entry only if it is the same value, and an entry once reset stays nothing.
    // Example: "A" stored in <clinit> and again elsewhere stays "A", while "A" and then "B" leaves
    // nothing.
    const std::string key = FieldKey(member);
    const bool keepable = value.kind == Value::Kind::Text || value.kind == Value::Kind::Array;
    const auto found = fields.find(key);
    if (found == fields.end()) {
      fields.emplace(key, keepable ? std::optional<Value>(value) : std::nullopt);
    } else if (!keepable || !found->second || !found->second->same(value)) {
      found->second.reset();
    }
  }

  // Two Numbers fold into a Number for add, sub, and, or. Shifts of two constants give Unknown. A
  // Byte combined with a Number gains one Step, and every other mix is Unknown.
  static Value Arithmetic(uint8_t opcode, const Value& a, const Value& b) {
    using Kind = Value::Kind;
    if (a.kind == Kind::Number && b.kind == Kind::Number) {
      const auto x = static_cast<uint32_t>(a.number), y = static_cast<uint32_t>(b.number);
      // The opcodes are iadd 0x60, isub 0x64, iand 0x7e, ior 0x80, ishl 0x78, ishr 0x7a and iushr
      // 0x7c.
      switch (opcode) {
        case 0x60: return Value::Of(static_cast<int32_t>(x + y));
        case 0x64: return Value::Of(static_cast<int32_t>(x - y));
        case 0x7e: return Value::Of(static_cast<int32_t>(x & y));
        case 0x80: return Value::Of(static_cast<int32_t>(x | y));
        default: return {};
      }
    }
    const bool byteFirst = a.kind == Kind::Byte && b.kind == Kind::Number;
    const bool byteSecond = a.kind == Kind::Number && b.kind == Kind::Byte;
    if (!byteFirst && !byteSecond) return {};
    Value result = byteFirst ? a : b;
    const int32_t operand = byteFirst ? b.number : a.number;
    std::optional<Step> step;
    switch (opcode) {
      case 0x60: step = Step{Op::Add, operand}; break;
      case 0x7e: step = Step{Op::And, operand}; break;
      case 0x80: step = Step{Op::Or, operand}; break;
      // isub is recorded only with the byte on the left: byte - 5 becomes Add of -5, negated in
      // unsigned arithmetic so that INT_MIN does not overflow. 5 - byte has no Step form and gives
      // Unknown.
      case 0x64:
        if (byteFirst) step = Step{Op::Add, static_cast<int32_t>(0u - static_cast<uint32_t>(operand))};
        break;
      // Shifts are recorded only when the byte is the value shifted. A constant shifted by a
      // byte-derived distance gives Unknown.
      case 0x78: if (byteFirst) step = Step{Op::Shl, operand}; break;
      case 0x7a: if (byteFirst) step = Step{Op::Shr, operand}; break;
      case 0x7c: if (byteFirst) step = Step{Op::Ushr, operand}; break;
      default: break;
    }
    // A chain that already holds kMaxSteps steps becomes Unknown rather than being cut short.
    if (!step || result.byte.steps.size() >= kMaxSteps) return {};
    result.byte.steps.push_back(*step);
    return result;
  }

  // A call: what it pops and pushes, and what the walk knows of it.
  void call(Frame& frame, const Instruction& instruction, bool recordSites, const std::string& method,
            const std::string& descriptor, bool& stop) {
    const PoolMember* member = nullptr;
    std::optional<MethodSlots> slots;
    // invokedynamic has no member entry, so its stack effect comes from the call site's
    // descriptor. Its result is pushed as Unknown below, so a concatenation made through it is not
    // followed.
    if (instruction.opcode == opcodes::InvokeDynamic) {
      const std::optional<DynamicCallSite> site = ResolveDynamicCallSite(pool, instruction.index);
      if (site) slots = ParseMethodDescriptor(site->descriptor);
    } else {
      member = members.at(instruction.index);
      if (member) slots = member->method;
    }
    // Without a descriptor the stack effect is unknown, so the rest of the method is not walked.
    if (!slots) {
      stop = true;
      return;
    }
    std::vector<Value> arguments(slots->arguments.size());
    // Arguments are popped last first. Each keeps its top slot as its value and drops the rest, so
    // a long takes two slots and yields one Unknown.
    for (std::size_t i = slots->arguments.size(); i-- > 0;) {
      arguments[i] = frame.pop();
      frame.drop(slots->arguments[i] - 1);
    }
    // Every invoke except invokestatic and invokedynamic has an object reference below its
    // arguments.
    const bool hasReceiver = instruction.opcode != opcodes::InvokeStatic && instruction.opcode != opcodes::InvokeDynamic;
    const Value receiver = hasReceiver ? frame.pop() : Value{};
    if (!member) {
      frame.pushUnknown(slots->result);
      return;
    }
    using Kind = Value::Kind;
    const MemberRef& ref = member->ref;
    const Value* argument = arguments.empty() ? nullptr : &arguments.front();
    // Calls on a buffer this walk created by new update the shared Buffer, so every copy of the
    // reference sees the change.
    if (IsBufferClass(ref.owner) && receiver.kind == Kind::Buffer) {
      Buffer& buffer = *receiver.buffer;
      if (ref.name == "<init>") {
        // A constructor without a String argument leaves the buffer empty and known. The String
        // constructor starts it with that literal, or marks it unknown.
        buffer.pieces.clear();
        if (ref.descriptor == "(Ljava/lang/String;)V") {
          if (argument->kind == Kind::Text) buffer.pieces = argument->pieces;
          else buffer.known = false;
        }
      } else if (ref.name == "append" && ref.descriptor.starts_with("(Ljava/lang/String;)") &&
                 argument->kind == Kind::Text) {
        buffer.pieces.insert(buffer.pieces.end(), argument->pieces.begin(), argument->pieces.end());
      } else if (ref.name == "toString" && slots->result == 1) {
        // toString yields the buffer's literals as Text, or Unknown once the buffer is unknown.
        frame.push(buffer.known ? Value::Of(buffer.pieces) : Value{});
        return;
      } else {
        buffer.known = false;
      }
      // append returns the same buffer, so the Buffer value itself is pushed and chained appends
      // keep adding to it.
      if (ref.name == "append" && slots->result == 1) {
        frame.push(receiver);
        return;
      }
    } else if (ref.owner == "java.lang.String" && ref.name == "concat" && receiver.kind == Kind::Text &&
               argument && argument->kind == Kind::Text) {
      // Two known texts give their literals joined. Other concat calls fall through and push
      // Unknown.
      std::vector<int32_t> pieces = receiver.pieces;
      pieces.insert(pieces.end(), argument->pieces.begin(), argument->pieces.end());
      frame.push(Value::Of(std::move(pieces)));
      return;
    } else if (ref.owner == "java.lang.String" && ref.name == "charAt" && ref.descriptor == "(I)C") {
      // A site is kept only in the second pass, only for a Text or Element receiver, and only when
      // the index is byte-derived. The char pushed at the end is Unknown either way.
      const bool decodable = receiver.kind == Kind::Text || receiver.kind == Kind::Element;
      if (recordSites && decodable && argument->kind == Kind::Byte) {
        sites.push_back({receiver, argument->byte, method, descriptor});
      }
    } else if (ref.descriptor == "()B" && ref.name == "readByte") {
      frame.push(Value::OfByte(true));
      return;
    } else if ((ref.descriptor == "()I" && ref.name == "readUnsignedByte") ||
               (ref.descriptor == "()I" && ref.name == "read" && IsStreamClass(ref.owner))) {
      frame.push(Value::OfByte(false));
      return;
    }
    // An array or buffer handed to another method may be changed there.
    for (const Value& value : arguments) {
      if (value.kind == Kind::Buffer) value.buffer->known = false;
      if (value.kind == Kind::Array) value.array->known = false;
    }
    // Results of calls not modelled above are Unknown, one entry per slot.
    frame.pushUnknown(slots->result);
  }

  void walk(const DecodedMethod& decoded, bool recordSites) {
    const std::span<const uint8_t> code = decoded.bytes;
    const std::vector<Instruction>* instructions = decoded.code();
    // A method without decoded instructions has nothing to walk.
    if (!instructions) return;
    const std::string& method = decoded.name;
    const std::string& descriptor = decoded.descriptor;
    using Kind = Value::Kind;
    Frame frame;
    // Instructions are taken in address order and branches are not followed, so a value reaches
    // only the instructions that come after it in the code.
    for (const Instruction& instruction : *instructions) {
      const uint8_t op = instruction.opcode;
      bool stop = false;
      if (op >= 0x02 && op <= 0x08) {
        // iconst_m1 through iconst_5: the opcode minus 3 gives -1..5.
        frame.push(Value::Of(op - 0x03));
      } else if (op == 0x10) {
        // bipush pushes its operand byte sign-extended; sipush pushes its two operand bytes as a
        // signed 16-bit value.
        frame.push(Value::Of(static_cast<int8_t>(code[instruction.pc + 1])));
      } else if (op == 0x11) {
        frame.push(Value::Of(static_cast<int16_t>(code[instruction.pc + 1] << 8 | code[instruction.pc + 2])));
      } else if (op == opcodes::Ldc || op == opcodes::LdcW) {
        const CpInfo* entry = pool.getEntry(instruction.index);
        if (entry && entry->tag == tags::String) {
          // A String constant becomes a Text of one piece, its own pool index.
          frame.push(Value::Of(std::vector<int32_t>{instruction.index}));
        } else if (const auto* number = pool.getEntryAs<IntegerCpInfo>(instruction.index, tags::Integer)) {
          frame.push(Value::Of(static_cast<int32_t>(number->value)));
        } else {
          // Any other constant kind is Unknown.
          frame.push({});
        }
      } else if (op == 0x15 || op == 0x19 || (op >= 0x1a && op <= 0x1d) || (op >= 0x2a && op <= 0x2d)) {
        // iload and aload carry their index as an operand. iload_0..3 (0x1a..0x1d) and aload_0..3
        // (0x2a..0x2d) hold it in the opcode, as the distance from 0x1a modulo 4. Other loads fall
        // to the generic case below.
        const int32_t local = op <= 0x19 ? LocalOperand(code, instruction) : (op - 0x1a) % 4;
        const auto found = frame.locals.find(local);
        frame.push(found == frame.locals.end() ? Value{} : found->second);
      } else if (op >= 0x36 && op <= 0x4e) {
        const int32_t local = op <= 0x3a ? LocalOperand(code, instruction) : (op - 0x3b) % 4;
        // Example: astore_0 is 0x4b, and 0x4b - 0x3b = 16, so the local is 16 % 4 = 0 and the kind
        // is 16 / 4 = 4, a reference.
        const int kind = op <= 0x3a ? op - 0x36 : (op - 0x3b) / 4;  // i l f d a
        // Int and reference stores keep the popped value. Long, float and double stores drop their
        // slots (two for kinds 1 and 3) and forget the locals they overwrite.
        if (kind == 0 || kind == 4) {
          frame.locals[local] = frame.pop();
        } else {
          frame.drop(kind % 2 == 1 ? 2 : 1);
          frame.locals.erase(local);
          frame.locals.erase(local + 1);
        }
      } else if (op == opcodes::Iinc) {
        // iinc changes the local's number, so its known value is forgotten.
        frame.locals.erase(LocalOperand(code, instruction));
      } else if (op == 0x33) {  // baload
        // Any byte or boolean array element is taken as a signed byte read, whichever array it
        // came from.
        frame.drop(2);
        frame.push(Value::OfByte(true));
      } else if (op == 0x32 || op == 0x2e) {  // aaload, iaload
        const Value index = frame.pop();
        const Value array = frame.pop();
        Value element;
        // An element of a String array keeps its array and its index, so resolve can decode it if
        // charAt is called on it.
        if (array.kind == Kind::Array && op == 0x32 && array.array->ofStrings) {
          element.kind = Kind::Element;
          element.array = array.array;
          element.indexedByByte = index.kind == Kind::Byte;
          element.byte = index.byte;
        } else if (array.kind == Kind::Array && !array.array->ofStrings && index.kind == Kind::Byte &&
                   !index.byte.steps.empty() && index.byte.steps.back().operand == kPlaceBits &&
                   (index.byte.steps.back().op == Op::Ushr || index.byte.steps.back().op == Op::Shr)) {
          // An int array read at byte >> 6 or byte >>> 6 becomes a candidate table of element
          // starts; resolve checks its contents later with StartsOfJoined. rebasing holds raw
          // pointers, so keep holds shared ownership and the arrays outlive the frames that made
          // them.
          rebasing.insert(array.array.get());
          keep.push_back(array.array);
        }
        // Every other array read, including the int read from a candidate table, pushes Unknown.
        frame.push(std::move(element));
      } else if (op == 0x53 || op == 0x4f) {  // aastore, iastore
        const Value value = frame.pop();
        const Value index = frame.pop();
        const Value array = frame.pop();
        if (array.kind == Kind::Array) {
          Array& target = *array.array;
          // Only a constant index inside the array can be placed. The larger of the two sizes is
          // the array's length, since the other vector is empty.
          const bool place = index.kind == Kind::Number && index.number >= 0 &&
                             static_cast<std::size_t>(index.number) < std::max(target.strings.size(), target.numbers.size());
          if (place && op == 0x53 && target.ofStrings && value.kind == Kind::Text) {
            target.strings[static_cast<std::size_t>(index.number)] = value.pieces;
          } else if (place && op == 0x4f && !target.ofStrings && value.kind == Kind::Number) {
            target.numbers[static_cast<std::size_t>(index.number)] = value.number;
          } else {
            // Any other store into a tracked array, such as an unknown value or index, or a value
            // of the wrong kind, makes the whole array unknown.
            target.known = false;
          }
        }
      } else if (op == 0xbd || op == 0xbc) {  // anewarray, newarray
        const Value count = frame.pop();
        bool strings = false;
        if (op == 0xbd) {
          const auto* entry = pool.getEntryAs<ClassCpInfo>(instruction.index, tags::Class);
          // anewarray names its element class in slash form, and only java/lang/String is tracked.
          strings = entry && PoolText(pool, entry->nameIndex()).value_or("") == "java/lang/String";
        }
        // newarray's operand byte gives the element type, and 10 stands for int.
        const bool ints = op == 0xbc && code[instruction.pc + 1] == 10;  // T_INT
        // Example: new String[3] with a count from iconst_3 gives an Array of three empty
        // elements.
        if ((strings || ints) && count.kind == Kind::Number && count.number >= 0 && count.number <= kMaxArray) {
          auto array = std::make_shared<Array>();
          array->ofStrings = strings;
          if (strings) array->strings.resize(static_cast<std::size_t>(count.number));
          else array->numbers.resize(static_cast<std::size_t>(count.number));
          frame.push({Kind::Array, 0, {}, {}, std::move(array), {}, false});
        } else {
          frame.push({});
        }
      } else if (op == 0xbb) {  // new
        const auto* entry = pool.getEntryAs<ClassCpInfo>(instruction.index, tags::Class);
        const std::string name = entry ? PoolText(pool, entry->nameIndex()).value_or("") : "";
        if (name == "java/lang/StringBuffer" || name == "java/lang/StringBuilder") {
          // A fresh Buffer, empty and known, that is shared with the copy dup makes for the
          // constructor call.
          frame.push({Kind::Buffer, 0, {}, std::make_shared<Buffer>(), {}, {}, false});
        } else {
          frame.push({});
        }
      } else if (op == 0x60 || op == 0x64 || op == 0x7e || op == 0x80 || op == 0x78 || op == 0x7a || op == 0x7c) {
        // The right operand is on top of the stack.
        const Value b = frame.pop();
        const Value a = frame.pop();
        frame.push(Arithmetic(op, a, b));
      } else if (op == 0x91 || op == 0x92) {  // i2b, i2c
        Value value = frame.pop();
        // A Byte gains the conversion as a step, and a Number is converted at once. Anything else,
        // or a Byte that already holds kMaxSteps steps, becomes Unknown.
        if (value.kind == Kind::Byte && value.byte.steps.size() < kMaxSteps) {
          value.byte.steps.push_back({op == 0x91 ? Op::ToByte : Op::ToChar, 0});
        } else if (value.kind == Kind::Number) {
          value.number = op == 0x91 ? static_cast<int8_t>(value.number) : value.number & 0xFFFF;
        } else {
          value = {};
        }
        frame.push(std::move(value));
      } else if (op == opcodes::CheckCast) {
        // the same reference
      } else if (op == opcodes::Dup) {
        // The dup family and swap are exact permutations of the stack slots, so the references
        // they copy keep pointing at the same tracked Buffer or Array.
        frame.permute(1, {0, 0});
      } else if (op == opcodes::DupX1) {
        frame.permute(2, {1, 0, 1});
      } else if (op == opcodes::DupX2) {
        frame.permute(3, {2, 0, 1, 2});
      } else if (op == opcodes::Dup2) {
        frame.permute(2, {0, 1, 0, 1});
      } else if (op == opcodes::Dup2X1) {
        frame.permute(3, {1, 2, 0, 1, 2});
      } else if (op == opcodes::Dup2X2) {
        frame.permute(4, {2, 3, 0, 1, 2, 3});
      } else if (op == opcodes::Swap) {
        frame.permute(2, {1, 0});
      } else if (op == opcodes::GetStatic || op == opcodes::GetField) {
        const PoolMember* member = members.at(instruction.index);
        // Without a field entry the stack effect is unknown, and the walk of this method ends.
        if (!member || !member->field) return;
        if (op == opcodes::GetField) frame.pop();
        // member->field is taken as the field's slot count, so only a one-slot field yields a
        // stored Text or Array.
        if (*member->field == 1) frame.push(field(*member));
        else frame.pushUnknown(*member->field);
      } else if (op == opcodes::PutStatic || op == opcodes::PutField) {
        const PoolMember* member = members.at(instruction.index);
        if (!member || !member->field) return;
        const Value value = frame.pop();
        frame.drop(*member->field - 1);
        if (op == opcodes::PutField) frame.pop();
        // Field values are collected only in the first pass. The second pass reads them but never
        // changes them.
        if (!recordSites) store(*member, value);
      } else if (opcodes::IsInvoke(op) || op == opcodes::InvokeDynamic) {
        call(frame, instruction, recordSites, method, descriptor, stop);
      } else {
        // Every remaining instruction pops its slots and pushes Unknown ones, as the generic table
        // gives them.
        const StackEffect effect = StackEffectOf(op);
        if (effect.variable) return;  // multianewarray: its dimensions are on the stack
        frame.drop(effect.pops);
        frame.pushUnknown(effect.pushes);
      }
      // A call without a descriptor, or a stack overflow, ends the walk of the method.
      if (stop || frame.overflow) return;
      // Whatever comes next is reached from elsewhere too, with a stack the walk has not seen.
      if (instruction.flow == Flow::Jump || instruction.flow == Flow::Stop) frame.stack.clear();
    }
  }

  // Joins the literals' texts in order. An index with no literal text adds nothing.
  std::u16string TextOf(const std::vector<int32_t>& pieces) const {
    std::u16string text;
    for (int32_t piece : pieces) {
      const auto found = texts.find(piece);
      if (found != texts.end()) text += found->second;
    }
    return text;
  }

  // Where each element starts when they are joined, the first at 0; a rebasing table holds these.
  static bool StartsOfJoined(const Array& table, const std::vector<std::u16string>& elements) {
    // The table must be complete and hold one start per element, optionally followed by one more,
    // the joined length.
    if (!table.complete() || table.numbers.size() < elements.size() || table.numbers.size() > elements.size() + 1) {
      return false;
    }
    // Example: the elements "abc" and "de" join to "abcde". The table {0, 3} matches, {0, 3, 5}
    // matches, and {0, 4} does not.
    int64_t start = 0;
    for (std::size_t i = 0; i < table.numbers.size(); ++i) {
      if (*table.numbers[i] != start) return false;
      if (i < elements.size()) start += static_cast<int64_t>(elements[i].size());
    }
    return true;
  }

  std::optional<CharacterMap> resolve(const Site& site) const {
    CharacterMap map;
    map.method = site.method;
    map.descriptor = site.descriptor;
    // Each of the 256 places starts unmapped. A place gets the character the site reads for that
    // byte value.
    std::u16string characters(kPlaces, kNoMappedCharacter);
    if (site.receiver.kind == Value::Kind::Text) {
      const std::u16string text = TextOf(site.receiver.pieces);
      for (int byte = 0; byte < kPlaces; ++byte) {
        // Example: for the receiver "0123456789ABCDEF" with an index of unsigned byte >>> 4, byte
        // 0xA5 gives 10, so characters[0xA5] is 'A'. A place outside the text stays unmapped.
        const int32_t place = site.index.evaluate(static_cast<uint8_t>(byte));
        if (place >= 0 && static_cast<std::size_t>(place) < text.size()) characters[byte] = text[place];
      }
      map.stringIndexes = site.receiver.pieces;
    } else {
      const Array& array = *site.receiver.array;
      // An element array with any unknown element or unplaced store cannot be decoded.
      if (!array.complete()) return std::nullopt;
      std::vector<std::u16string> elements;
      for (const auto& element : array.strings) {
        elements.push_back(TextOf(*element));
        // stringIndexes lists every literal of every element, in array order.
        map.stringIndexes.insert(map.stringIndexes.end(), element->begin(), element->end());
      }
      ByteExpression which = site.receiver.byte;
      ByteExpression place = site.index;
      // When the element's index was not byte-derived, the class must hold a rebasing table whose
      // numbers are the elements' starts. The byte's high two bits then pick the element and its
      // low six bits the place. Example: 0x85 is 133, which gives element 133 >>> 6 = 2 and place
      // 133 & 63 = 5.
      if (!site.receiver.indexedByByte) {
        const bool rebased = std::any_of(rebasing.begin(), rebasing.end(),
                                         [&](const Array* table) { return StartsOfJoined(*table, elements); });
        if (!rebased) return std::nullopt;
        which = {false, {{Op::Ushr, kPlaceBits}}};
        place = {false, {{Op::And, (1 << kPlaceBits) - 1}}};
      }
      for (int byte = 0; byte < kPlaces; ++byte) {
        const int32_t element = which.evaluate(static_cast<uint8_t>(byte));
        const int32_t at = place.evaluate(static_cast<uint8_t>(byte));
        // A byte that picks no element, or a place past the element's end, stays unmapped.
        if (element < 0 || static_cast<std::size_t>(element) >= elements.size()) continue;
        const std::u16string& text = elements[static_cast<std::size_t>(element)];
        if (at >= 0 && static_cast<std::size_t>(at) < text.size()) characters[byte] = text[at];
      }
    }
    while (!characters.empty() && characters.back() == kNoMappedCharacter) characters.pop_back();
    // Trailing unmapped places have been cut, and a map with fewer than two mapped characters is
    // dropped.
    if (std::count_if(characters.begin(), characters.end(), [](char16_t c) { return c != kNoMappedCharacter; }) < 2) {
      return std::nullopt;
    }
    map.characters = std::move(characters);
    return map;
  }

  const DecodedClass& view;
  const ConstantPool& pool;
  PoolMembers& members;
  // Literal texts by pool index, copied once in the constructor.
  std::unordered_map<int32_t, std::u16string> texts;
  // By "owner.name:descriptor": the value the field was given, nothing once it was given two.
  std::map<std::string, std::optional<Value>> fields;
  // Int arrays read with a byte-shifted-by-six index, by address. resolve tries each one against
  // an element array.
  std::set<const Array*> rebasing;
  std::vector<std::shared_ptr<Array>> keep;  // the tables in `rebasing`, alive
  std::vector<Site> sites;
};

}  // namespace

namespace {
// Most classes never call String.charAt: a look at the pool spares them the walk, and the copy of
// their literals it takes.
bool CallsCharAt(const DecodedClass& view) {
  const ConstantPool& pool = view.pool();
  // Constant pool index 0 is never used in a class file, so the scan starts at 1, and only
  // Methodref entries are checked for String.charAt.
  for (int32_t index = 1; index < pool.getCount(); ++index) {
    const CpInfo* entry = pool.getEntry(index);
    if (!entry || entry->tag != tags::Methodref) continue;
    const PoolMember* member = view.members().at(index);
    if (member && member->ref.owner == "java.lang.String" && member->ref.name == "charAt") return true;
  }
  return false;
}
}  // namespace

// Returns the class's character maps, or none when no Methodref in its pool names String.charAt.
std::vector<CharacterMap> FindCharacterMaps(const DecodedClass& view) {
  if (!CallsCharAt(view)) return {};
  return MapSearch(view).run();
}
