#pragma once

#include <string>
#include <string_view>
#include <vector>

// The formats gettext's tools are to check a message's translation against, by their flag names:
// "c-format" and "java-format" (java.text.MessageFormat), in the order gettext lists them. A flag
// is given only where the tools are sure to read the text as that format, placeholders and all,
// since one given wrongly makes `msgfmt --check` refuse a right translation:
// - "c-format": one conversion or more, and every '%' starts "%%" or a conversion of C's printf
//   that gettext accepts: an argument number ("%1$s", then in every conversion, numbered 1 up
//   without a gap, each number of one conversion), the flags "-+#0", a width and a precision in
//   digits, a length modifier, and one of "diouxXeEfFgGaAcs". Java's own ("%b", "%n", "%tY") and
//   a space flag ("100% sure") are no C format.
// - "java-format": "{0}"-style placeholders, no apostrophe (MessageFormat quotes with it) and no
//   other brace.
std::vector<std::string> GettextFormats(std::string_view text);
