#pragma once

#include <string>
#include <sys/types.h>

#include "base/result.h"

// An Error about a file: `message` is the sentence for the user, the detail "<where>: <reason>"
// names the file (or folder) the system refused and why; `code` is the errno, or 0 when the
// refusal is ours.
Error FileError(std::string message, const std::string& where, const std::string& reason, int code = 0);

// The same with the system's reason for the errno `code`.
Error SystemFileError(std::string message, const std::string& where, int code);

// Why a file of type `mode` (st_mode) is not treated as a regular file, e.g. "Is a directory".
std::string FileTypeReason(mode_t mode);
