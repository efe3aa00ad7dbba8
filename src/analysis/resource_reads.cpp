/*
 * Finds where a class opens resources by name, and how the method involved decodes what it reads.
 * run gathers three kinds of result. First, methods that pass one of their own parameters straight
 * to getResourceAsStream. Second, for classes that may be the game's, string parameters handed on
 * to other game methods. Third, each literal and built name that reaches a call, paired with the
 * decoding of the method that loads it. A method's decoding is its highest-ranked call that reads
 * records or decodes text, with the charset literal traced to that call when the call takes one.
 * Pieces of one name found at the same call are linked to each other as siblings.
 */
#include "analysis/resource_reads.h"

#include <algorithm>
#include <map>

#include "analysis/decoded_class.h"
#include "analysis/descriptors.h"
#include "classfile/class_file.h"
#include "text/utf8.h"

namespace {
// Most classes of a game never name it, and are spared decoding their code.
constexpr std::string_view OpenerName = "getResourceAsStream";

bool LoadsLocal(const Instruction& instruction) {
  // Matches `aload` with an index, or one of the four short forms `aload_0` through `aload_3`.
  return instruction.opcode == opcodes::ALoad || (instruction.opcode >= opcodes::ALoad0 && instruction.opcode < opcodes::ALoad0 + 4);
}

// Which argument of a call that decodes bytes or a stream names the charset; -1 for none.
struct DecodingCall {
  ResourceReading reading;
  int charsetArgument;
};

std::optional<DecodingCall> DecodingCallOf(const MemberRef& call) {
  // readUTF reads length-prefixed records and takes no charset argument.
  if (call.owner == "java.io.DataInputStream" && call.name == "readUTF") return DecodingCall{ResourceReading::Records, -1};
  const bool reader = call.owner == "java.io.InputStreamReader" && call.name == "<init>";
  // Only String constructors whose first argument is a byte array count.
  const bool string = call.owner == "java.lang.String" && call.name == "<init>" && call.descriptor.starts_with("([B");
  if (!reader && !string) return std::nullopt;
  const std::optional<MethodSlots> slots = ParseMethodDescriptor(call.descriptor);
  // When the descriptor names String anywhere, the charset is taken to be the last argument. For
  // String(byte[],String), two arguments give index 1. A descriptor that does not parse gives -1.
  const bool named = call.descriptor.find("Ljava/lang/String;") != std::string::npos && slots;
  return DecodingCall{ResourceReading::Text, named ? static_cast<int>(slots->arguments.size()) - 1 : -1};
}

// Bytes read one at a time and appended as characters: text in the platform's charset.
bool AppendsCharacters(const MemberRef& call) {
  // Only append(char) counts, not appends of strings or other types.
  return (call.owner == "java.lang.StringBuffer" || call.owner == "java.lang.StringBuilder") && call.name == "append" &&
         call.descriptor.starts_with("(C)");
}

class ResourceScan {
public:
  explicit ResourceScan(const DecodedClass& view) : view(view), pool(view.pool()), members(view.members()) {}

  ClassResourceReads run(std::span<const ListedLiteral> names) {
    ClassResourceReads reads;
    // Openers are searched for only in classes that name getResourceAsStream.
    if (view.namesMethod(OpenerName)) findOpeners(reads.openers);
    // The platform's own classes hand nothing on to a game's helpers, nor build its names.
    const bool game = MayBeGameClass(view.rules().thisClassName());
    // Helpers and built names are searched for only in classes that may be the game's own.
    if (game) findHelpers(reads.openers);
    const std::vector<BuiltName> built = game ? FindBuiltNames(view) : std::vector<BuiltName>{};
    // With no literals listed, the literal analysis is skipped, but built names are still added.
    if (!names.empty()) findNames(names, built, reads.names);
    addBuiltNames(built, reads.names);
    return reads;
  }

private:
  const PoolMember* invoked(const Instruction& instruction) {
    // For an invoke instruction, the operand is the pool index of the called member.
    return opcodes::IsInvoke(instruction.opcode) ? members.at(instruction.index) : nullptr;
  }

  // What the method does with what it reads: the most telling of its decoding calls.
  ResourceDecoding decodingOf(const DecodedMethod& method) {
    // Starts with no decoding but the method's own name; a found decoding replaces it only at a
    // strictly higher rank, so the earliest of equal rank is kept.
    ResourceDecoding best;
    best.methodName = method.name;
    best.methodDescriptor = method.descriptor;
    const std::vector<Instruction>* code = method.code();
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
    // Appending characters counts as reading text only when no decoding call was found.
    if (best.reading == ResourceReading::Other && appendsCharacters) best.reading = ResourceReading::Text;
    return best;
  }

  // The literal the method passes as the charset of `call`, when it passes one.
  void nameCharset(const std::vector<Instruction>& code, const PoolMember& call, int argument, ResourceDecoding& found) {
    const ValueTracer trace = view.tracer(code);
    for (std::size_t at = 0; at < code.size(); ++at) {
      const Instruction& instruction = code[at];
      if (instruction.opcode != opcodes::Ldc && instruction.opcode != opcodes::LdcW) continue;
      const auto* string = pool.getEntryAs<StringCpInfo>(instruction.index, tags::String);
      if (!string) continue;
      // Tracing starts just after the load. The first String literal whose value reaches this call
      // at the charset argument is taken; the rest are ignored.
      const TraceOutcome outcome = trace.follow(at + 1);
      if (!outcome.consumer || outcome.consumer->member != &call || outcome.consumer->argument != argument) continue;
      found.charset = PoolText(pool, string->stringIndex()).value_or("");
      found.charsetStringIndex = instruction.index;
      return;
    }
  }

