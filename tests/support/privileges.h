#pragma once

#include <unistd.h>

// Tests of files owned by someone else can only make such files as root.
inline bool RunningAsRoot() { return ::geteuid() == 0; }
