#include "analysis/resource_reads.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "analysis/bytecode.h"
#include "analysis/descriptors.h"
#include "analysis/value_trace.h"
#include "classfile/class_file.h"
#include "text/utf8.h"

namespace {
constexpr uint8_t ALoad = 0x19, ALoad0 = 0x2a, ALoad3 = 0x2d;
constexpr uint16_t StaticFlag = 0x0008;
constexpr std::string_view OpenerName = "getResourceAsStream";

// Whether the pool names getResourceAsStream at all: most classes of a game do not, and are spared
// decoding their code.
bool NamesOpener(const ConstantPool& pool) {
  for (int32_t index = 1; index < pool.getCount(); ++index) {
    const Utf8CpInfo* utf8 = pool.getUtf8(index);
    if (!utf8 || utf8->length() != OpenerName.size()) continue;
    if (std::memcmp(utf8->getBytes().data(), OpenerName.data(), OpenerName.size()) == 0) return true;
  }
  return false;
}

// Which argument of a call that decodes bytes or a stream names the charset; -1 for none.
struct DecodingCall {
  ResourceReading reading;
  int charsetArgument;
};

std::optional<DecodingCall> DecodingCallOf(const MemberRef& call) {
  if (call.owner == "java.io.DataInputStream" && call.name == "readUTF") return DecodingCall{ResourceReading::Records, -1};
  const bool reader = call.owner == "java.io.InputStreamReader" && call.name == "<init>";
  const bool string = call.owner == "java.lang.String" && call.name == "<init>" && call.descriptor.starts_with("([B");
  if (!reader && !string) return std::nullopt;
  const std::optional<MethodSlots> slots = ParseMethodDescriptor(call.descriptor);
  const bool named = call.descriptor.find("Ljava/lang/String;") != std::string::npos && slots;
  return DecodingCall{ResourceReading::Text, named ? static_cast<int>(slots->arguments.size()) - 1 : -1};
}

// Bytes read one at a time and appended as characters: text in the platform's charset.
bool AppendsCharacters(const MemberRef& call) {
  return (call.owner == "java.lang.StringBuffer" || call.owner == "java.lang.StringBuilder") && call.name == "append" &&
         call.descriptor.starts_with("(C)");
}

struct MethodCode {
  const MethodInfo* info;
  std::string name;
  std::string descriptor;
  std::span<const uint8_t> bytes;
  std::optional<std::vector<Instruction>> code;  // decoded when first needed
  bool decodeTried = false;
};

class ResourceScan {
public:
  explicit ResourceScan(const ClassFile& cls)
      : cls(cls), pool(*cls.pool), members(pool), rules(cls), bootstraps(ReadBootstrapMethods(cls)) {
    for (const MethodInfo& method : cls.methods) {
      const CodeAttrInfo* code = CodeOf(method);
      if (!code) continue;
      methods.push_back({&method, PoolText(pool, method.nameIndex).value_or(""),
                         PoolText(pool, method.descriptorIndex).value_or(""), code->code, {}, false});
    }
  }

  ClassResourceReads run(std::span<const ListedLiteral> names) {
    ClassResourceReads reads;
    if (NamesOpener(pool)) findOpeners(reads.openers);
    if (!names.empty()) findNames(names, reads.names);
    return reads;
  }

private:
  const std::vector<Instruction>* decoded(MethodCode& method) {
    if (!method.decodeTried) {
      method.decodeTried = true;
      method.code = DecodeCode(method.bytes);
    }
    return method.code ? &*method.code : nullptr;
  }

  ValueTracer tracer(const std::vector<Instruction>& code) { return ValueTracer(pool, members, rules, bootstraps, code); }

  const PoolMember* invoked(const Instruction& instruction) {
    return opcodes::IsInvoke(instruction.opcode) ? members.at(instruction.index) : nullptr;
  }

  // The local variable an aload reads.
  int localOf(const MethodCode& method, const Instruction& instruction) const {
    if (instruction.opcode >= ALoad0 && instruction.opcode <= ALoad3) return instruction.opcode - ALoad0;
    if (instruction.opcode != ALoad || instruction.pc + 1 >= method.bytes.size()) return -1;
    if (method.bytes[instruction.pc] == opcodes::Wide) {
      if (instruction.pc + 3 >= method.bytes.size()) return -1;
      return method.bytes[instruction.pc + 2] << 8 | method.bytes[instruction.pc + 3];
    }
    return method.bytes[instruction.pc + 1];
  }

  // The parameter held in local `local`, or -1 when it holds none.
  static int parameterAt(const MethodCode& method, int local) {
    const std::optional<MethodSlots> slots = ParseMethodDescriptor(method.descriptor);
    if (!slots) return -1;
    int slot = (method.info->accessFlags & StaticFlag) ? 0 : 1;
    for (std::size_t k = 0; k < slots->arguments.size(); ++k) {
      if (slot == local) return static_cast<int>(k);
      slot += slots->arguments[k];
    }
    return -1;
  }

