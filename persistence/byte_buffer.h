#pragma once
// Little-endian byte writing and bounded reading for the save files. The
// reader never reads past its end: a read that does not fit fails, leaves its
// target untouched and marks the reader exhausted, so a cut file simply stops.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zk {

class ByteWriter {
  public:
    // The work area starts at 1024 bytes and grows as needed.
    ByteWriter() { bytes_.reserve(1024); }

    void u8(uint8_t v) { bytes_.push_back(v); }
    void s8(int8_t v) { u8(uint8_t(v)); }
    void u16(uint16_t v);
    void s16(int16_t v) { u16(uint16_t(v)); }
    void u32(uint32_t v);
    void s32(int32_t v) { u32(uint32_t(v)); }
    void f64(double v);
    // Overwrites 4 bytes already written (a chunk's size, once known).
    void patch_u32(size_t at, uint32_t v);

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    bool u8(uint8_t& out);
    bool s8(int8_t& out);
    bool u16(uint16_t& out);
    bool s16(int16_t& out);
    bool u32(uint32_t& out);
    bool s32(int32_t& out);
    bool f64(double& out);
    // Skips n bytes, or to the end if fewer are left (then fails).
    bool skip(size_t n);

    size_t pos() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool exhausted() const { return exhausted_; }
    // The next n bytes (fewer if the data ends first) as a reader of their
    // own; this reader moves past them.
    ByteReader sub(size_t n);

  private:
    bool take(void* out, size_t n);
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool exhausted_ = false;
};

}  // namespace zk
