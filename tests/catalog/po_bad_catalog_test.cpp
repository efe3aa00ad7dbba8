/*
 * Feeds ReadPoCatalog catalogs it must refuse, and checks the exact error, which names the file
 * and, where it can, the catalog line. Rows are built from a four-line header and a four-line
 * message, so every offending line sits at a known number. Three size tests follow. Two feed about
 * a hundred megabytes of random text or bytes. One passes an unread mapping one byte past
 * kMaxPoCatalogBytes. They check that the read fails early and that a later read still succeeds.
 */
#include "catalog/po_reader.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <chrono>
#include <random>
#include <string>

namespace {
using namespace std::string_literals;

const std::string kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\n";  // lines 1 to 4

const std::string kGood =
    "msgctxt \"A.class:0\"\n"
    "msgid \"Start\"\n"
    "msgstr \"Старт\"\n"
    "\n";  // four lines

// One refused catalog: its test name, its bytes and the whole error message expected.
struct BadRow {
  const char* name;
  std::string bytes;
  std::string message;
};

// Lets googletest print a failing row by its name instead of its bytes, some of which are binary.
void PrintTo(const BadRow& row, std::ostream* os) { *os << row.name; }

class BadCatalogTest : public testing::TestWithParam<BadRow> {};

TEST_P(BadCatalogTest, IsRefusedNamingTheLine) {
  const Result<PoCatalog> read = ReadPoCatalog(GetParam().bytes, "game.po");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadCatalogTest,
    testing::Values(
        // gettext names the line after the string, as msgfmt does.
        BadRow{"UnterminatedString", kHeader + kGood + "msgctxt \"B\"\nmsgid \"x\nmsgstr \"\"\n",
               "game.po:11: end-of-line within string"},
        BadRow{"UnknownKeyword", kHeader + kGood + "msgtext \"x\"\n", "game.po:9: keyword \"msgtext\" unknown"},
        BadRow{"TwoTranslations", kHeader + "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"y\"\nmsgstr \"z\"\n",
               "game.po:8: syntax error"},
        BadRow{"UnknownEscape", kHeader + kGood + "msgctxt \"B\"\nmsgid \"a\\qb\"\nmsgstr \"\"\n",
               "game.po:10: invalid control sequence"},
        BadRow{"SameContextAndText", kHeader + kGood + kGood, "game.po:10: duplicate message definition"},
        BadRow{"PluralForms",
               kHeader + kGood + "msgctxt \"B\"\nmsgid \"life\"\nmsgid_plural \"lives\"\nmsgstr[0] \"\"\n",
               "game.po:10: a message with plural forms (msgid_plural); the literals of a game have none"},
        BadRow{"NoContext", kHeader + kGood + "msgid \"x\"\nmsgstr \"y\"\n",
               "game.po:9: a message without msgctxt, which names its literal"},
        // Obsolete messages, previous texts and keywords inside strings do not shift the line named.
        BadRow{"LineCountedPastObsoleteAndPreviousTexts",
               kHeader + "#~ msgctxt \"Old\"\n#~ msgid \"gone\"\n#~ msgstr \"\"\n\n#| msgid \"was\"\n"
                         "msgctxt \"A\"\nmsgid \"msgid \\\"x\\\" msgid\"\nmsgstr \"\"\n\nmsgid \"y\"\nmsgstr \"\"\n",
               "game.po:14: a message without msgctxt, which names its literal"},
        BadRow{"Windows1251Charset",
               "# header\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=CP1251\\n\"\n\n"
               "msgctxt \"A\"\nmsgid \"\xcf\xf0\xe8\xe2\xe5\xf2\"\nmsgstr \"\"\n",
               "game.po:2: the catalog's charset is CP1251; only UTF-8 catalogs are read (msgconv "
               "--to-code=UTF-8 converts it)"},
        BadRow{"Latin1WithoutHeader", "msgctxt \"A\"\nmsgid \"caf\xe9\"\nmsgstr \"\"\n",
               "game.po:2: the text is not UTF-8; only UTF-8 catalogs are read"},
        BadRow{"Latin1UnderAUtf8Header", kHeader + kGood + "msgctxt \"B\"\nmsgid \"caf\xe9\"\nmsgstr \"\"\n",
               "game.po:10: invalid multibyte sequence"},
        BadRow{"ZeroByte", kHeader + kGood + "msgctxt \"B\"\nmsgid \"a\0b\"\nmsgstr \"\"\n"s,
               "game.po:10: a zero byte, which no PO catalog holds"},
        BadRow{"OtherDomain", kHeader + "domain \"levels\"\n" + kGood,
               "game.po: holds messages of the domain \"levels\"; a catalog of a game has the default domain "
               "only"},
        // gettext's parser cuts a string at an escaped zero without a word.
        BadRow{"OctalZeroEscape", kHeader + kGood + "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"cut\\0here\"\n",
               "game.po:11: an escape in a string stands for a zero byte, which no text may hold"},
        BadRow{"HexZeroEscape", kHeader + kGood + "msgctxt \"B\"\nmsgid \"x\\x00y\"\nmsgstr \"\"\n",
               "game.po:10: an escape in a string stands for a zero byte, which no text may hold"},
        BadRow{"OctalEscapeAbove255", kHeader + kGood + "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"a\\400\"\n",
               "game.po:11: an escape in a string stands for a zero byte, which no text may hold"},
        BadRow{"LongHexEscape", kHeader + "msgctxt \"B\\x100\"\nmsgid \"x\"\nmsgstr \"\"\n",
               "game.po:5: an escape in a string stands for a zero byte, which no text may hold"},
        BadRow{"EscapesThatAreNotUtf8", kHeader + kGood + "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"\\xcf\\xf0\"\n",
               "game.po:10: escapes in a string make bytes that are not UTF-8"},
        BadRow{"Garbage", "\x89PNG\r\n\x1a\nIHDR", "game.po:1: syntax error"}),
    [](const auto& info) { return info.param.name; });

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Defined after kHeader and kGood in this file, so both are built when it is initialized.
const std::string kValid = kHeader + kGood;

// A megabyte of random characters, a hundred times over.
template <class Character>
std::string HundredMegabytesOf(Character character) {
  // The fixed seed 7 gives the same garbage on every run, so a failure repeats.
  std::mt19937 random(7);
  // One block of 2^20 = 1,048,576 bytes, each drawn by character; the cast keeps its low eight
  // bits.
  std::string block(1u << 20, ' ');
  for (char& c : block) c = static_cast<char>(character(random));
  std::string text;
  // 100 copies make 104,857,600 bytes; reserving once avoids regrowing the string while appending.
  text.reserve(100 * block.size());
  for (int i = 0; i < 100; ++i) text += block;
  return text;
}

TEST(BadCatalogSizeTest, HundredMegabytesOfTextGarbageEndAtTheFirstError) {
  // Printable and UTF-8, so that only the parser can tell it from a catalog.
  const std::string garbage = HundredMegabytesOf([](std::mt19937& random) { return ' ' + random() % 95; });
  // The clock starts after the garbage is built, so only the read counts toward the 20-second
  // bound.
  const auto start = std::chrono::steady_clock::now();
  const Result<PoCatalog> read = ReadPoCatalog(garbage, "game.po");
  ASSERT_FALSE(read);
  EXPECT_TRUE(read.error().message.starts_with("game.po:1: ")) << read.error().message;
  EXPECT_LT(SecondsSince(start), 20.0);
  EXPECT_TRUE(ReadPoCatalog(kValid, "next.po")) << "a failed read leaves the library ready";
}

TEST(BadCatalogSizeTest, HundredMegabytesOfBinaryGarbageEndAtTheFirstZero) {
  // Each byte is the low byte of a draw, so about one byte in 256 is zero and the reader meets one
  // early.
  const std::string garbage = HundredMegabytesOf([](std::mt19937& random) { return random(); });
  const Result<PoCatalog> read = ReadPoCatalog(garbage, "game.po");
  ASSERT_FALSE(read);
  // The line of the first zero depends on the random bytes, so only the part from the first ": "
  // is compared.
  EXPECT_EQ(read.error().message.substr(read.error().message.find(": ")), ": a zero byte, which no PO catalog holds");
}

TEST(BadCatalogSizeTest, ACatalogAboveTheCapIsNotParsed) {
  // Pages that are never touched: the size alone refuses it.
  const std::size_t size = kMaxPoCatalogBytes + 1;
  // Anonymous read-only pages with MAP_NORESERVE: no memory is reserved for them, and a refusal on
  // size alone touches none.
  void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  const Result<PoCatalog> read = ReadPoCatalog(std::string_view(static_cast<const char*>(pages), size), "game.po");
  ::munmap(pages, size);
  // munmap runs first, so an ASSERT that fails and returns cannot leave the mapping behind.
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "game.po: larger than 256 MB, more than any game's catalog; not read");
}
}  // namespace
