/*
 * Moves numbers between memory and save-file bytes, least significant byte first whatever the
 * machine's own order. Writes append through the single-byte writer; patch_u32 alone goes back
 * over bytes already there. Typed reads go through take, which copies the whole value or fails,
 * and after one failure the later ones fail too.
 */
#include "persistence/byte_buffer.h"

#include <cassert>
#include <cstring>

namespace zk {

void ByteWriter::u16(uint16_t v) {
    u8(uint8_t(v & 0xFFu));
    u8(uint8_t(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        u8(uint8_t((v >> (8 * i)) & 0xFFu));
}

void ByteWriter::f64(double v) {
    uint64_t bits;
    // Copies the bit pattern, so the exact double comes back on reading.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        u8(uint8_t((bits >> (8 * i)) & 0xFFu));
}

void ByteWriter::patch_u32(size_t at, uint32_t v) {
    assert(at + 4 <= bytes_.size());
    for (int i = 0; i < 4; ++i)
        bytes_[at + size_t(i)] = uint8_t((v >> (8 * i)) & 0xFFu);
}

bool ByteReader::take(void* out, size_t n) {
    if (exhausted_ || remaining() < n) {
        exhausted_ = true;
        // Moving to the end makes remaining() 0, so a later sub() gives an empty reader.
        pos_ = data_.size();
        return false;
    }
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::u8(uint8_t& out) {
    return take(&out, 1);
}

bool ByteReader::s8(int8_t& out) {
    uint8_t b;
    if (!u8(b)) return false;
    out = int8_t(b);
    return true;
}

bool ByteReader::u16(uint16_t& out) {
    uint8_t b[2];
    if (!take(b, 2)) return false;
    out = uint16_t(b[0] | (b[1] << 8));
    return true;
}

bool ByteReader::s16(int16_t& out) {
    uint16_t v;
    if (!u16(v)) return false;
    out = int16_t(v);
    return true;
}

bool ByteReader::u32(uint32_t& out) {
    uint8_t b[4];
    if (!take(b, 4)) return false;
    out = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return true;
}

bool ByteReader::s32(int32_t& out) {
    uint32_t v;
    if (!u32(v)) return false;
    out = int32_t(v);
    return true;
}

bool ByteReader::f64(double& out) {
    uint8_t b[8];
    if (!take(b, 8)) return false;
    uint64_t bits = 0;
    // Starts at b[7], the highest byte, so b[0] ends up lowest.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

bool ByteReader::skip(size_t n) {
    if (exhausted_ || remaining() < n) {
        exhausted_ = true;
        pos_ = data_.size();
        return false;
    }
    pos_ += n;
    return true;
}

ByteReader ByteReader::sub(size_t n) {
    // Asking for 10 bytes with 4 left gives a 4-byte reader and does not mark this one exhausted.
    const size_t len = n < remaining() ? n : remaining();
    ByteReader r(data_.subspan(pos_, len));
    pos_ += len;
    return r;
}

}  // namespace zk
