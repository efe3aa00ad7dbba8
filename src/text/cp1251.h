#pragma once

#include <string>
#include <string_view>

// Windows-1251, the code page of the tool's users. Every one of the 256 bytes has its own
// UTF-16 unit (the unassigned 0x98 maps to U+0098), so bytes survive a round trip exactly.

char16_t Cp1251ToUnit(unsigned char byte);
std::u16string Cp1251ToUtf16(std::string_view text);

// Units that Windows-1251 lacks become '?'; `lossy`, when given, tells whether any did.
std::string Utf16ToCp1251(std::u16string_view units, bool* lossy = nullptr);
