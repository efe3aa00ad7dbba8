#include "analysis/literal_usage.h"

#include <algorithm>
#include <map>

#include "analysis/bytecode.h"
#include "analysis/decoded_class.h"
#include "analysis/fragments.h"
#include "analysis/value_trace.h"
#include "classfile/class_file.h"

namespace {
constexpr uint8_t ANewArray = 0xbd;

bool IsLdc(uint8_t opcode) { return opcode == opcodes::Ldc || opcode == opcodes::LdcW; }
bool IsFieldRead(uint8_t opcode) { return opcode == opcodes::GetStatic || opcode == opcodes::GetField; }


// More characters than digits and a few signs: a font for texts, not only for a score.
constexpr std::size_t FontCharacters = 20;

bool HasFontSizedCharacterSet(std::u16string_view text) {
  if (text.size() < FontCharacters) return false;
  std::u16string sorted(text);
  std::sort(sorted.begin(), sorted.end());
  return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin()) >= FontCharacters;
}

// Whether the class's code draws part of an image: a clip, a region or a sprite's frame, as a font
// drawn from an image needs.
bool DrawsImageParts(const ConstantPool& pool, PoolMembers& members) {
  static constexpr std::pair<std::string_view, std::string_view> Calls[] = {
      {"javax.microedition.lcdui.Graphics", "drawRegion"}, {"javax.microedition.lcdui.Graphics", "setClip"},
      {"javax.microedition.lcdui.Graphics", "clipRect"},   {"javax.microedition.lcdui.game.Sprite", "setFrame"},
      {"java.awt.Graphics", "setClip"},                    {"java.awt.Graphics", "clipRect"},
      {"java.awt.Graphics", "drawImage"},
  };
  for (int32_t index = 1; index < pool.getCount(); ++index) {
    const PoolMember* member = members.at(index);
    if (!member || !member->method) continue;
    const auto same = [&](const auto& call) { return member->ref.owner == call.first && member->ref.name == call.second; };
    // A desktop game's drawImage draws a part only with both corners of source and destination.
    const bool whole = member->ref.name == "drawImage" && member->method->arguments.size() < 9;
    if (!whole && std::any_of(std::begin(Calls), std::end(Calls), same)) return true;
  }
  return false;
}

// Without an ldc, ldc_w or invokedynamic byte anywhere, code loads no literal.
bool MayLoadConstants(std::span<const uint8_t> code) {
  return std::any_of(code.begin(), code.end(), [](uint8_t byte) {
    return byte == opcodes::Ldc || byte == opcodes::LdcW || byte == opcodes::InvokeDynamic;
  });
}

// A method's decoded code, as the scan walks it.
struct ScannedCode {
  const std::string& name;
  const std::string& descriptor;
  const std::vector<Instruction>& code;
};

// Finds the uses of the listed literals: first where code loads them, noting which fields they go
// into (themselves or as elements of an array); then where code reads those fields back.
class ClassScan {
public:
  // Without `keepUses`, a use only marks its literal with its kind.
  // `texts` are the listed literals', which outlive the scan.
  ClassScan(const DecodedClass& view, LiteralUsage& usage, std::vector<int> positions,
            std::vector<std::u16string_view> texts, bool keepUses, const GameMethods* game)
      : view(view), usage(usage), positions(std::move(positions)), texts(std::move(texts)), keepUses(keepUses),
        game(game), members(view.members()), rules(view.rules()) {}

  void run() {
    for (const DecodedMethod& method : view.methods()) {
      if (!MayLoadConstants(method.bytes)) continue;
      if (const std::vector<Instruction>* code = method.code()) scanLoads({method.name, method.descriptor, *code});
    }
    if (!held.empty()) {
      for (const DecodedMethod& method : view.methods()) {
        if (const std::vector<Instruction>* code = method.code()) scanFieldReads({method.name, method.descriptor, *code});
      }
    }
    for (LiteralAnalysis& literal : usage.literals) literal.kind = DecideKind(literal.seen, literal.shape);
  }

private:
  // The list position of the String entry at `index`, or -1.
  int listed(int64_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < positions.size() ? positions[static_cast<std::size_t>(index)]
                                                                           : -1;
  }

