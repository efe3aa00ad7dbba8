/*
 * Exercises Jar's reading side. A real archive made by the zip tool from the compiled game must
 * list its entries in archive order and hand back each one's bytes. A table of archives crafted
 * with zip_bytes.h must each fail, either in Jar::Open or on the first read, with a known piece of
 * text in the error. Entry names must come back as their stored bytes in any script, with or
 * without the UTF-8 flag, and the largest entry count a plain end record holds must open. The
 * hostile table is built once and drives a parameterized suite named after each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game.h"
#include "jar/jar.h"
#include "zip_bytes.h"

namespace {

TEST(JarReading, ListsAGameInArchiveOrderAndReadsEveryEntry) {
  TempDir dir;
  // CompileGame returns the folder of compiled classes, which lies directly in dir, so the
  // ../Game.jar made from it is the file read back as dir.file("Game.jar"). The second zip call
  // appends a bare res/ entry, which becomes the fifth and last entry.
  const std::string classes = CompileGame(dir);
  // Not in name order: the archive's own order must come back.
  Shell("cd " + Quote(classes) + " && zip -q ../Game.jar c.class t0.png a.class b.class && mkdir -p res && "
      "zip -q ../Game.jar res/");
  const Jar jar = OpenJar(ReadFileBytes(dir.file("Game.jar")));

  const std::vector<std::string> names = {"c.class", "t0.png", "a.class", "b.class", "res/"};
  ASSERT_EQ(jar.entries().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const JarEntry& entry = jar.entries()[i];
    EXPECT_EQ(entry.name, names[i]);
    EXPECT_EQ(entry.isClass, entry.name.ends_with(".class")) << entry.name;
    // find gives back the entry's position, so each name must map to the index it was listed at.
    EXPECT_EQ(jar.find(entry.name), i);
    Result<std::vector<uint8_t>> bytes = jar.read(i);
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
    EXPECT_EQ(bytes->size(), entry.size);
    // res/ is a directory with no file of its own to compare with, so only its size is checked.
    if (entry.name != "res/") {
      EXPECT_EQ(*bytes, ReadFileBytes(classes + "/" + entry.name)) << entry.name;
    }
  }
  // An absent name gives an empty result, and reading one index past the last entry fails instead
  // of reaching outside the list.
  EXPECT_FALSE(jar.find("d.class"));
  EXPECT_FALSE(jar.read(names.size()).ok());
}

// A crafted archive, and where it must fail: when opened, or when entry 0 is read.
struct HostileCase {
  // Becomes the test's name and is what PrintTo shows.
  std::string name;
  // Builds the archive's bytes afresh each time the test runs.
  std::function<std::vector<uint8_t>()> build;
  // False means Jar::Open itself must fail; true means Open must succeed and read(0) must fail.
  bool failsWhenRead;
  std::string message;  // a part of the error's text
};

// GoogleTest calls this to print a parameter; printing only the name keeps failure output short
// instead of dumping the whole case.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> Content(std::size_t size, uint8_t fill = 'x') { return std::vector<uint8_t>(size, fill); }

// Builds count empty stored entries named e0, e1 and so on; layout lets a case misstate the end
// record's count or add a ZIP64 end record.
std::vector<uint8_t> ManyEntries(std::size_t count, ZipLayout layout) {
  std::vector<RawEntry> entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back(StoredEntry("e" + std::to_string(i), {}));
  return BuildZip(entries, layout);
}

const std::vector<HostileCase>& HostileCases() {
  static const std::vector<HostileCase> cases = {
      {"NotAZip", [] { return Bytes("PK this is no archive at all, only text"); }, false, "not a jar"},
      {"Empty", [] { return std::vector<uint8_t>{}; }, false, "not a jar"},
      {"CutShort",
       [] {
         std::vector<uint8_t> zip = BuildZip({StoredEntry("a.class", Content(40))});
         // The end record is the last 22 bytes, so cutting 30 removes it whole along with the tail
         // of the central header, leaving no end record to find.
         zip.resize(zip.size() - 30);
         return zip;
       },
       false, "not a jar"},
      {"TruncatedCentralDirectory",
       [] {
         // Each central header here is 46 fixed bytes plus the name, so the one for b.class is 46
         // + 7 = 53 bytes, the number used below.
         std::vector<uint8_t> zip = BuildZip({StoredEntry("a.class", Content(40)), StoredEntry("b.class", Content(9))});
         // Drop the last central header but keep the end record that still counts two.
         const std::size_t end = zip.size() - 22;
         zip.erase(zip.begin() + static_cast<std::ptrdiff_t>(end - 53), zip.begin() + static_cast<std::ptrdiff_t>(end));
         // Byte 12 of the end record is the low byte of the directory size; after the erase the
         // record starts at end - 53, and the size drops from 106 to 53, which needs no borrow.
         zip[end - 53 + 12] = static_cast<uint8_t>(zip[end - 53 + 12] - 53);  // the directory's size
         return zip;
       },
       false, "truncated at entry 2"},
      {"DirectoryPastItsEnd",
       [] {
         std::vector<uint8_t> zip = BuildZip({StoredEntry("a.class", Content(40))});
         // The directory size 53 becomes 153, so the directory claims to run 100 bytes past where
         // the end record starts.
         zip[zip.size() - 22 + 12] += 100;
         return zip;
       },
       false, "central directory is truncated"},
      {"Encrypted",
       [] {
         RawEntry entry = StoredEntry("secret/b.class", Content(12));
         // Bit 0 of the flags marks an entry as encrypted; putting it on the second entry means
         // Open must check beyond the first.
         entry.flags = 1;
         return BuildZip({StoredEntry("a.class", Content(3)), entry});
       },
       false, "\"secret/b.class\" is encrypted"},
      {"DuplicateNames",
       [] { return BuildZip({StoredEntry("a.class", Content(3)), StoredEntry("b", {}), StoredEntry("a.class", Content(5))}); },
       false, "\"a.class\" appears twice"},
      {"Zip64EndRecord", [] { return BuildZip({StoredEntry("a.class", Content(3))}, {.zip64End = true}); }, false, "ZIP64"},
      {"Zip64Entry",
       [] {
         RawEntry entry = StoredEntry("big.png", Content(3));
         // An extra field with header ID 0x0001 (ZIP64 extended information) and 8 bytes of data
         // holding the value 3.
         entry.extra = {0x01, 0x00, 0x08, 0x00, 3, 0, 0, 0, 0, 0, 0, 0};
         return BuildZip({entry});
       },
       false, "\"big.png\" uses ZIP64"},
      {"HundredThousandEntriesCountWrapped",
       [] { return ManyEntries(100000, {.recordedCount = 100000}); }, false, "100000 entries"},
      {"HundredThousandEntriesZip64",
       [] { return ManyEntries(100000, {.recordedCount = 0xffff, .zip64End = true}); }, false, "100000 entries"},
      {"EntryPast64MiB",
       [] {
         RawEntry entry = DeflatedEntry("t0.png", Content(200000));
         // 65 << 20 is 68157440, above 64 MiB (67108864), while the data itself stays 200000
         // bytes; only the recorded size trips the limit at Open.
         entry.size = 65 << 20;
         return BuildZip({entry});
       },
       false, "\"t0.png\" inflates to 68157440 bytes, more than the 64 MiB"},
      {"RatioPast1000",
       [] {
         RawEntry entry = DeflatedEntry("a.class", Content(100));
         // A single stored block of 100 bytes makes compressedSize 105, so size becomes 105001,
         // just over 1000 times as much.
         entry.size = entry.compressedSize * 1000 + 1;
         return BuildZip({entry});
       },
       false, "more than 1,000 times"},
      {"GamePast2GiB",
       [] {
         std::vector<RawEntry> entries;
         for (int i = 0; i < 40; ++i) {
           RawEntry entry = DeflatedEntry("level" + std::to_string(i), Content(64000));
           // Each entry records 60 MiB (62914560) against 64005 stored bytes, a ratio near 983, so
           // neither the per-entry limit nor the ratio limit fires. level0 to level33 total 2040
           // MiB, under 2048; level34 brings it to 2100 MiB, which is why the message names that
           // entry.
           entry.size = 60 << 20;
           entries.push_back(entry);
         }
         return BuildZip(entries);
       },
       false, "more than 2 GiB in all (reached at entry \"level34\")"},
      {"UnsupportedMethod",
       [] {
         RawEntry entry = StoredEntry("a.class", Content(3));
         // Neither 0 nor 8, the only methods the builder otherwise writes; Open must reject it.
         entry.method = 12;
         return BuildZip({entry});
       },
       false, "\"a.class\" uses compression method 12"},
      {"StoredSizesDisagree",
       [] {
         RawEntry entry = StoredEntry("a.class", Content(30));
         // A stored entry whose recorded compressed size (30) and size (20) disagree.
         entry.size = 20;
         return BuildZip({entry});
       },
       false, "\"a.class\" is stored but records two different sizes"},
      {"LocalHeaderDisagrees",
       [] {
         RawEntry entry = StoredEntry("a.class", Content(30));
         // Only the local header carries the other name; the central directory still says a.class.
         entry.localName = "z.class";
         return BuildZip({entry});
       },
       false, "damaged"},
      {"InflatesPastRecordedSize",
       [] {
         RawEntry entry = DeflatedEntry("a.class", Content(5000));
         // Open passes, since 1000 recorded bytes against 5005 stored break no limit; the excess
         // shows only while inflating.
         entry.size = 1000;
         return BuildZip({entry});
       },
       true, "\"a.class\" of the jar: it inflates past its recorded size"},
      {"EndsBeforeRecordedSize",
       [] {
         RawEntry entry = DeflatedEntry("a.class", Content(500));
         // The 500 inflated bytes run out before the recorded 900.
         entry.size = 900;
         return BuildZip({entry});
       },
       true, "it ends before its recorded size"},
      {"WrongCrc",
       [] {
         RawEntry entry = DeflatedEntry("a.class", Content(500));
         // Flipping one bit leaves every size consistent, so only reading the data and checking
         // its CRC finds the fault; the case asks only that the entry be named.
         entry.crc ^= 1;
         return BuildZip({entry});
       },
       true, "\"a.class\""},
  };
  // The function-local static builds the table once, on the first call from
  // INSTANTIATE_TEST_SUITE_P.
  return cases;
}

class HostileJar : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileJar, EndsWithAMessage) {
  const HostileCase& c = GetParam();
  Result<Jar> jar = Jar::Open(c.build());
  if (!c.failsWhenRead) {
    ASSERT_FALSE(jar.ok());
    // The message is matched as a substring of the full description, which is printed when it is
    // missing.
    EXPECT_NE(jar.error().describe().find(c.message), std::string::npos) << jar.error().describe();
    return;
  }
  ASSERT_TRUE(jar.ok()) << jar.error().describe();
  Result<std::vector<uint8_t>> bytes = jar->read(0);
  ASSERT_FALSE(bytes.ok());
  EXPECT_NE(bytes.error().describe().find(c.message), std::string::npos) << bytes.error().describe();
}

// Each case's name becomes the test's name, so names must stay unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, HostileJar, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// Names are the stored bytes, whatever their script and whether or not the UTF-8 flag is set.
struct NamedEntryCase {
  std::string name;
  // The entry name as raw bytes.
  std::string entry;
  // General purpose flags written on both entries; 0x800 is the UTF-8 name bit.
  uint16_t flags;
};

void PrintTo(const NamedEntryCase& c, std::ostream* os) { *os << c.name; }

class NonAsciiName : public testing::TestWithParam<NamedEntryCase> {};

TEST_P(NonAsciiName, OpensAndReads) {
  const NamedEntryCase& c = GetParam();
  const std::vector<uint8_t> content = Content(300, 'n');
  // The same name serves as a deflated entry and, under res/, as a stored one, so both methods and
  // a prefixed name are read.
  RawEntry deflated = DeflatedEntry(c.entry, content), stored = StoredEntry("res/" + c.entry, Content(5));
  deflated.flags = stored.flags = c.flags;
  const Jar jar = OpenJar(BuildZip({deflated, stored}));
  ASSERT_EQ(jar.entries().size(), 2u);
  EXPECT_EQ(jar.entries()[0].name, c.entry);
  // isClass follows the name's suffix whatever bytes come before it.
  EXPECT_EQ(jar.entries()[0].isClass, c.entry.ends_with(".class"));
  EXPECT_EQ(jar.find("res/" + c.entry), 1u);
  Result<std::vector<uint8_t>> bytes = jar.read(0);
  ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
  EXPECT_EQ(*bytes, content);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NonAsciiName,
    testing::Values(NamedEntryCase{"CyrillicUtf8Flag", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0.class", 0x800},
                    NamedEntryCase{"CyrillicNoFlag", "\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5.txt", 0},
                    NamedEntryCase{"CjkUtf8Flag", "\xe6\x95\xb0\xe6\x8d\xae.txt", 0x800},
                    NamedEntryCase{"CjkNoFlag", "\xe6\xb8\xb8\xe6\x88\x8f.class", 0},
                    NamedEntryCase{"Cp1251NoFlag", "\xc8\xe3\xf0\xe0.class", 0}),
    [](const testing::TestParamInfo<NamedEntryCase>& info) { return info.param.name; });

// The JDK's jar tool sets the UTF-8 flag on every entry.
TEST(JarReading, JarToolArchiveWithNonAsciiNamesOpens) {
  TempDir dir;
  const std::string classes = CompileGame(dir);
  const std::string cyrillic = "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0.class", cjk = "\xe6\x95\xb0\xe6\x8d\xae.txt";
  // Copying a.class under the non-ASCII name gives that entry known contents to compare with after
  // reading.
  std::filesystem::copy_file(classes + "/a.class", classes + "/" + cyrillic);
  WriteFileBytes(classes + "/" + cjk, Bytes("data"));
  // The tool reads file names in the locale's encoding.
  Shell("cd " + Quote(classes) + " && LC_ALL=C.UTF-8 jar --create --no-manifest --file ../Game.jar " + Quote(cyrillic) + " " + Quote(cjk));
  const Jar jar = OpenJar(ReadFileBytes(dir.file("Game.jar")));
  ASSERT_EQ(jar.entries().size(), 2u);
  // find must succeed here, since its result is dereferenced to choose the entry to read.
  Result<std::vector<uint8_t>> cls = jar.read(*jar.find(cyrillic));
  ASSERT_TRUE(cls.ok()) << cls.error().describe();
  EXPECT_EQ(*cls, ReadFileBytes(classes + "/a.class"));
  EXPECT_TRUE(jar.find(cjk));
}

// As many entries as an end record without ZIP64 can count.
TEST(JarReading, OpensExactly65535Entries) {
  // 65535 is 0xffff, the largest count the 16-bit field holds; the default layout records the true
  // count, so the last entry is e65534.
  const Jar jar = OpenJar(ManyEntries(65535, {}));
  ASSERT_EQ(jar.entries().size(), 65535u);
  EXPECT_EQ(jar.entries().back().name, "e65534");
}

// The crafted archives are sound apart from their one fault: the same builder's honest archive opens.
TEST(JarReading, CraftedArchiveWithoutFaultOpens) {
  const std::vector<uint8_t> content = Content(5000, 'q');
  // The deflated entry reaches the inflater as one 5000-byte stored block, while t0.png is kept as
  // is.
  const Jar jar = OpenJar(BuildZip({DeflatedEntry("a.class", content), StoredEntry("t0.png", Content(7))}));
  Result<std::vector<uint8_t>> bytes = jar.read(0);
  ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
  EXPECT_EQ(*bytes, content);
  EXPECT_FALSE(jar.entries()[0].stored);
  EXPECT_TRUE(jar.entries()[1].stored);
}

}  // namespace
