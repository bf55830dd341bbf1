#pragma once
// The chunked binary format of profile0.dat and config0.dat, from and to
// memory. A file is the magic number 4416, then chunks of {u16 tag, u32 size,
// payload}, closed by the end chunk "XX". All numbers little-endian.
//
// Loading never trusts the data: every chunk is read through a reader bounded
// to its declared payload, values are kept only once read whole, and values a
// reader cannot use are reported and leave the global as it was.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "persistence/byte_buffer.h"
#include "state/globals.h"

namespace zk {

constexpr uint16_t kSaveMagic = 4416;    // on disk 40 11
constexpr size_t kSaveMinimumSize = 10;  // anything shorter is not a save file

// Two letters packed as c1 * 256 + c2, so on disk c2 comes first.
constexpr uint16_t chunk_tag(char c1, char c2) {
    return uint16_t(unsigned(uint8_t(c1)) * 256u + unsigned(uint8_t(c2)));
}
constexpr uint16_t kChunkStage = chunk_tag('S', 'T');       // clear results
constexpr uint16_t kChunkSave = chunk_tag('S', 'V');        // the three story slots
constexpr uint16_t kChunkStatus = chunk_tag('S', 'S');      // flags and counters
constexpr uint16_t kChunkLocalScore = chunk_tag('L', 'S');  // Challenge best scores
constexpr uint16_t kChunkOption = chunk_tag('O', 'T');      // settings
constexpr uint16_t kChunkOptionOld = chunk_tag('O', 'P');   // oldest settings, read only
constexpr uint16_t kChunkEnd = chunk_tag('X', 'X');

// Versions written. Readers accept older ones (and newer ones, whose extra
// payload is skipped).
constexpr int16_t kVersionStage = 1;
constexpr int16_t kVersionSave = 1;
constexpr int16_t kVersionStatus = 4;
constexpr int16_t kVersionLocalScore = 1;
constexpr int16_t kVersionOption = 2;

constexpr int kLocalScoreMax = 10;
constexpr int kPlayTimeMax = 3599999;  // tenths of a second: 99:59:59.9

struct LoadReport {
    bool accepted = false;              // long enough and the right magic number
    bool reached_end = false;           // the end chunk was found
    int chunks_read = 0;                // chunks handed to a reader (known tags)
    int chunks_skipped = 0;             // unknown tags
    int chunks_damaged = 0;             // cut, or shorter than their contents
    std::vector<std::string> problems;  // one line per thing not loaded as written
};

// --- writing
using ChunkWriter = void (*)(ByteWriter&, const Globals&);
// Writes a chunk header, runs the writer and fills the size in afterwards;
// with no writer, a header of size 0 (the end chunk).
void system_save_chunk(ByteWriter& out, uint16_t tag, ChunkWriter writer, const Globals& g);
// Only entries whose value is above 0 are written, in key order. The value is
// one signed byte, so larger values are kept as 127.
void buffer_write_flag_map(ByteWriter& out, const std::map<int, int>& map);
void system_save_chunk_stage(ByteWriter& out, const Globals& g);
void system_save_chunk_save(ByteWriter& out, const Globals& g);
void system_save_chunk_status(ByteWriter& out, const Globals& g);
void system_save_chunk_local_score(ByteWriter& out, const Globals& g);
void system_save_chunk_option(ByteWriter& out, const Globals& g);

// Whole files: magic, ST, SV, SS, LS, XX and magic, OT, XX.
std::vector<uint8_t> system_save_profile_bytes(const Globals& g);
std::vector<uint8_t> system_save_config_bytes(const Globals& g);

// --- reading
// Empties map once the count is read, then sets each entry read whole.
// Fails (map untouched) on a negative count or a cut before the count.
bool buffer_read_flag_map(ByteReader& in, std::map<int, int>& map, LoadReport& report);
void system_load_chunk_stage(ByteReader& in, Globals& g, LoadReport& report);
void system_load_chunk_save(ByteReader& in, Globals& g, LoadReport& report);
void system_load_chunk_status(ByteReader& in, Globals& g, LoadReport& report);
void system_load_chunk_local_score(ByteReader& in, Globals& g, LoadReport& report);
void system_load_chunk_option(ByteReader& in, Globals& g, LoadReport& report);
void system_load_chunk_option_old(ByteReader& in, Globals& g, LoadReport& report);

// Loads whatever the bytes hold into the globals; either file's bytes.
LoadReport system_load_bytes(Globals& g, std::span<const uint8_t> data);

}  // namespace zk