  // Arrays are followed only for the literals this method loads into them: a method that loads
  // none has no array worth following, which spares a walk for each of its field reads.
  void scanLoads(const ScannedCode& method) {
    const ValueTracer trace = view.tracer(method.code);
    const bool loadsLiterals = std::any_of(method.code.begin(), method.code.end(), [&](const Instruction& instruction) {
      return IsLdc(instruction.opcode) && listed(instruction.index) >= 0;
    });
    for (std::size_t at = 0; at < method.code.size(); ++at) {
      const Instruction& instruction = method.code[at];
      if (IsLdc(instruction.opcode)) {
        const int position = listed(instruction.index);
        if (position < 0) continue;
        const TraceOutcome outcome = trace.follow(at + 1);
        add(method, position, instruction.pc, outcome, outcome.indirect ? patternAt(method, at) : std::u16string());
      } else if (instruction.opcode == opcodes::InvokeDynamic) {
        scanBootstrapArguments(method, trace, at);
      } else if (!loadsLiterals) {
        continue;
      } else if (instruction.opcode == ANewArray) {
        const TraceOutcome outcome = trace.follow(at + 1);
        if (outcome.storedIn) holdElements(method, outcome.storedIn->ref, outcome);
        for (const std::size_t origin : outcome.arrayElements) {
          const int position = listed(method.code[origin].index);
          if (position >= 0) addCalls(method, position, method.code[origin].pc, outcome, {});
        }
      } else if (IsFieldRead(instruction.opcode)) {
        const PoolMember* field = members.at(instruction.index);
        if (field) holdElements(method, field->ref, trace.follow(at + 1));
      }
    }
  }

  void scanFieldReads(const ScannedCode& method) {
    const ValueTracer trace = view.tracer(method.code);
    for (std::size_t at = 0; at < method.code.size(); ++at) {
      const Instruction& instruction = method.code[at];
      if (!IsFieldRead(instruction.opcode)) continue;
      const PoolMember* field = members.at(instruction.index);
      const auto holding = field ? held.find(field->ref.qualifiedName()) : held.end();
      if (holding == held.end()) continue;
      const TraceOutcome outcome = trace.follow(at + 1);
      for (const int position : holding->second) addCalls(method, position, instruction.pc, outcome, holding->first);
    }
  }

  // Concatenation recipes and other static arguments of the call site's bootstrap method.
  void scanBootstrapArguments(const ScannedCode& method, const ValueTracer& trace, std::size_t at) {
    const std::optional<DynamicCallSite> site = ResolveDynamicCallSite(view.pool(), method.code[at].index);
    if (!site || site->bootstrapIndex >= view.bootstraps().size()) return;
    const std::vector<uint16_t>& arguments = view.bootstraps()[site->bootstrapIndex].arguments;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
      const int position = listed(arguments[k]);
      if (position < 0) continue;
      add(method, position, method.code[at].pc, trace.followBootstrapArgument(at, static_cast<int>(k)),
          keepUses ? RecipePattern(texts[static_cast<std::size_t>(position)]).value_or(u"") : std::u16string());
    }
  }

  // The literals that `outcome` saw stored into an array held by `field`.
  void holdElements(const ScannedCode& method, const MemberRef& field, const TraceOutcome& outcome) {
    for (const std::size_t origin : outcome.arrayElements) hold(field, listed(method.code[origin].index));
  }

  void hold(const MemberRef& field, int position) {
    if (position < 0) return;
    std::vector<int>& positions = held[field.qualifiedName()];
    if (std::find(positions.begin(), positions.end(), position) == positions.end()) positions.push_back(position);
  }

  void add(const ScannedCode& method, int position, uint32_t pc, const TraceOutcome& outcome,
           const std::u16string& pattern) {
    if (outcome.storedIn) hold(outcome.storedIn->ref, position);
    if (!outcome.consumer) {
      record(position, {}, [&] {
        return LiteralUse{method.name, method.descriptor, pc, std::nullopt, outcome.indirect, Kind::Unknown, {}, false,
                          pattern};
      });
    }
    addCalls(method, position, pc, outcome, {}, pattern);
  }

  // The text the literal loaded at `at` is appended into, when the uses are kept.
  std::u16string patternAt(const ScannedCode& method, std::size_t at) {
    if (!keepUses) return {};
    const auto textOf = [&](const Instruction& load) -> std::optional<std::u16string_view> {
      const int position = IsLdc(load.opcode) ? listed(load.index) : -1;
      return position >= 0 ? std::optional(texts[static_cast<std::size_t>(position)]) : std::nullopt;
    };
    return AssembledPattern(method.code, at, members, view.pool(), textOf).value_or(u"");
  }

  // The use of the call the value reached; `field` is the one it was read back from, if any.
  void addCalls(const ScannedCode& method, int position, uint32_t pc, const TraceOutcome& outcome,
                const std::string& field, const std::u16string& pattern = {}) {
    const auto one = [&](const TraceOutcome::Consumer& call) {
      const bool fontMap = looksUpGlyph(position, call);
      const SeenKinds seen = fontMap ? SeenInRole(Role::Technical) : seenIn(position, call);
      if (fontMap) usage.literals[static_cast<std::size_t>(position)].fontMap = true;
      record(position, seen, [&] {
        return LiteralUse{method.name,      method.descriptor, pc, Call{call.member->ref, call.argument},
                          outcome.indirect || !field.empty(), seen.decided(), field, fontMap, pattern};
      });
    };
    if (outcome.consumer) one(*outcome.consumer);
  }

  // `use` makes the use only when it is kept.
  template <class MakeUse>
  void record(int position, SeenKinds seen, MakeUse use) {
    LiteralAnalysis& literal = usage.literals[static_cast<std::size_t>(position)];
    literal.seen.mark(seen);
    if (keepUses) literal.uses.push_back(use());
  }

  // A character looked up in a literal of many characters, in a class that draws parts of images:
  // a glyph picked from a font drawn in an image.
  bool looksUpGlyph(int position, const TraceOutcome::Consumer& call) {
    const MemberRef& method = call.member->ref;
    if (call.argument != Receiver || method.owner != "java.lang.String" ||
        (method.name != "indexOf" && method.name != "charAt")) {
      return false;
    }
    if (!HasFontSizedCharacterSet(texts[static_cast<std::size_t>(position)])) return false;
    if (!drawsImageParts) drawsImageParts = DrawsImageParts(view.pool(), members);
    return *drawsImageParts;
  }

  // What the call shows; a call of a method without a rule is kept for the game's methods, when
  // they are not known yet.
  SeenKinds seenIn(int position, const TraceOutcome::Consumer& call) {
    if (const CallRule* rule = rules.find(*call.member, call.argument)) return SeenInRole(rule->role);
    if (!MayBeGameClass(call.member->ref.owner)) return {};
    GameCall gameCall = CallOf(call.member->ref, call.argument);
    if (game) return game->kindOf(gameCall).value_or(SeenKinds{});
    std::vector<GameCall>& calls = usage.literals[static_cast<std::size_t>(position)].gameCalls;
    const auto same = [&](const GameCall& each) {
      return each.argument == gameCall.argument && each.method == gameCall.method && each.owner == gameCall.owner;
    };
    if (std::none_of(calls.begin(), calls.end(), same)) calls.push_back(std::move(gameCall));
    return {};
  }

  const DecodedClass& view;
  LiteralUsage& usage;
  const std::vector<int> positions;
  const std::vector<std::u16string_view> texts;  // per literal
  std::optional<bool> drawsImageParts;      // found out when first asked
  const bool keepUses;
  const GameMethods* game;
  PoolMembers& members;
  const RuleLookup& rules;
  // The literals each field ("owner.name") holds, itself or in an array.
  std::map<std::string, std::vector<int>> held;
};
}  // namespace

