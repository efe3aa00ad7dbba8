#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

// The bytes of the regular file at `path`, read whole. Anything else is refused at once, without
// waiting: a named pipe, a device, a folder (code EISDIR). A missing file has the code ENOENT, so a
// caller can tell it from one that cannot be read; a file too large for the memory there is has
// ENOMEM. The message is "Unable to read <path>".
Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
