#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/built_names.h"
#include "analysis/character_maps.h"
#include "analysis/literal_usage.h"
#include "analysis/member_refs.h"

class DecodedClass;

// How a game reads a resource it opens by name.
enum class ResourceReading : uint8_t {
  Other,    // an image, or bytes the code is not seen to decode
  Text,     // through a reader, or a String made of its bytes
  Records,  // strings read with DataInputStream.readUTF
};

struct ResourceDecoding {
  ResourceReading reading = ResourceReading::Other;
  std::string charset;             // as the game names it ("ISO8859_1"); empty when it names none
  int32_t charsetStringIndex = 0;  // the String entry of the literal that names it; 0 when none does
  // The method that decodes it, and the call it decodes with.
  std::string methodName;
  std::string methodDescriptor;
  std::optional<MemberRef> call;

  // Records say the most, a named charset more than none.
  int rank() const { return static_cast<int>(reading) * 2 + (charset.empty() ? 0 : 1); }
};

// A method of the class that opens the resource its parameter names, itself or through a method
// of the game it hands the name to: a helper that reads an entry whole, wrapped by another that
// makes a stream of it.
struct ResourceOpener {
  std::string name;
  std::string descriptor;
  int argument = 0;  // 0 for the first parameter
  ResourceDecoding decoding;
  // The game's method the name is handed to; nothing where this method opens it itself. Such a
  // method opens a resource only if that one does.
  std::optional<Call> via;
};

// A literal that names a resource, whole or as a piece of a name put together.
struct ResourceNaming {
  std::string text;  // standard UTF-8
  bool piece = false;
  // Where the name went: getResourceAsStream, a method of the game, or nothing seen.
  std::optional<Call> consumer;
  // What the method that loads the literal does with what it reads.
  ResourceDecoding decoding;
  // The other pieces of the same name in that method.
  std::vector<std::string> siblings;
  // The whole name as the code builds it, where it does: then `text` shows it.
  std::vector<NamePiece> built;
};

struct ClassResourceReads {
  std::vector<ResourceOpener> openers;
  std::vector<ResourceNaming> names;
  std::vector<CharacterMap> maps;  // through which the class decodes bytes it reads, when asked
};

// Where the class opens resources, and how it decodes them. `names` are the literals whose text
// may name a resource or a piece of one, in collectStrings's order; the others are not followed,
// but for names built of them that the code hands to a call.
ClassResourceReads FindResourceReads(const DecodedClass& view, std::span<const ListedLiteral> names);

// Whether `member` opens a resource by its name: Class.getResourceAsStream and its kin.
bool OpensResource(const MemberRef& member);
