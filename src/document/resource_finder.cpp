#include "document/resource_finder.h"

#include <algorithm>

#include "text/utf8.h"

namespace {
// A name as the jar holds it: Class.getResourceAsStream takes "/x.txt" from the jar's root.
std::string_view EntryName(std::string_view name) {
  while (name.starts_with('/')) name.remove_prefix(1);
  return name;
}

// A piece of a name is worth following only when it looks like one: "/lang_", ".txt".
bool LooksLikePiece(std::string_view text) {
  return text.size() >= 2 && text.find_first_of("./_-") != std::string_view::npos;
}

bool SameMethod(const ResourceOpener& opener, const Call& call) {
  return opener.name == call.name && opener.descriptor == call.descriptor && opener.argument == call.argument;
}
}  // namespace

std::string DottedClassName(std::string_view entry) {
  std::string name(entry.ends_with(".class") ? entry.substr(0, entry.size() - 6) : entry);
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

ResourceFinder::ResourceFinder(const Jar& jar) : jar(jar) {
  for (std::size_t i = 0; i < jar.entries().size(); ++i) {
    const JarEntry& entry = jar.entries()[i];
    // Images and sounds are told by their bytes when read: games give their files any name.
    if (entry.isClass || entry.name.ends_with('/') || entry.name.starts_with("META-INF/")) continue;
    resources.emplace(entry.name, i);
    reversedNames.emplace_back(entry.name.rbegin(), entry.name.rend());
  }
  std::sort(reversedNames.begin(), reversedNames.end());
}

bool ResourceFinder::mayName(std::u16string_view literal) const {
  if (resources.empty() || literal.empty() || literal.size() > 255) return false;
  if (std::any_of(literal.begin(), literal.end(), [](char16_t c) { return c <= u' '; })) return false;
  const std::string utf8 = Utf16ToUtf8(literal);
  const std::string_view name = EntryName(utf8);
  if (name.empty()) return false;
  if (resources.count(std::string(name))) return true;
  if (!LooksLikePiece(utf8)) return false;
  // Both looked up in sorted names: a game's every literal is asked about.
  const auto prefixed = resources.lower_bound(std::string(name));
  if (prefixed != resources.end() && prefixed->first.starts_with(name)) return true;
  const std::string reversed(utf8.rbegin(), utf8.rend());
  const auto suffixed = std::lower_bound(reversedNames.begin(), reversedNames.end(), reversed);
  return suffixed != reversedNames.end() && suffixed->starts_with(reversed);
}

void ResourceFinder::add(const std::string& className, ClassResourceReads reads) {
  resolved.reset();
  for (ResourceOpener& opener : reads.openers) openers.push_back({className, std::move(opener), className});
  for (ResourceNaming& naming : reads.names) names.push_back({className, std::move(naming)});
  for (CharacterMap& map : reads.maps) {
    const bool known = std::any_of(maps.begin(), maps.end(), [&](const auto& each) { return each.second.characters == map.characters; });
    if (!known) maps.emplace_back(className, std::move(map));
  }
}

// Of the class the call names, else of any class that declares such a method.
const ResourceFinder::Opener* ResourceFinder::CalledOpener(const std::vector<Opener>& openers, const Call& call) {
  const Opener* best = nullptr;
  for (const Opener& each : openers) {
    if (!SameMethod(each.opener, call)) continue;
    if (!best || DottedClassName(each.className) == call.owner) best = &each;
  }
  return best;
}

// A method that hands the name on opens it when the method it hands it to does, which may itself
// hand it on; it decodes what is opened as its own code does, else as that method's does.
const std::vector<ResourceFinder::Opener>& ResourceFinder::resolvedOpeners() const {
  if (resolved) return *resolved;
  resolved.emplace();
  std::vector<const Opener*> waiting;
  for (const Opener& each : openers) {
    if (each.opener.via) waiting.push_back(&each);
    else resolved->push_back(each);
  }
  for (bool more = true; more;) {
    more = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
      const Opener* callee = CalledOpener(*resolved, *(*it)->opener.via);
      if (!callee) {
        ++it;
        continue;
      }
      Opener helper = **it;
      if (helper.opener.decoding.reading == ResourceReading::Other) {
        helper.opener.decoding = callee->opener.decoding;
        helper.readerClass = callee->readerClass;
      }
      resolved->push_back(std::move(helper));
      it = waiting.erase(it);
      more = true;
    }
  }
  return *resolved;
}

