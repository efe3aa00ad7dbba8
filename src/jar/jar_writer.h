#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/save_output.h"
#include "jar/jar.h"

// Entry name -> the entry's new uncompressed bytes.
using ReplacedEntries = std::map<std::string, std::vector<uint8_t>>;

// What writing a translated jar made.
struct WrittenJar {
  uint64_t size = 0;
  std::vector<std::string> notices;  // what the user must be told, such as a signature removed
};

// Writes to `out`, which is empty, the source jar with `replaced` entries given new bytes. Every
// entry keeps its place, name, UTF-8 name flag, DOS time, comment, attributes and extra fields; an
// entry that is not replaced keeps its compressed bytes exactly, a replaced one is deflated anew.
// A data descriptor is folded into the local header (libzip writes none), the one change to the
// headers of an entry that is not replaced. A replacement equal
// to the entry's bytes changes nothing. When a signed jar changes, its signature files and the
// manifest's per-entry digests go, since the JVM would refuse the jar otherwise; the notices say
// so. The written jar is never held whole in memory: it is checked to open as a jar again by
// reading back only the parts needed. `added` entries, which the source must not have, come after
// its own, deflated.
Result<WrittenJar> WriteJar(const Jar& source, const ReplacedEntries& replaced, SaveOutput& out,
                            const ReplacedEntries& added = {});
