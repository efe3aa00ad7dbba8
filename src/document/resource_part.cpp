/*
 * Builds document parts from a jar's resource entries and from its manifest and JAD, and writes
 * their translations back. Reading chooses a layout from what the code was seen to do, settles a
 * line file's charset, reads the texts through that layout and marks as Technical those shaped
 * like names. The layout's byte budgets and in-place reason are then kept on the part's
 * ResourceForm. Writing, unfit-character checks and budgets all go back through
 * LayoutOf(form.layout) with form.context(), so they depend on the form that reading filled in.
 */
#include "document/resource_part.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "analysis/text_shape.h"
#include "resource/charset.h"
#include "resource/descriptor.h"
#include "resource/language_table.h"
#include "resource/layouts.h"
#include "sidefile/side_file.h"

namespace {
// A view, not a copy: it is valid only while the span's bytes live.
std::string_view AsChars(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<uint8_t> AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Puts the entry name in front of the message and keeps detail and code, e.g. "menu.txt: …".
Error AboutEntry(const std::string& name, const Error& error) {
  return Error{name + ": " + error.message, error.detail, error.code};
}

// Strings of a data file hold names of images, keys and codes too; a word is what a player reads.
// A line of text may be a path, a URL or a key the game looks up, but digits, signs and odd
// identifiers are as likely a line of help. A language table's codes ("en", "pt-BR") the game
// compares with the phone's.
bool IsName(std::u16string_view text, NameShapes names) {
  const TextShape shape = ShapeOf(text);
  // The layout decides which set applies, through its names field.
  if (names == NameShapes::PathsOnly) {
    return shape == TextShape::Url || shape == TextShape::MimeType || shape == TextShape::Path ||
           shape == TextShape::DottedName;
  }
  return IsTechnicalShape(shape) || LooksLikeLocaleCode(text);
}

DocumentPart NewPart(const std::string& name, PartKind kind) {
  DocumentPart part;
  part.name = name;
  part.kind = kind;
  part.analysed = true;  // a resource's kinds come with it
  return part;
}

TextUnit Unit(std::u16string text, Kind kind) {
  TextUnit unit;
  unit.source = std::move(text);
  // Only kindFound is set, so the unit starts with no kind from the user and no translation.
  unit.kindFound = kind;
  return unit;
}

// The charset of a text file: the one its code names, else a detector's guess.
void SettleCharset(ResourceForm& form, std::span<const uint8_t> bytes, const FoundResource& found) {
  // An empty charset, or one CharsetFromJavaName gives nothing for, falls through to detection.
  std::optional<std::string> named = found.decoding.charset.empty() ? std::nullopt : CharsetFromJavaName(found.decoding.charset);
  if (named) {
    form.charset = *named;
    return;
  }
  const CharsetGuess guess = DetectCharset(AsChars(bytes));
  form.charset = guess.charset;
  // An unsure guess later turns every non-name text of the part Unknown and is shown next to its
  // uses.
  form.charsetGuessed = !guess.sure;
}

LayoutName LayoutFor(const FoundResource& found) {
  // An explicit layout comes first, then a character map, then the reading: Records gives Records,
  // any other reading gives Lines.
  if (found.layout) return *found.layout;
  if (!found.characterMap.empty()) return LayoutName::CharacterMap;
  return found.decoding.reading == ResourceReading::Records ? LayoutName::Records : LayoutName::Lines;
}

// The translations of a part by position; nothing for a unit left as it is.
std::vector<std::optional<std::u16string>> Translations(const DocumentPart& part) {
  std::vector<std::optional<std::u16string>> translations;
  translations.reserve(part.units.size());
  for (const TextUnit& unit : part.units) {
    // Slot i matches unit i, so the layout's writer can pair each text with its translation by
    // index.
    translations.push_back(unit.translated() ? std::optional(unit.translation) : std::nullopt);
  }
  return translations;
}
}  // namespace

Result<DocumentPart> ReadResourcePart(const std::string& name, std::span<const uint8_t> bytes, const FoundResource& found) {
  DocumentPart part = NewPart(name, PartKind::Resource);
  ResourceForm& form = part.resource;
  form.layout = LayoutFor(found);
  form.decoding = found.decoding;
  form.readerClass = found.readerClass;
  form.characterMap = found.characterMap;
  // Only the Lines layout needs a charset and line style, settled here before form.context() hands
  // them to the reader.
  if (form.layout == LayoutName::Lines) {
    SettleCharset(form, bytes, found);
    form.lines = GuessLayout(AsChars(bytes));
  }
  const ResourceLayout& layout = LayoutOf(form.layout);
  Result<LayoutTexts> texts = layout.read(bytes, form.context());
  if (!texts) return AboutEntry(name, texts.error());
  // A text no code names the charset of is read on a guess: what it is stays unknown.
  const Kind kind = form.charsetGuessed ? Kind::Unknown : Kind::Text;
  for (std::u16string& text : texts->texts) {
    // A name's shape overrides the part's kind, so a URL in a file with a guessed charset is still
    // Technical, not Unknown.
    const Kind own = IsName(text, layout.names) ? Kind::Technical : kind;
    part.units.push_back(Unit(std::move(text), own));
  }
  // Budgets are by position, like the units; ByteBudgetOf relies on that pairing.
  form.byteBudgets = std::move(texts->byteBudgets);
  form.inPlaceReason = std::move(texts->inPlaceReason);
  return part;
}

Result<std::optional<DocumentPart>> ReadDescriptorPart(std::optional<std::span<const uint8_t>> manifest,
                                                       std::optional<std::span<const uint8_t>> jad) {
  DocumentPart part = NewPart(std::string(kDescriptorPartName), PartKind::Descriptor);
  // The manifest is read first, so where both files hold an attribute the manifest's text is kept,
  // and the JAD only adds attributes that it alone has.
  for (const auto& [bytes, format] : {std::pair(manifest, DescriptorFormat::Manifest), std::pair(jad, DescriptorFormat::Jad)}) {
    if (!bytes) continue;
    Result<std::vector<DescriptorText>> texts = ReadDescriptorTexts(AsChars(*bytes), format);
    if (!texts) {
      // A manifest error is named after the part, a JAD error "the JAD".
      return AboutEntry(format == DescriptorFormat::Manifest ? std::string(kDescriptorPartName) : "the JAD", texts.error());
    }
    for (DescriptorText& text : *texts) {
      std::vector<std::string>& attributes = part.resource.attributes;
      // An attribute is pushed only together with its unit, so attribute i names unit i, which
      // WriteDescriptor relies on.
      if (std::find(attributes.begin(), attributes.end(), text.attribute) != attributes.end()) continue;
      attributes.push_back(text.attribute);
      part.units.push_back(Unit(std::move(text.text), Kind::Text));
    }
  }
  // Texts in neither file are no error: the caller gets an empty optional and no descriptor part.
  if (part.units.empty()) return std::optional<DocumentPart>();
  return std::optional(std::move(part));
}

Result<std::vector<uint8_t>> WriteResourceEntry(const DocumentPart& part, std::span<const uint8_t> bytes,
                                                const std::string& charset) {
  Result<std::vector<uint8_t>> written =
      LayoutOf(part.resource.layout).write(bytes, part.resource.context(), Translations(part), charset);
  return written ? written : Result<std::vector<uint8_t>>(AboutEntry(part.name, written.error()));
}

std::u16string CharactersUnfit(const DocumentPart& part, std::u16string_view text, const std::string& charset) {
  // Any part that is not a resource has no layout to check, so nothing counts as unfit.
  if (part.kind != PartKind::Resource) return {};
  return LayoutOf(part.resource.layout).missing(text, part.resource.context(), charset);
}

std::string UnfitHolder(const DocumentPart& part, const std::string& charset) {
  return LayoutOf(part.resource.layout).holder(charset);
}

Result<std::vector<uint8_t>> WriteDescriptor(const DocumentPart& part, std::span<const uint8_t> bytes, bool manifest) {
  const DescriptorFormat format = manifest ? DescriptorFormat::Manifest : DescriptorFormat::Jad;
  Result<std::vector<DescriptorText>> own = ReadDescriptorTexts(AsChars(bytes), format);
  // The file's own texts are read first so that only attributes it holds get translations.
  if (!own) return AboutEntry(manifest ? part.name : "the JAD", own.error());
  // Each file gets the translations of the texts it has: the JAD often has some the manifest lacks.
  std::map<std::string, std::u16string> translations;
  // Both bounds stop a unit without an attribute, or an attribute without a unit, from being
  // indexed.
  for (std::size_t i = 0; i < part.units.size() && i < part.resource.attributes.size(); ++i) {
    const std::string& attribute = part.resource.attributes[i];
    const bool held = std::any_of(own->begin(), own->end(), [&](const DescriptorText& text) { return text.attribute == attribute; });
    // Untranslated units get no entry in the map passed to RewriteDescriptor.
    if (held && part.units[i].translated()) translations.emplace(attribute, part.units[i].translation);
  }
  Result<std::string> written = RewriteDescriptor(AsChars(bytes), format, translations);
  if (!written) return AboutEntry(manifest ? part.name : "the JAD", written.error());
  return AsBytes(*written);
}

std::string ByteBudget::describe() const {
  // Taken 23 and fits 30 give "23 of 30 bytes"; fits 1 gives the singular "byte".
  return std::to_string(taken) + " of " + std::to_string(fits) + (fits == 1 ? " byte" : " bytes");
}

std::optional<ByteBudget> ByteBudgetOf(const DocumentPart& part, std::size_t position) {
  const std::vector<std::size_t>& budgets = part.resource.byteBudgets;
  // Only a resource part whose layout recorded a budget at this position has one.
  if (part.kind != PartKind::Resource || position >= budgets.size() || position >= part.units.size()) return std::nullopt;
  const TextUnit& unit = part.units[position];
  // The size is measured by the layout on the translation when there is one, else on the source.
  return ByteBudget{LayoutOf(part.resource.layout).size(unit.translated() ? unit.translation : unit.source), budgets[position]};
}

std::string SideFileName(const DocumentPart& part) {
  // A resource "menu.properties" gives "menu.properties.rus"; a class goes through SideFilePath.
  return part.isClass() ? SideFilePath(part.name) : part.name + ".rus";
}

ClassUses ResourceUses(const DocumentPart& part) {
  ClassUses uses;
  const ResourceDecoding& decoding = part.resource.decoding;
  // Descriptors, and parts whose decoding names no call, return empty uses, so no use lines are
  // shown.
  if (part.kind == PartKind::Descriptor || !decoding.call) return uses;
  uses.owner = DottedClassName(part.resource.readerClass);
  // A charset no code names is a guess, and said so wherever the use is told.
  const std::string method =
      decoding.methodName + (part.resource.charsetGuessed ? " (charset guessed: " + part.resource.charset + ")" : "");
  for (const TextUnit& unit : part.units) {
    // Every unit gets one use with the same method and call, argument 0, and its own found kind.
    LiteralUse use{method, decoding.methodDescriptor, 0, Call{*decoding.call, 0}, false, unit.kindFound, {}, false, {}};
    // One literal entry per unit, in order, so DescribeUses and KindOf find unit i at position i.
    uses.usage.literals.push_back({0, ShapeOf(unit.source), {std::move(use)}, unit.kindFound, {}, {}});
  }
  return uses;
}
