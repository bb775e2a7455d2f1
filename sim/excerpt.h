// How the previewer repeats text it was given in a message: printable, and short even when the
// text is a megabyte of binary.
#pragma once

#include <string>
#include <string_view>

namespace sim {

// At most the first 72 bytes, each unprintable one written \xNN; a longer text ends in "..."
// and says how long it was: xxxxxxxx... (1048576 bytes)
std::string excerpt(std::string_view text);
// The excerpt in double quotes: "abc", "a\x00b", "xxxxxxxx..." (1048576 bytes)
std::string quotedExcerpt(std::string_view text);
// A path as a message names it: whole up to 255 bytes, each unprintable byte written \xNN (a
// newline in a name cannot split the message); a longer one keeps its first and last 100 bytes,
// the folder it starts from and the file it names: /aaaa...aaaa/profile.csv (100000 bytes)
std::string pathExcerpt(std::string_view path);

} // namespace sim
