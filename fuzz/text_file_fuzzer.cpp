#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource/text_file.h"

// A text file split into units and written back untranslated must come back byte for byte; one
// with every unit translated must split into as many units again, or be refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* charset : {"UTF-8", "ISO-8859-1", "GBK"}) {
    const TextLayout layout = GuessLayout(bytes);
    const Result<std::vector<ResourceText>> units = SplitTextEntry(bytes, layout, charset);
    if (!units) continue;
    const std::vector<std::optional<std::u16string>> none(units->size());
    const Result<std::string> same = RewriteTextEntry(bytes, *units, none, charset, charset);
    if (!same || *same != bytes) std::abort();
    std::vector<std::optional<std::u16string>> all;
    for (const ResourceText& unit : *units) all.emplace_back(u"x" + unit.text);
    const Result<std::string> translated = RewriteTextEntry(bytes, *units, all, charset, charset);
    if (!translated) continue;
    const Result<std::vector<ResourceText>> again = SplitTextEntry(*translated, layout, charset);
    if (!again || again->size() != units->size()) std::abort();
  }
  return 0;
}
