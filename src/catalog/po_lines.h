#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// What a catalog's own lines tell where the library's answers say too little. A light reading of
// the PO syntax, line by line: strings never span lines in what gettext's tools write.

// The line of each message's msgid, in the order the library lists the messages: obsolete ones
// ("#~") included, previous texts ("#|") and comments not.
std::vector<std::size_t> MsgidLines(std::string_view bytes);

// The first line whose string holds an escape for a zero byte ("\0", "\x00", "\400"), at which
// the library cuts the string short without a word; 0 when there is none. Comment, obsolete and
// previous-text lines are not looked at, as their strings are not read.
std::size_t LineOfZeroEscape(std::string_view bytes);
