#pragma once

#include <string>

// The command-line program under test, as its build made it.
inline const std::string cli = VERDALUNE_CLI;
