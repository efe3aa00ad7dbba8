#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/resource_reads.h"
#include "jar/jar.h"
#include "resource/layouts.h"

// A resource of a game that the game reads as text or as string records, and how.
struct FoundResource {
  std::size_t entry = 0;  // in the jar
  ResourceDecoding decoding;
  std::string readerClass;  // the entry of the class whose code decodes it ("a/b.class")
  std::u16string characterMap = {};  // through which that code decodes its bytes, if it does
  // The layout bytes no code decodes were read by, from their shape; nothing where the reading
  // tells it.
  std::optional<LayoutName> layout = {};
};

// Works out, from what each class's code does, which resources of a jar the game reads as text
// or as records, and which entries may hold text at all.
class ResourceFinder {
public:
  explicit ResourceFinder(const Jar& jar);

  // Whether a literal may name a resource of the jar, or be a piece of such a name: only these
  // are followed through the code.
  bool mayName(std::u16string_view literal) const;
  // What the class at entry `className` showed; classes may come in any order.
  void add(const std::string& className, ClassResourceReads reads);
  // The resources found, in the jar's order.
  std::vector<FoundResource> found() const;
  // Every entry that is neither a class, a folder nor in META-INF, in the jar's order: each may
  // hold text, whatever its name.
  std::vector<std::size_t> candidates() const;
  bool hasCandidates() const { return !resources.empty(); }
  // The entry a text names, with or without a leading '/'; nothing when it names none.
  std::optional<std::size_t> entryNamed(std::u16string_view text) const;
  // How the game reads an entry whose name comes from data: as the best method of the game that
  // opens whatever name it is given reads it, where one reads that way.
  std::optional<FoundResource> openerReading(std::size_t entry, ResourceReading reading) const;
  // The character maps through which the game decodes bytes, each once, and the class of each.
  const std::vector<std::pair<std::string, CharacterMap>>& characterMaps() const { return maps; }

private:
  struct Opener {
    std::string className;
    ResourceOpener opener;
    std::string readerClass;  // whose code decodes what it opens: its own, or a helper's it calls
  };
  struct Naming {
    std::string className;
    ResourceNaming naming;
  };

  // The decoding of a name, and the class that decodes it; nothing when the name goes elsewhere.
  std::optional<std::pair<ResourceDecoding, std::string>> decodingOf(const Naming& naming) const;
  std::vector<std::size_t> entriesNamed(const ResourceNaming& naming) const;
  // The methods that open what they are given, those that hand it on to one included.
  const std::vector<Opener>& resolvedOpeners() const;
  // The opener a call reaches, or nullptr.
  static const Opener* CalledOpener(const std::vector<Opener>& openers, const Call& call);

  const Jar& jar;
  std::map<std::string, std::size_t> resources;  // entry name -> index, of entries that may be text
  std::vector<std::string> reversedNames;        // theirs, each read backwards, sorted
  std::vector<Opener> openers;
  mutable std::optional<std::vector<Opener>> resolved;  // worked out once every class is added
  std::vector<Naming> names;
  std::vector<std::pair<std::string, CharacterMap>> maps;
};

// The dotted name of a class at a jar entry: "a/b.class" -> "a.b".
std::string DottedClassName(std::string_view entry);
