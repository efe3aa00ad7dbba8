/*
 * Checks the helpers that tell signature files and manifests apart by name and that cut a manifest
 * to its main section. Signature files are .SF, .RSA, .DSA or .EC files directly inside META-INF,
 * in any case; the manifest name matches in any case but must match whole. Main sections are
 * checked with each kind of line ending, end at the first blank line, and run to the end of the
 * text when there is none.
 */
#include <gtest/gtest.h>

#include <string>

#include "jar/signature.h"

namespace {

TEST(Signature, KnowsTheSignatureFilesInAnyCase) {
  for (const char* name : {"META-INF/CERT.SF", "META-INF/CERT.RSA", "META-INF/GAME.DSA", "META-INF/KEY.EC",
                           "meta-inf/cert.sf", "Meta-Inf/x.Rsa"}) {
    EXPECT_TRUE(IsSignatureFile(name)) << name;
  }
  // A subfolder, the root, a nested META-INF, a longer extension and the folder itself are all
  // refused.
  for (const char* name : {"META-INF/MANIFEST.MF", "META-INF/sub/CERT.SF", "CERT.SF", "res/META-INF/CERT.RSA",
                           "META-INF/CERT.SFX", "META-INF/", "a.class"}) {
    EXPECT_FALSE(IsSignatureFile(name)) << name;
  }
  EXPECT_TRUE(IsManifest("META-INF/MANIFEST.MF"));
  EXPECT_TRUE(IsManifest("meta-inf/manifest.mf"));
  EXPECT_FALSE(IsManifest("META-INF/MANIFEST.MF.bak"));
}

struct ManifestCase {
  std::string label;
  std::string manifest;
  std::string main;
};

void PrintTo(const ManifestCase& c, std::ostream* os) { *os << c.label; }

class MainSection : public testing::TestWithParam<ManifestCase> {};

TEST_P(MainSection, KeepsTheMainSectionByteForByte) {
  const std::string& text = GetParam().manifest;
  const std::span<const uint8_t> main =
      ManifestMainSection({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  EXPECT_EQ(std::string(main.begin(), main.end()), GetParam().main);
}

// Continuation lines, which start with a space, do not end the section; in Mixed the blank line is
// the \r\n that follows a line ended by a lone \n.
INSTANTIATE_TEST_SUITE_P(
    Manifests, MainSection,
    testing::Values(
        ManifestCase{"CrLf", "Manifest-Version: 1.0\r\nCreated-By: 17\r\n\r\nName: a.class\r\nSHA-256-Digest: x=\r\n\r\n",
                     "Manifest-Version: 1.0\r\nCreated-By: 17\r\n\r\n"},
        ManifestCase{"Lf", "Manifest-Version: 1.0\n\nName: a.class\nSHA-256-Digest: x=\n\n", "Manifest-Version: 1.0\n\n"},
        ManifestCase{"Cr", "Manifest-Version: 1.0\r\rName: a\r", "Manifest-Version: 1.0\r\r"},
        ManifestCase{"Mixed", "Manifest-Version: 1.0\r\nMain-Class: a\n\r\nName: a\n", "Manifest-Version: 1.0\r\nMain-Class: a\n\r\n"},
        ManifestCase{"Continuation", "Main-Class: a\r\nClass-Path: x.jar\r\n  y.jar\r\n\r\nName: b\r\n",
                     "Main-Class: a\r\nClass-Path: x.jar\r\n  y.jar\r\n\r\n"},
        ManifestCase{"OnlyMain", "Manifest-Version: 1.0\r\nMain-Class: a\r\n", "Manifest-Version: 1.0\r\nMain-Class: a\r\n"},
        ManifestCase{"NoFinalLineEnd", "Manifest-Version: 1.0", "Manifest-Version: 1.0"},
        ManifestCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<ManifestCase>& info) { return info.param.label; });

}  // namespace
