/*
 * Works out what each game method does with its string parameters, and spreads that across the
 * calls between methods. SummariseMethods works on one class without shared state, tracing each
 * string parameter to the calls that take it. A call with a rule marks a kind, and a call without
 * one into a possible game class is kept as a GameCall. GameMethods keys these summaries by
 * "owner.method#argument", and settle merges each callee's kinds into its callers using only what
 * was added before it runs. kindOf looks in the named class, then up its superclasses.
 */
#include "analysis/game_methods.h"

#include <algorithm>
#include <span>

#include "analysis/decoded_class.h"

namespace {
// Calls nest a few methods deep; the bound only keeps a cycle of forged classes from looping on.
constexpr int MaxRounds = 32, MaxSuperclasses = 64;

// Where each string parameter of one method goes.
void SummariseMethod(const DecodedClass& view, const DecodedMethod& method, std::vector<ClassMethods::Parameter>& out) {
  for (std::size_t k = 0; k < method.parameters.size(); ++k) {
    if (!method.parameters[k].string || !method.code()) continue;
    // The method is keyed by name and descriptor joined, the same form CallOf builds.
    ClassMethods::Parameter parameter{method.name + method.descriptor, static_cast<int>(k), {}, {}};
    const TraceOutcome& outcome = view.parameterOutcome(method, method.parameters[k].local);
    const auto take = [&](const TraceOutcome::Consumer& consumer) {
      if (const CallRule* rule = view.rules().find(*consumer.member, consumer.argument)) {
        parameter.seen.mark(SeenInRole(rule->role));
      } else if (MayBeGameClass(consumer.member->ref.owner)) {
        parameter.passedTo.push_back(CallOf(consumer.member->ref, consumer.argument));
      }
    };
    if (outcome.consumer) take(*outcome.consumer);
    for (const TraceOutcome::Consumer& consumer : outcome.laterConsumers) take(consumer);
    // A parameter no call tells anything about is left out, so kindOf gives nothing for it.
    if (!(parameter.seen == SeenKinds{}) || !parameter.passedTo.empty()) out.push_back(std::move(parameter));
  }
}
}  // namespace

bool MayBeGameClass(std::string_view dottedName) {
  constexpr std::string_view Platform[] = {"java.", "javax.", "jdk.", "sun.", "com.sun."};
  return std::none_of(std::begin(Platform), std::end(Platform),
                      [&](std::string_view package) { return dottedName.starts_with(package); });
}

GameCall CallOf(const MemberRef& method, int argument) {
  return GameCall{method.owner, method.name + method.descriptor, argument};
}

ClassMethods SummariseMethods(const DecodedClass& view) {
  ClassMethods summary;
  summary.name = view.rules().thisClassName();
  summary.superClass = view.rules().superClassName();
  // A platform class keeps its names but gets no parameters.
  if (!MayBeGameClass(summary.name)) return summary;
  for (const DecodedMethod& method : view.methods()) SummariseMethod(view, method, summary.parameters);
  return summary;
}

std::string GameMethods::Key(std::string_view owner, std::string_view method, int argument) {
  std::string key;
  key.reserve(owner.size() + method.size() + 8);
  key.append(owner).append(1, '.').append(method).append(1, '#').append(std::to_string(argument));
  return key;
}

void GameMethods::add(ClassMethods methods) {
  if (methods.name.empty()) return;
  // emplace keeps the first superclass recorded for a name, while insert_or_assign lets a later
  // summary of the same parameter replace an earlier one.
  if (!methods.superClass.empty()) superClasses.emplace(methods.name, std::move(methods.superClass));
  for (ClassMethods::Parameter& parameter : methods.parameters) {
    parameters.insert_or_assign(Key(methods.name, parameter.method, parameter.argument),
                                Parameter{parameter.seen, std::move(parameter.passedTo)});
  }
}

void GameMethods::settle() {
  for (int round = 0; round < MaxRounds; ++round) {
    bool changed = false;
    for (auto& [key, parameter] : parameters) {
      for (const GameCall& call : parameter.passedTo) {
        const Parameter* callee = find(call);
        // A parameter passed to itself is skipped. Kinds are only ever added, so the loop stops
        // once a full pass changes nothing. For a→b→c with c technical, b and a are marked over
        // one or two passes, depending on map order.
        if (!callee || callee == &parameter) continue;
        const SeenKinds before = parameter.seen;
        parameter.seen.mark(callee->seen);
        changed = changed || !(before == parameter.seen);
      }
    }
    // After 32 rounds it stops even if kinds were still changing.
    if (!changed) return;
  }
}

const GameMethods::Parameter* GameMethods::find(const GameCall& call) const {
  std::string owner = call.owner;
  // Climbs superclasses until the key is found or a class has no recorded superclass; the depth
  // bound ends a cycle of superclass names.
  for (int depth = 0; depth < MaxSuperclasses; ++depth) {
    const auto found = parameters.find(Key(owner, call.method, call.argument));
    if (found != parameters.end()) return &found->second;
    const auto super = superClasses.find(owner);
    if (super == superClasses.end()) return nullptr;
    owner = super->second;
  }
  return nullptr;
}

std::optional<SeenKinds> GameMethods::kindOf(const GameCall& call) const {
  const Parameter* parameter = find(call);
  return parameter ? std::optional(parameter->seen) : std::nullopt;
}
