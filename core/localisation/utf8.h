#pragma once
// UTF-8 to code points, for the language tables and the font measurements.
// Tables are written by translators in a text editor, so a bad byte must be
// found and reported, never walked past into garbage.
#include <string>
#include <string_view>

namespace zk {

// Decodes `text` into `out`. Returns false at the first ill-formed sequence
// (overlong forms, surrogates and values past U+10FFFF included); `out` then
// holds the code points before it and `bad_offset`, if given, its byte offset.
bool utf8_decode(std::string_view text, std::u32string& out, size_t* bad_offset = nullptr);

// Appends the UTF-8 form of `cp` (which must be a valid scalar value).
void utf8_append(std::string& out, char32_t cp);

}  // namespace zk