  void findOpeners(std::vector<ResourceOpener>& openers) {
    for (const DecodedMethod& method : view.methods()) {
      const std::vector<Instruction>* code = method.code();
      // Methods that never call getResourceAsStream are skipped before any tracing.
      if (!code || !std::any_of(code->begin(), code->end(), [&](const Instruction& instruction) {
            const PoolMember* call = invoked(instruction);
            return call && OpensResource(call->ref);
          })) {
        continue;
      }
      const ValueTracer trace = view.tracer(*code);
      for (std::size_t at = 0; at < code->size(); ++at) {
        // Locals that are not parameters give -1 and are skipped.
        const int parameter = LoadsLocal((*code)[at]) ? method.parameterAt((*code)[at].index) : -1;
        if (parameter < 0) continue;
        const TraceOutcome outcome = trace.follow(at + 1);
        // The parameter must itself be the name argument of the open, which is argument 0.
        if (!outcome.consumer || !OpensResource(outcome.consumer->member->ref) || outcome.consumer->argument != 0) continue;
        // One opener per method and parameter, however often that parameter is loaded and opened.
        const bool known = std::any_of(openers.begin(), openers.end(), [&](const ResourceOpener& opener) {
          return opener.name == method.name && opener.descriptor == method.descriptor && opener.argument == parameter;
        });
        if (!known) openers.push_back({method.name, method.descriptor, parameter, decodingOf(method), std::nullopt});
      }
    }
  }

  // The string parameters handed to a method of the game, which may open them: whether it does
  // is known once the whole game is read.
  void findHelpers(std::vector<ResourceOpener>& openers) {
    for (const DecodedMethod& method : view.methods()) {
      for (std::size_t k = 0; k < method.parameters.size(); ++k) {
        if (!method.parameters[k].string) continue;
        const TraceOutcome& outcome = view.parameterOutcome(method, method.parameters[k].local);
        const auto handOn = [&](const TraceOutcome::Consumer& call) {
          // Calls that have a known rule, and calls to classes that cannot be the game's, are not
          // recorded.
          if (view.rules().find(*call.member, call.argument) || !MayBeGameClass(call.member->ref.owner)) return;
          openers.push_back({method.name, method.descriptor, static_cast<int>(k), decodingOf(method),
                             Call{call.member->ref, call.argument}});
        };
        if (outcome.consumer) handOn(*outcome.consumer);
        // The first consumer and each later consumer add an entry of their own, so one parameter
        // can yield several openers.
        for (const TraceOutcome::Consumer& call : outcome.laterConsumers) handOn(call);
      }
    }
  }

  // Names the code builds, each as the method that builds it reads what it opens.
  void addBuiltNames(const std::vector<BuiltName>& built, std::vector<ResourceNaming>& found) {
    for (const BuiltName& name : built) {
      const DecodedMethod* builder = view.method(name.method, name.descriptor);
      // The entry is marked as a piece. A builder that cannot be found gives a default decoding.
      found.push_back({ShownName(name.pieces), true, name.consumer, builder ? decodingOf(*builder) : ResourceDecoding{},
                       {}, name.pieces});
    }
  }

  // A piece of a name the code builds is left to that name.
  static bool InBuiltName(const LiteralUse& use, const std::vector<BuiltName>& built) {
    // A literal use is dropped only if it reaches its consumer indirectly, sits inside a built
    // name's pc range in the same method, and goes to the same call and argument.
    if (!use.indirect || !use.consumer) return false;
    return std::any_of(built.begin(), built.end(), [&](const BuiltName& name) {
      return name.method == use.method && name.descriptor == use.methodDescriptor && use.pc >= name.firstPc &&
             use.pc <= name.lastPc && name.consumer->argument == use.consumer->argument &&
             name.consumer->qualifiedName() == use.consumer->qualifiedName() &&
             name.consumer->descriptor == use.consumer->descriptor;
    });
  }

  void findNames(std::span<const ListedLiteral> names, const std::vector<BuiltName>& built,
                 std::vector<ResourceNaming>& found) {
    // The names are analysed without the game's methods.
    const LiteralUsage usage = AnalyseLiterals(view, names);
    std::map<std::string, ResourceDecoding> decodings;  // per method that loads a name
    for (std::size_t i = 0; i < usage.literals.size() && i < names.size(); ++i) {
      const std::string text = Utf16ToUtf8(names[i].text);
      for (const LiteralUse& use : usage.literals[i].uses) {
        if (InBuiltName(use, built)) continue;
        // Name plus descriptor is the key, so each loading method's decoding is worked out once,
        // however many literals it loads.
        const std::string signature = use.method + use.methodDescriptor;
        auto decoding = decodings.find(signature);
        if (decoding == decodings.end()) {
          const DecodedMethod* loader = view.method(use.method, use.methodDescriptor);
          decoding = decodings.emplace(signature, loader ? decodingOf(*loader) : ResourceDecoding{}).first;
        }
        found.push_back({text, use.indirect, use.consumer, decoding->second, {}, {}});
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

  const DecodedClass& view;
  const ConstantPool& pool;
  PoolMembers& members;
};
}  // namespace

bool OpensResource(const MemberRef& member) {
  // Any owner matches; only the name and the exact String-to-InputStream descriptor are checked.
  return member.name == OpenerName && member.descriptor == "(Ljava/lang/String;)Ljava/io/InputStream;";
}

ClassResourceReads FindResourceReads(const DecodedClass& view, std::span<const ListedLiteral> names) {
  // Each call builds a fresh scan over the given class.
  return ResourceScan(view).run(names);
}
