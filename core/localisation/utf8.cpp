/*
 * Turns UTF-8 into code points one sequence at a time: the lead byte gives the length and the
 * first bits, each following byte adds six more, and the value is range-checked before it is
 * stored.
 */
#include "core/localisation/utf8.h"

namespace zk {

bool utf8_decode_strict(std::string_view text, std::u32string& out, size_t* bad_offset) {
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte (0x80 to 0xBF) or a lead byte from 0xF8 up.
            if (bad_offset) *bad_offset = i;
            return false;
        }
        if (text.size() - i <= size_t(extra)) {  // cut off before its last byte
            if (bad_offset) *bad_offset = i;
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                if (bad_offset) *bad_offset = i;
                return false;
            }
            // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        // min catches overlong forms: C0 80 decodes to 0, below its 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            if (bad_offset) *bad_offset = i;
            return false;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return true;
}

}  // namespace zk
