// Writes and reads a PO catalog of N synthetic literals, shaped like a game's or the JDK's (short
// and long texts, Latin and Cyrillic and CJK, comments and references), and prints both times.
// The catalog stays at PATH so that `msgfmt --check PATH` can be timed beside it.
// Usage: catalog-bench N PATH
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/po_reader.h"
#include "catalog/po_writer.h"

namespace {
std::string Text(std::size_t i) {
  static const char* const kPieces[] = {"Press any key", "Уровень", " to continue", "得分", "\n", "\"quoted\"",
                                        "Game over", "\\path\\to", "\tcolumn", "Ελληνικά"};
  std::string text;
  for (std::size_t k = 0; k <= i % 7; ++k) text += kPieces[(i * 7 + k * 3) % std::size(kPieces)];
  if (i % 50 == 0) text += std::string(200, 'x');
  return text;
}

// Keeps the line breaks where the source has them, as msgfmt --check wants.
std::string Translation(std::string source) {
  for (char& c : source)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return source;
}

std::vector<CatalogMessage> Messages(std::size_t count) {
  std::vector<CatalogMessage> messages(count);
  for (std::size_t i = 0; i < count; ++i) {
    CatalogMessage& message = messages[i];
    const std::string path = "com/game/C" + std::to_string(i / 40) + ".class";
    message.context = path + ":" + std::to_string(i % 40);
    message.source = Text(i);
    if (i % 3 != 0) message.translation = Translation(message.source);
    message.extractedComments = {"kind: text", "used by C" + std::to_string(i / 40) + ".run → Graphics.drawString"};
    message.references = {path + ":run"};
  }
  return messages;
}

// Wall time, and the processor time of the process: on a busy machine the second is the steadier.
struct Stopwatch {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t processor = std::clock();

  std::string elapsed() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f s (cpu %.3f s)",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
                  static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC);
    return text;
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: catalog-bench N PATH\n");
    return 2;
  }
  const std::vector<CatalogMessage> messages = Messages(std::strtoull(argv[1], nullptr, 10));
  CatalogHeader header;
  header.projectIdVersion = "catalog-bench";

  const Stopwatch writing;
  const Result<std::string> bytes = WritePoCatalog(messages, header);
  const std::string writeTime = writing.elapsed();
  if (!bytes) {
    std::fprintf(stderr, "catalog-bench: %s\n", bytes.error().describe().c_str());
    return 1;
  }
  std::ofstream(argv[2], std::ios::binary) << *bytes;

  const Stopwatch reading;
  const Result<PoCatalog> read = ReadPoCatalog(*bytes, argv[2]);
  const std::string readTime = reading.elapsed();
  if (!read || read->messages != messages) {
    std::fprintf(stderr, "catalog-bench: %s\n", read ? "read back differently" : read.error().describe().c_str());
    return 1;
  }
  std::printf("messages %zu bytes %zu write %s read %s\n", messages.size(), bytes->size(), writeTime.c_str(),
              readTime.c_str());
  return 0;
}