  // What the method does with what it reads: the most telling of its decoding calls.
  ResourceDecoding decodingOf(MethodCode& method) {
    ResourceDecoding best;
    best.methodName = method.name;
    best.methodDescriptor = method.descriptor;
    const std::vector<Instruction>* code = decoded(method);
    if (!code) return best;
    bool appendsCharacters = false;
    for (std::size_t at = 0; at < code->size(); ++at) {
      const PoolMember* call = invoked((*code)[at]);
      if (!call) continue;
      appendsCharacters = appendsCharacters || AppendsCharacters(call->ref);
      const std::optional<DecodingCall> decoding = DecodingCallOf(call->ref);
      if (!decoding) continue;
      ResourceDecoding found{decoding->reading, {}, 0, method.name, method.descriptor, call->ref};
      if (decoding->charsetArgument >= 0) nameCharset(*code, *call, decoding->charsetArgument, found);
      if (found.rank() > best.rank()) best = found;
    }
    if (best.reading == ResourceReading::Other && appendsCharacters) best.reading = ResourceReading::Text;
    return best;
  }

  // The literal the method passes as the charset of `call`, when it passes one.
  void nameCharset(const std::vector<Instruction>& code, const PoolMember& call, int argument, ResourceDecoding& found) {
    const ValueTracer trace = tracer(code);
    for (std::size_t at = 0; at < code.size(); ++at) {
      const Instruction& instruction = code[at];
      if (instruction.opcode != opcodes::Ldc && instruction.opcode != opcodes::LdcW) continue;
      const auto* string = pool.getEntryAs<StringCpInfo>(instruction.index, tags::String);
      if (!string) continue;
      const TraceOutcome outcome = trace.follow(at + 1);
      if (!outcome.consumer || outcome.consumer->member != &call || outcome.consumer->argument != argument) continue;
      found.charset = PoolText(pool, string->stringIndex()).value_or("");
      found.charsetStringIndex = instruction.index;
      return;
    }
  }

  void findOpeners(std::vector<ResourceOpener>& openers) {
    for (MethodCode& method : methods) {
      const std::vector<Instruction>* code = decoded(method);
      if (!code || !std::any_of(code->begin(), code->end(), [&](const Instruction& instruction) {
            const PoolMember* call = invoked(instruction);
            return call && OpensResource(call->ref);
          })) {
        continue;
      }
      const ValueTracer trace = tracer(*code);
      for (std::size_t at = 0; at < code->size(); ++at) {
        const int parameter = parameterAt(method, localOf(method, (*code)[at]));
        if (parameter < 0) continue;
        const TraceOutcome outcome = trace.follow(at + 1);
        if (!outcome.consumer || !OpensResource(outcome.consumer->member->ref) || outcome.consumer->argument != 0) continue;
        const bool known = std::any_of(openers.begin(), openers.end(), [&](const ResourceOpener& opener) {
          return opener.name == method.name && opener.descriptor == method.descriptor && opener.argument == parameter;
        });
        if (!known) openers.push_back({method.name, method.descriptor, parameter, decodingOf(method)});
      }
    }
  }

  MethodCode* method(const std::string& name, const std::string& descriptor) {
    for (MethodCode& each : methods) {
      if (each.name == name && each.descriptor == descriptor) return &each;
    }
    return nullptr;
  }

  void findNames(std::span<const ListedLiteral> names, std::vector<ResourceNaming>& found) {
    const LiteralUsage usage = AnalyseLiterals(cls, names);
    std::map<std::string, ResourceDecoding> decodings;  // per method that loads a name
    for (std::size_t i = 0; i < usage.literals.size() && i < names.size(); ++i) {
      const std::string text = Utf16ToUtf8(names[i].text);
      for (const LiteralUse& use : usage.literals[i].uses) {
        const std::string signature = use.method + use.methodDescriptor;
        auto decoding = decodings.find(signature);
        if (decoding == decodings.end()) {
          MethodCode* loader = method(use.method, use.methodDescriptor);
          decoding = decodings.emplace(signature, loader ? decodingOf(*loader) : ResourceDecoding{}).first;
        }
        found.push_back({text, use.indirect, use.consumer, decoding->second, {}});
      }
    }
    // The pieces of one name meet in the same method at the same call.
    for (ResourceNaming& naming : found) {
      if (!naming.piece || !naming.consumer) continue;
      for (const ResourceNaming& other : found) {
        if (&other == &naming || !other.piece || !other.consumer) continue;
        if (other.decoding.methodName == naming.decoding.methodName &&
            other.decoding.methodDescriptor == naming.decoding.methodDescriptor && other.consumer->qualifiedName() == naming.consumer->qualifiedName() &&
            other.consumer->descriptor == naming.consumer->descriptor) {
          naming.siblings.push_back(other.text);
        }
      }
    }
  }

  const ClassFile& cls;
  const ConstantPool& pool;
  PoolMembers members;
  const RuleLookup rules;
  const std::vector<BootstrapMethod> bootstraps;
  std::vector<MethodCode> methods;
};
}  // namespace

bool OpensResource(const MemberRef& member) {
  return member.name == OpenerName && member.descriptor == "(Ljava/lang/String;)Ljava/io/InputStream;";
}

ClassResourceReads FindResourceReads(const ClassFile& cls, std::span<const ListedLiteral> names) {
  return ResourceScan(cls).run(names);
}
