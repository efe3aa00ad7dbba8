#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <vector>

#include "font/font_files.h"

// Whatever the bytes, a font file read back from what it writes is the same font; a range font's
// widths add up to one of the widths given and lie within the bytes, and a range written back
// with its own widths gives the bytes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (const std::optional<BitmapFont> font = ReadFontFile("f.fnt", bytes)) {
    const Result<std::vector<uint8_t>> written = WriteFontFile(*font, bytes, bytes.subspan(font->imageOffset));
    const std::optional<BitmapFont> again = written ? ReadFontFile("f.fnt", *written) : std::nullopt;
    if (!again || again->characters != font->characters || again->widths != font->widths) std::abort();
  }
  const int widths[] = {16, 40, 100, 255};
  for (const BitmapFont& range : FindRangeFonts("data.bin", bytes, widths)) {
    const int sum = std::accumulate(range.widths.begin(), range.widths.end(), 0);
    if (std::find(std::begin(widths), std::end(widths), sum) == std::end(widths)) std::abort();
    if (range.widthsOffset + range.widths.size() > size) std::abort();
    const Result<std::vector<uint8_t>> written = WriteRangeFont(range, bytes);
    if (!written || !std::equal(written->begin(), written->end(), bytes.begin(), bytes.end())) std::abort();
  }
  return 0;
}