const LiteralAnalysis* LiteralUsage::find(int32_t stringIndex) const {
  const auto found = std::find_if(literals.begin(), literals.end(),
                                  [&](const LiteralAnalysis& literal) { return literal.stringIndex == stringIndex; });
  return found == literals.end() ? nullptr : &*found;
}

// A call says more than the shape, so the shape counts only for literals that no call shows.
Kind DecideKind(SeenKinds seen, TextShape shape) {
  if (seen.decided() != Kind::Unknown) return seen.decided();
  if (shape == TextShape::Words) return Kind::Text;
  return IsTechnicalShape(shape) ? Kind::Technical : Kind::Unknown;
}

Kind SettledKind(const LiteralAnalysis& literal, const GameMethods& game) {
  SeenKinds seen = literal.seen;
  for (const GameCall& call : literal.gameCalls) {
    if (const std::optional<SeenKinds> called = game.kindOf(call)) seen.mark(*called);
  }
  return DecideKind(seen, literal.shape);
}

namespace {
// `literals` are the class's own, as collectStrings lists them.
LiteralUsage Analyse(const DecodedClass& view, std::span<const ListedLiteral> literals, bool keepUses,
                     const GameMethods* game) {
  LiteralUsage usage;
  usage.literals.reserve(literals.size());
  std::vector<int> positions(static_cast<std::size_t>(std::max(view.pool().getCount(), 0)), -1);
  std::vector<std::u16string_view> texts;
  texts.reserve(literals.size());
  for (const ListedLiteral& literal : literals) {
    positions.at(static_cast<std::size_t>(literal.stringIndex)) = static_cast<int>(usage.literals.size());
    texts.push_back(literal.text);
    usage.literals.push_back({literal.stringIndex, ShapeOf(literal.text), {}, Kind::Unknown, {}, {}});
  }
  ClassScan(view, usage, std::move(positions), std::move(texts), keepUses, game).run();
  return usage;
}

std::vector<ListedLiteral> Listed(const ItemList& items) {
  std::vector<ListedLiteral> literals;
  literals.reserve(items.size());
  for (const StringItem& item : items) literals.push_back({item.record.stringIndex, item.text});
  return literals;
}
}  // namespace

LiteralUsage AnalyseClass(const ClassFile& cls, const GameMethods* game) {
  ItemList items;
  cls.collectStrings(items);
  return Analyse(DecodedClass(cls), Listed(items), true, game);
}

LiteralUsage AnalyseLiterals(const DecodedClass& view, std::span<const ListedLiteral> literals,
                             const GameMethods* game) {
  return Analyse(view, literals, true, game);
}

LiteralUsage ClassifyLiterals(const DecodedClass& view, const ItemList& items, const GameMethods* game) {
  return Analyse(view, Listed(items), false, game);
}
