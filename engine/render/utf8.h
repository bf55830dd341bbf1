#pragma once
// UTF-8 decoding for text drawing. Malformed input (stray continuation bytes,
// overlong forms, surrogates, code points past U+10FFFF, cut-off sequences)
// decodes to U+FFFD, one per maximal bad subsequence, and never reads past
// the end.
#include <cstddef>
#include <string>
#include <string_view>

namespace zk {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The code point starting at s[i]; i moves past it. Requires i < s.size().
char32_t utf8_next(std::string_view s, size_t& i);
std::u32string utf8_decode(std::string_view s);
// Appends the UTF-8 form of cp (U+FFFD for a surrogate or a value past U+10FFFF).
void utf8_append(std::string& out, char32_t cp);

}  // namespace zk
