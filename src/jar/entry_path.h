#pragma once

#include <string_view>

// Whether an entry name may be mapped to a file under a folder (`com/x/B.class` to
// `Game.rus/com/x/B.rus`): relative, '/'-separated, with no empty, `.` or `..` component, no
// backslash, no drive letter and no NUL. Entry names come from the archive and are never trusted.
bool IsSafeEntryPath(std::string_view name);