// A name that reaches getResourceAsStream is decoded where it is loaded; one passed to a method of
// the game that opens its parameter, by that method, unless it only hands the bytes back.
std::optional<std::pair<ResourceDecoding, std::string>> ResourceFinder::decodingOf(const Naming& naming) const {
  const std::optional<Call>& consumer = naming.naming.consumer;
  const std::pair<ResourceDecoding, std::string> own{naming.naming.decoding, naming.className};
  if (!consumer) return own.first.reading == ResourceReading::Other ? std::nullopt : std::optional(own);
  if (OpensResource(*consumer)) return consumer->argument == 0 ? std::optional(own) : std::nullopt;
  const Opener* best = CalledOpener(resolvedOpeners(), *consumer);
  if (!best) return std::nullopt;
  if (best->opener.decoding.reading == ResourceReading::Other) return own;
  return std::pair(best->opener.decoding, best->readerClass);
}

std::vector<std::size_t> ResourceFinder::entriesNamed(const ResourceNaming& naming) const {
  const std::string_view name = EntryName(naming.text);
  if (!naming.built.empty()) {
    std::vector<std::size_t> entries;
    for (const auto& [entry, index] : resources) {
      if (MatchesBuiltName(naming.built, entry)) entries.push_back(index);
    }
    return entries;
  }
  if (!naming.piece) {
    const auto found = resources.find(std::string(name));
    return found == resources.end() ? std::vector<std::size_t>{} : std::vector<std::size_t>{found->second};
  }
  std::vector<std::size_t> entries;
  for (const auto& [entry, index] : resources) {
    if (!entry.starts_with(name) && !entry.ends_with(naming.text)) continue;
    const bool whole =
        std::all_of(naming.siblings.begin(), naming.siblings.end(), [&path = entry](const std::string& sibling) {
          return path.find(EntryName(sibling)) != std::string::npos;
        });
    if (whole) entries.push_back(index);
  }
  return entries;
}

std::vector<std::size_t> ResourceFinder::candidates() const {
  std::vector<std::size_t> entries;
  entries.reserve(resources.size());
  for (const auto& [name, index] : resources) entries.push_back(index);
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::optional<std::size_t> ResourceFinder::entryNamed(std::u16string_view text) const {
  if (!mayName(text)) return std::nullopt;
  const auto found = resources.find(std::string(EntryName(Utf16ToUtf8(text))));
  return found == resources.end() ? std::nullopt : std::optional(found->second);
}

std::optional<FoundResource> ResourceFinder::openerReading(std::size_t entry, ResourceReading reading) const {
  const Opener* best = nullptr;
  for (const Opener& each : resolvedOpeners()) {
    if (each.opener.decoding.reading == reading && (!best || each.opener.decoding.rank() > best->opener.decoding.rank())) {
      best = &each;
    }
  }
  if (!best) return std::nullopt;
  return FoundResource{entry, best->opener.decoding, best->readerClass};
}

std::vector<FoundResource> ResourceFinder::found() const {
  std::map<std::size_t, FoundResource> best;
  for (const Naming& naming : names) {
    const auto decoding = decodingOf(naming);
    if (!decoding || decoding->first.reading == ResourceReading::Other) continue;
    for (const std::size_t entry : entriesNamed(naming.naming)) {
      const auto [at, added] = best.try_emplace(entry, FoundResource{entry, decoding->first, decoding->second});
      if (!added && decoding->first.rank() > at->second.decoding.rank()) at->second = {entry, decoding->first, decoding->second};
    }
  }
  std::vector<FoundResource> resources;
  for (auto& [entry, resource] : best) resources.push_back(std::move(resource));
  return resources;
}
