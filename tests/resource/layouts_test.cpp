#include "resource/layouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

// Named too, as the tests of the folder are built as one unit.
namespace {
namespace layouts_cases {

using namespace std::string_literals;

std::optional<LayoutName> FirstDetecting(const std::vector<uint8_t>& bytes) {
  for (const ResourceLayout& layout : ResourceLayouts()) {
    if (layout.detect(bytes, {})) return layout.name;
  }
  return std::nullopt;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> RandomBytes() {
  std::mt19937 random(11);
  std::vector<uint8_t> bytes(4096);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

struct TableCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::optional<LayoutName> layout;
  // Whether a later layout reads it too, so that the order decides.
  std::optional<LayoutName> alsoDetecting;
};

class LayoutOrderTest : public testing::TestWithParam<TableCase> {};

TEST_P(LayoutOrderTest, FirstDetectingLayoutIsTheExpectedOne) {
  EXPECT_EQ(FirstDetecting(GetParam().bytes), GetParam().layout);
  if (const std::optional<LayoutName> later = GetParam().alsoDetecting) {
    EXPECT_TRUE(LayoutOf(*later).detect(GetParam().bytes, {}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LayoutOrderTest,
    testing::Values(
        // A readUTF file reads as strings that a zero byte ends too: records come first.
        TableCase{"ReadUtfChain", Bytes("\x00\x08New game\x00\x07Options\x00\x04" "Exit"s), LayoutName::Records, LayoutName::NulStrings},
        TableCase{"NulBlob", Bytes("New game\0Options\0Exit\0"s), LayoutName::NulStrings, std::nullopt},
        TableCase{"ByteChain", Bytes("\x03\x08New game\x07Options\x04" "Exit"), LayoutName::ByteStrings, std::nullopt},
        TableCase{"Text", Bytes("Welcome!\nPress 5 to start\n"), LayoutName::Lines, std::nullopt},
        TableCase{"RandomBytes", RandomBytes(), std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutsTest, EveryNameHasItsRow) {
  for (const LayoutName name : {LayoutName::CharacterMap, LayoutName::Lines, LayoutName::Records, LayoutName::NulStrings,
                                LayoutName::ByteStrings}) {
    EXPECT_EQ(LayoutOf(name).name, name);
  }
}

}  // namespace layouts_cases
}  // namespace
