/*
 * Tests WriteJar, which saves a jar opened by Jar with some entries replaced. Each save goes
 * through SaveOutput into an anonymous in-memory file, whose bytes are read back and either
 * reopened with Jar or taken apart with ParseZip to compare every recorded field and raw header
 * with the source. A parameterized fixture packs the compiled game the ways real tools do: saving
 * with nothing changed must reproduce the source byte for byte, and replacing one class must keep
 * everything else and give a jar that unzip tests and Java runs. Further tests cover DOS times,
 * 65535 entries, unknown names, signed jars and archives from the crashers fixture folder.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <functional>

#include "game.h"
#include "io/unique_fd.h"
#include "jar/jar_writer.h"
#include "jar/signature.h"
#include "zip_bytes.h"

namespace {

// A translated jar as a save writes it, to a file in memory, with its bytes read back.
struct JarFile {
  std::vector<uint8_t> bytes;
  std::vector<std::string> notices;
};

Result<JarFile> WriteJarToFile(const Jar& source, const ReplacedEntries& replaced) {
  // memfd_create gives a file that lives only in memory; MFD_CLOEXEC keeps it out of any child
  // process.
  const UniqueFd fd(::memfd_create("jar", MFD_CLOEXEC));
  SaveOutput out(fd.get());
  Result<WrittenJar> written = WriteJar(source, replaced, out);
  // A failed write becomes the error of this Result, so callers can test the save itself.
  if (!written) return written.error();
  // The buffer is sized from the reported size first, and out.read then fills it from offset 0.
  JarFile file{std::vector<uint8_t>(written->size), std::move(written->notices)};
  EXPECT_TRUE(out.read(0, file.bytes));
  // The file's length must equal the reported size, so nothing lies past the end the writer
  // reports.
  EXPECT_EQ(::lseek(fd.get(), 0, SEEK_END), static_cast<off_t>(written->size));
  return file;
}

// Overwrites four bytes at `at` in little-endian order, unlike Put32, which appends.
void Put32At(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// An entry that was not replaced keeps its headers byte for byte, the UTF-8 name flag among them,
// but for where it now lies and for a data descriptor, which libzip folds into the local header:
// the descriptor flag goes and the local CRC and sizes are filled in.
void ExpectSameHeaders(const ParsedEntry& before, const ParsedEntry& after) {
  std::vector<uint8_t> central = before.centralHeader, local = before.localHeader;
  // Bytes 42 to 45 of a central header hold the local header's offset, which changes when entries
  // move, so the expected header takes the new one.
  Put32At(central, 42, Get32(after.centralHeader, 42));
  // Flag bit 3 (0x0008) means CRC and sizes follow the data in a descriptor and may be zero in the
  // local header.
  if ((before.flags & 0x0008) != 0) {
    // The flags sit at byte 8 of a central header and byte 6 of a local one; bit 3 lies in their
    // low byte.
    central[8] &= ~0x08;
    local[6] &= ~0x08;
    // Central bytes 16 to 27 (CRC, compressed size, size) land on local bytes 14 to 25, the same
    // three fields.
    std::copy(central.begin() + 16, central.begin() + 28, local.begin() + 14);
  }
  EXPECT_EQ(after.centralHeader, central);
  EXPECT_EQ(after.localHeader, local);
}

// Every recorded field of every entry of `out` matches `source`; entries not in `changed` keep
// their stored bytes and headers, the changed ones are deflated anew.
void ExpectSameEntries(const std::vector<uint8_t>& source, const std::vector<uint8_t>& out,
                       const std::set<std::string>& changed) {
  const ParsedZip before = ParseZip(source), after = ParseZip(out);
  EXPECT_EQ(after.comment, before.comment);
  ASSERT_EQ(after.entries.size(), before.entries.size());
  for (std::size_t i = 0; i < before.entries.size(); ++i) {
    const ParsedEntry &a = before.entries[i], &b = after.entries[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.dosTime, a.dosTime);
    EXPECT_EQ(b.dosDate, a.dosDate);
    EXPECT_EQ(b.comment, a.comment);
    EXPECT_EQ(b.externalAttributes, a.externalAttributes);
    EXPECT_EQ(b.centralExtra, a.centralExtra);
    EXPECT_EQ(b.localExtra, a.localExtra);
    // A replaced entry must come out deflated, and its CRC must change since its content does.
    if (changed.contains(a.name)) {
      EXPECT_EQ(b.method, 8);
      EXPECT_NE(b.crc, a.crc);
    } else {
      EXPECT_EQ(b.method, a.method);
      EXPECT_EQ(b.crc, a.crc);
      EXPECT_EQ(b.stored, a.stored);
      ExpectSameHeaders(a, b);
    }
    EXPECT_EQ(b.flags & 0x0800, a.flags & 0x0800) << "the UTF-8 name flag";
  }
}

// One way games get packed, run inside the folder of compiled classes to make ../Game.jar.
struct Packing {
  std::string name;
  // A shell command run in the classes folder that writes ../Game.jar.
  std::string command;
};

void PrintTo(const Packing& c, std::ostream* os) { *os << c.name; }

// ZipStreamedWithDataDescriptors writes through a pipe, where zip cannot seek back, so its entries
// carry data descriptors; ManifestLast puts the manifest after the classes; ZipWithComments adds
// entry and archive comments that must survive a save.
const std::vector<Packing> kPackings = {
    {"ZipWithComments",
     "chmod 755 t0.png && printf 'the start\\nthe text\\n\\nthe art\\n' | zip -q -c ../Game.jar a.class b.class c.class "
     "t0.png && echo 'a game' | zip -q -z ../Game.jar"},
    {"ZipStored", "zip -q -0 ../Game.jar a.class b.class c.class t0.png"},
    {"ZipStreamedWithDataDescriptors", "zip -q - a.class b.class c.class t0.png | cat >../Game.jar"},
    {"JarToolNoManifest", "jar --create --no-manifest --file ../Game.jar a.class b.class c.class t0.png"},
    {"JarToolStoredWithManifest", "jar --create --no-compress --main-class a --file ../Game.jar a.class b.class c.class t0.png"},
    // The jar tool sets the UTF-8 flag on every name; zip leaves it off.
    {"JarToolNonAsciiNames",
     "cp t0.png '\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5.png' && LC_ALL=C.UTF-8 jar --create --no-manifest "
     "--file ../Game.jar a.class b.class c.class '\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5.png' t0.png"},
    {"ZipNonAsciiNames",
     "cp t0.png '\xe6\x95\xb0\xe6\x8d\xae.png' && zip -q ../Game.jar a.class '\xe6\x95\xb0\xe6\x8d\xae.png' b.class "
     "c.class t0.png"},
    {"ManifestLast",
     "mkdir -p META-INF && printf 'Manifest-Version: 1.0\\r\\nMain-Class: a\\r\\n\\r\\n' >META-INF/MANIFEST.MF && "
     "zip -q ../Game.jar a.class b.class c.class t0.png META-INF/MANIFEST.MF"},
};

class JarSaving : public testing::TestWithParam<Packing> {
protected:
  // Runs before each test: compiles the game, packs it with the case's command and keeps the
  // archive's bytes.
  void SetUp() override {
    classes = CompileGame(dir);
    Shell("cd " + Quote(classes) + " && " + GetParam().command);
    source = ReadFileBytes(dir.file("Game.jar"));
  }

  TempDir dir;
  std::string classes;
  std::vector<uint8_t> source;
};

TEST_P(JarSaving, UnchangedSaveIsTheSameArchive) {
  const Jar jar = OpenJar(source);
  Result<std::vector<uint8_t>> b = jar.read(*jar.find("b.class"));
  ASSERT_TRUE(b.ok());
  // Replacing b.class with the bytes it already holds must count as no change, giving the same
  // archive as replacing nothing.
  for (const ReplacedEntries& replaced : {ReplacedEntries{}, ReplacedEntries{{"b.class", *b}}}) {
    Result<JarFile> written = WriteJarToFile(jar, replaced);
    ASSERT_TRUE(written.ok()) << written.error().describe();
    EXPECT_EQ(written->bytes, source);
    EXPECT_TRUE(written->notices.empty());
  }
}

TEST_P(JarSaving, ReplacedClassRunsAndEverythingElseIsKept) {
  const Jar jar = OpenJar(source);
  // ChangedClassB builds a different b.class, which changes what class a prints.
  const std::vector<uint8_t> changed = ChangedClassB(dir);
  Result<JarFile> written = WriteJarToFile(jar, {{"b.class", changed}});
  ASSERT_TRUE(written.ok()) << written.error().describe();
  EXPECT_TRUE(written->notices.empty());
  // Only b.class may differ; every other entry keeps its headers and stored bytes.
  ExpectSameEntries(source, written->bytes, {"b.class"});

  const Jar out = OpenJar(written->bytes);
  Result<std::vector<uint8_t>> b = out.read(*out.find("b.class"));
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(*b, changed);
  WriteFileBytes(dir.file("Out.jar"), written->bytes);
  // unzip -tqq quietly checks every entry's CRC, a reader independent of Jar.
  Shell("unzip -tqq " + Quote(dir.file("Out.jar")));
  EXPECT_EQ(Shell(std::string(JAVA) + " -cp " + Quote(dir.file("Out.jar")) + " a"), "Zdravstvuj, putnik 3\n");
}

INSTANTIATE_TEST_SUITE_P(Packings, JarSaving, testing::ValuesIn(kPackings),
                         [](const testing::TestParamInfo<Packing>& info) { return info.param.name; });

// libzip keeps times as calendar time and cannot hold every DOS time as written.
TEST(JarWriting, KeepsDosTimesLibzipCannotRepresent) {
  std::vector<RawEntry> entries = {DeflatedEntry("a.class", Bytes("first")), DeflatedEntry("b.class", Bytes("second")),
                                   StoredEntry("t0.png", Bytes("picture"))};
  // A zero date has month and day zero and so is no calendar date at all.
  entries[0].dosTime = entries[0].dosDate = 0;
  entries[1].dosTime = 0xbf7d;  // 23:59:58 on 31 February 2099
  entries[1].dosDate = 0xf25f;
  entries[2].dosDate = 0x21;  // day 1 of month 1 of 1980, all fields set
  const std::vector<uint8_t> source = BuildZip(entries);
  // ExpectSameEntries compares times for every entry, so even the replaced b.class must keep its
  // odd date.
  Result<JarFile> written = WriteJarToFile(OpenJar(source), {{"b.class", Bytes("third")}});
  ASSERT_TRUE(written.ok()) << written.error().describe();
  ExpectSameEntries(source, written->bytes, {"b.class"});
}

// As many entries as an end record without ZIP64 can count: the saved jar has them all and opens.
TEST(JarWriting, SavesAJarOfExactly65535Entries) {
  std::vector<RawEntry> entries;
  for (std::size_t i = 0; i < 65535; ++i) entries.push_back(StoredEntry("e" + std::to_string(i), {}));
  const std::vector<uint8_t> source = BuildZip(entries);
  // The replaced e7 must still be found at index 7, since order is kept.
  Result<JarFile> written = WriteJarToFile(OpenJar(source), {{"e7", Bytes("seven")}});
  ASSERT_TRUE(written.ok()) << written.error().describe();
  const Jar out = OpenJar(written->bytes);
  ASSERT_EQ(out.entries().size(), 65535u);
  Result<std::vector<uint8_t>> seven = out.read(7);
  ASSERT_TRUE(seven.ok());
  EXPECT_EQ(*seven, Bytes("seven"));
}

TEST(JarWriting, RefusesEntriesTheJarDoesNotHave) {
  const Jar jar = OpenJar(BuildZip({StoredEntry("res/", {}), StoredEntry("a.class", Bytes("x"))}));
  // res/ exists but is a directory, and A.class differs from a.class only in case; both are
  // refused like the absent b.class, so lookup is exact and only files can be replaced.
  for (const std::string name : {"b.class", "res/", "A.class"}) {
    Result<JarFile> written = WriteJarToFile(jar, {{name, Bytes("y")}});
    ASSERT_FALSE(written.ok()) << name;
    EXPECT_NE(written.error().describe().find("no file named \"" + name + "\""), std::string::npos);
  }
}

// Names differ in case only, so both entries stand; the one the JVM reads first is cut.
TEST(JarWriting, SignedJarWithTwoManifestSpellingsCutsTheFirst) {
  const std::string manifest = "Manifest-Version: 1.0\r\n\r\nName: a.class\r\nSHA-256-Digest: x=\r\n\r\n";
  const Jar jar = OpenJar(BuildZip({DeflatedEntry("META-INF/MANIFEST.MF", Bytes(manifest)),
                                    DeflatedEntry("meta-inf/manifest.mf", Bytes(manifest + "Name: b\r\n\r\n")),
                                    StoredEntry("META-INF/GAME.SF", Bytes("signature")), StoredEntry("a.class", Bytes("x"))}));
  Result<JarFile> written = WriteJarToFile(jar, {{"a.class", Bytes("y")}});
  ASSERT_TRUE(written.ok()) << written.error().describe();
  const Jar out = OpenJar(written->bytes);
  // Of the four entries the .SF file goes, and both manifests and a.class stay.
  ASSERT_EQ(out.entries().size(), 3u);
  Result<std::vector<uint8_t>> cut = out.read(0);
  ASSERT_TRUE(cut.ok());
  // The first manifest keeps only its main section, ending at the blank line; the section with the
  // digest is gone.
  EXPECT_EQ(*cut, Bytes("Manifest-Version: 1.0\r\n\r\n"));
}

// A manifest given new texts (the game's name translated) loses its digests all the same.
TEST(JarWriting, SignedJarWithItsManifestReplacedLosesTheDigestsOfTheNewOne) {
  const std::string manifest = "Manifest-Version: 1.0\r\nMIDlet-Name: Game\r\n\r\nName: a.class\r\nSHA-256-Digest: x=\r\n\r\n";
  const Jar jar = OpenJar(BuildZip({DeflatedEntry("META-INF/MANIFEST.MF", Bytes(manifest)),
                                    StoredEntry("META-INF/GAME.SF", Bytes("signature")), StoredEntry("a.class", Bytes("x"))}));
  const std::string translated = "Manifest-Version: 1.0\r\nMIDlet-Name: Игра\r\n\r\nName: a.class\r\nSHA-256-Digest: x=\r\n\r\n";
  Result<JarFile> written = WriteJarToFile(jar, {{"META-INF/MANIFEST.MF", Bytes(translated)}});
  ASSERT_TRUE(written.ok()) << written.error().describe();
  const Jar out = OpenJar(written->bytes);
  ASSERT_EQ(out.entries().size(), 2u);  // the signature file is gone
  Result<std::vector<uint8_t>> cut = out.read(*out.find("META-INF/MANIFEST.MF"));
  ASSERT_TRUE(cut.ok());
  // The replaced manifest is cut the same way: the translated main section stays and the digest
  // section goes.
  EXPECT_EQ(*cut, Bytes("Manifest-Version: 1.0\r\nMIDlet-Name: Игра\r\n\r\n"));
}

// Archives the fuzzer found: what opens must save with an entry replaced and open again.
TEST(JarWriting, FuzzerFindsSaveOrFailCleanly) {
  std::size_t saved = 0;
  for (const auto& file : std::filesystem::directory_iterator(FIXTURES "/crashers")) {
    SCOPED_TRACE(file.path().filename().string());
    Result<Jar> jar = Jar::Open(ReadFileBytes(file.path().string()));
    // Archives that do not open are skipped; only ones that open must go through a save.
    if (!jar) continue;
    ReplacedEntries replaced;
    for (std::size_t i = 0; i < jar->entries().size(); ++i) {
      Result<std::vector<uint8_t>> bytes = jar->read(i);
      // The first readable entry that is not a directory is replaced, and every later entry is
      // still read; the appended 0 makes the content differ so the save really changes something.
      if (bytes && replaced.empty() && !jar->entries()[i].name.ends_with('/')) {
        bytes->push_back(0);
        replaced.emplace(jar->entries()[i].name, std::move(*bytes));
      }
    }
    if (replaced.empty()) continue;
    Result<JarFile> written = WriteJarToFile(*jar, replaced);
    // A failed save is allowed, but a successful one must open again.
    if (!written) continue;
    EXPECT_TRUE(Jar::Open(written->bytes).ok());
    ++saved;
  }
  // At least one fixture must reach a successful save, or the loop would prove nothing.
  EXPECT_GT(saved, 0u);
}

class SignedJar : public testing::Test {
protected:
  void SetUp() override {
    classes = CompileGame(dir);
    const std::string jdk = std::string(JAVA_HOME) + "/bin/";
    // The jar tool writes a manifest with Main-Class a and takes every file in the classes folder.
    Shell(jdk + "jar --create --file " + Quote(dir.file("Signed.jar")) + " --main-class a -C " + Quote(classes) + " .");
    Shell(jdk + "keytool -genkeypair -keystore " + Quote(dir.file("keys.p12")) +
        " -storetype PKCS12 -storepass secret -keypass secret -alias game -dname CN=Game -keyalg RSA -keysize 2048 "
        "-validity 2");
    // jarsigner adds the signature file and an RSA signature block under META-INF and writes a
    // digest for each entry into the manifest.
    Shell(jdk + "jarsigner -keystore " + Quote(dir.file("keys.p12")) + " -storepass secret " +
        Quote(dir.file("Signed.jar")) + " game");
    source = ReadFileBytes(dir.file("Signed.jar"));
  }

  // status, when given, receives the command's exit status.
  std::string RunJar(const std::string& path, int* status = nullptr) {
    return Shell(std::string(JAVA) + " -jar " + Quote(path), status);
  }

  TempDir dir;
  std::string classes;
  std::vector<uint8_t> source;
};

TEST_F(SignedJar, ChangedClassDropsTheSignatureAndRuns) {
  // The signed original runs and prints the unchanged greeting.
  ASSERT_EQ(RunJar(dir.file("Signed.jar")), "Hello, traveller 3\n");
  const std::vector<uint8_t> changed = ChangedClassB(dir);
  // Swapping the class without touching the signature is what the JVM refuses.
  std::filesystem::copy_file(dir.file("Signed.jar"), dir.file("Tampered.jar"));
  // zip updates b.class inside the copy and leaves the signature files, so the digests no longer
  // match.
  Shell("cd " + Quote(dir.file("changed")) + " && zip -q " + Quote(dir.file("Tampered.jar")) + " b.class");
  int status = 0;
  EXPECT_NE(RunJar(dir.file("Tampered.jar"), &status).find("digest error"), std::string::npos);
  EXPECT_NE(status, 0);

  const Jar jar = OpenJar(source);
  Result<JarFile> written = WriteJarToFile(jar, {{"b.class", changed}});
  ASSERT_TRUE(written.ok()) << written.error().describe();
  // The save must report exactly two notices.
  EXPECT_EQ(written->notices.size(), 2u);
  const Jar out = OpenJar(written->bytes);
  std::vector<std::string> expected, names;
  for (const JarEntry& entry : jar.entries()) {
    if (!IsSignatureFile(entry.name)) expected.push_back(entry.name);
  }
  for (const JarEntry& entry : out.entries()) names.push_back(entry.name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(expected.size(), jar.entries().size() - 2);  // the .SF and the .RSA

  Result<std::vector<uint8_t>> manifest = jar.read(*jar.find("META-INF/MANIFEST.MF"));
  Result<std::vector<uint8_t>> cut = out.read(*out.find("META-INF/MANIFEST.MF"));
  ASSERT_TRUE(manifest.ok() && cut.ok());
  // ManifestMainSection gives the part before the per-entry sections; the signed manifest must
  // have had some to cut.
  const std::span<const uint8_t> main = ManifestMainSection(*manifest);
  EXPECT_LT(main.size(), manifest->size());
  EXPECT_EQ(*cut, std::vector<uint8_t>(main.begin(), main.end()));

  WriteFileBytes(dir.file("Out.jar"), written->bytes);
  // With the signature gone, Java runs the jar without checking digests and prints the changed
  // greeting.
  EXPECT_EQ(RunJar(dir.file("Out.jar")), "Zdravstvuj, putnik 3\n");
}

TEST_F(SignedJar, UnchangedSaveKeepsTheSignature) {
  // With nothing replaced, the signature files and the full manifest stay, and the bytes equal the
  // signed source.
  Result<JarFile> written = WriteJarToFile(OpenJar(source), {});
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(written->bytes, source);
  EXPECT_TRUE(written->notices.empty());
}

}  // namespace
