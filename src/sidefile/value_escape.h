#pragma once

#include <string>
#include <string_view>

// A translation as stored in the side file: carriage returns as "~", line feeds as the byte 185,
// and one space at each end as "_", so that a value keeps to one line and keeps its end blanks.
// A "~", 185 or end "_" typed by the user is stored as it is and so reads back converted; existing
// side files rely on that.
std::string EscapeValue(std::string_view translation);
std::string UnescapeValue(std::string_view stored);
