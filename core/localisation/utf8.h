#pragma once
// Strict UTF-8 decoding for the language tables. Tables are written by
// translators in a text editor, so a bad byte must be found and reported with
// its place; the renderer's decoder (engine/render/utf8.h) instead draws it as
// U+FFFD and goes on.
#include <string>
#include <string_view>

namespace zk {

// Decodes `text` into `out`. Returns false at the first ill-formed sequence
// (overlong forms, surrogates and values past U+10FFFF included); `out` then
// holds the code points before it and `bad_offset`, if given, its byte offset.
bool utf8_decode_strict(std::string_view text, std::u32string& out, size_t* bad_offset = nullptr);

}  // namespace zk
