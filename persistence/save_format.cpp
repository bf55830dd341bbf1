/*
 * Turns progress, scores and options into the bytes of two save files, a profile and a
 * configuration, and reads either back into Globals. A file is a magic number followed by chunks,
 * each a tag, a 32-bit size and a payload, with an empty end chunk last. Writers clamp numbers
 * bound for 8 or 16 bits. One loader serves both files: it picks the reader by tag, hands it that
 * payload alone and gathers problems in a LoadReport. Outside the score table, fields are stored
 * as they are read, so a cut chunk still gives what came before the cut.
 */
#include "persistence/save_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zk {

namespace {

// [SECTION] value ranges

template <typename T>
T clamp_to(int v) {
    // For int8_t, 200 becomes 127, where a plain cast would wrap it to -56. T must be no wider
    // than int, since the limits are compared as int.
    return T(std::clamp<int>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// High byte first, so tag 0x4142 reads "AB" in a message although the file holds its bytes the
// other way round. A damaged file can hold any tag, hence the '?' for unprintable bytes.
std::string tag_name(uint16_t tag) {
    auto printable = [](unsigned c) { return c >= 32 && c < 127 ? char(c) : '?'; };
    return {printable(tag >> 8), printable(tag & 0xFFu)};
}

// Boolean bytes: anything but 0 counts as set, as the game only ever writes 1.
int as_flag(int8_t v) {
    return v != 0 ? 1 : 0;
}

// Keeps a setting only when it is one the game can show; otherwise the
// global keeps its value and the line is reported.
void load_choice(int8_t v, int lo, int hi, int& target, const char* what, LoadReport& report) {
    if (v < lo || v > hi) {
        report.problems.push_back(std::string(what) + " " + std::to_string(v) +
                                  " out of range, kept " + std::to_string(target));
        return;
    }
    target = v;
}

// Unlike load_choice, a bad value here does not keep the old global: it becomes 0.
int non_negative(int v, const char* what, LoadReport& report) {
    if (v >= 0) return v;
    report.problems.push_back(std::string(what) + " " + std::to_string(v) + " read as 0");
    return 0;
}

}  // namespace

// [SECTION] writing

void system_save_chunk(ByteWriter& out, uint16_t tag, ChunkWriter writer, const Globals& g) {
    out.u16(tag);
    // The length is known only after the writer has run, so a 0 holds its place and is patched
    // later. For the first chunk after the 2-byte magic, the size sits at offset 4 and the payload
    // starts at 8.
    const size_t size_at = out.size();
    out.u32(0);
    // Without a writer the size stays 0; the end chunk is made this way.
    if (!writer) return;
    const size_t start = out.size();
    writer(out, g);
    out.patch_u32(size_at, uint32_t(out.size() - start));
}

void buffer_write_flag_map(ByteWriter& out, const std::map<int, int>& map) {
    // The count is a signed 16-bit number; no map of the game comes near it,
    // but a map that did would be cut at 32767 entries rather than wrap.
    int16_t count = 0;
    // The count goes before the entries, so the map is walked twice and both walks must leave out
    // the same ones, those at 0 or below. A map of 3:1, 5:0, 9:200 gives count 2, then 3 with 1
    // and 9 with 127.
    for (const auto& [key, value] : map) {
        if (value > 0 && count < std::numeric_limits<int16_t>::max()) ++count;
    }
    out.s16(count);
    int16_t written = 0;
    for (const auto& [key, value] : map) {
        if (value <= 0) continue;
        // Stops where the count stopped; further entries would be read as the fields that follow
        // the map.
        if (written == count) break;
        out.s32(key);
        out.s8(clamp_to<int8_t>(value));
        ++written;
    }
}

void system_save_chunk_stage(ByteWriter& out, const Globals& g) {
    out.s16(kVersionStage);
    buffer_write_flag_map(out, g.stage_map);
}

void system_save_chunk_save(ByteWriter& out, const Globals& g) {
    out.s16(kVersionSave);
    // Each slot takes 13 bytes with no size or tag of its own. The loader must read the same
    // fields in the same order, or every later slot shifts.
    for (int s = 0; s < Globals::kSlots; ++s) {
        out.s32(g.save_stage[size_t(s)]);
        out.s8(clamp_to<int8_t>(g.save_mode[size_t(s)]));
        out.s32(g.save_status_time[size_t(s)]);
        out.s32(g.save_status_dead[size_t(s)]);
    }
}

void system_save_chunk_status(ByteWriter& out, const Globals& g) {
    out.s16(kVersionStatus);
    out.s8(clamp_to<int8_t>(g.need_tutorial));
    buffer_write_flag_map(out, g.fountain_flag_map);
    buffer_write_flag_map(out, g.sign_flag_map);
    out.s32(g.switch_count);
    // Sixteen bits for an all-time count: past 32767 it stays at 32767
    // instead of turning negative.
    out.s16(clamp_to<int16_t>(g.heal_count));
    // Read back only from version 4 on, so it has to stay behind the fields that lower versions
    // share.
    out.s8(clamp_to<int8_t>(g.is_find_secret));
}

void system_save_chunk_local_score(ByteWriter& out, const Globals& g) {
    out.s16(kVersionLocalScore);
    // The smallest of the three, so the loop stays inside both vectors: with local_scores 5, 4
    // points and 5 dates, four entries are written. A negative local_scores gives an empty table.
    const int n = std::clamp(
        std::min({g.local_scores, int(g.local_score_point.size()), int(g.local_score_date.size())}),
        0, kLocalScoreMax);
    out.s16(int16_t(n));
    for (int i = 0; i < n; ++i) {
        out.f64(g.local_score_date[size_t(i)]);
        out.s32(g.local_score_point[size_t(i)]);
    }
}

void system_save_chunk_option(ByteWriter& out, const Globals& g) {
    out.s16(kVersionOption);
    out.s8(clamp_to<int8_t>(g.is_music_on));
    out.s8(clamp_to<int8_t>(g.language));
    out.s8(clamp_to<int8_t>(g.screen_mode));
    out.s8(clamp_to<int8_t>(g.screen_orientation));
}

// The loader goes by tag, so the order of the chunks is free except for the end chunk, where
// loading stops.
std::vector<uint8_t> system_save_profile_bytes(const Globals& g) {
    ByteWriter out;
    out.u16(kSaveMagic);
    system_save_chunk(out, kChunkStage, system_save_chunk_stage, g);
    system_save_chunk(out, kChunkSave, system_save_chunk_save, g);
    system_save_chunk(out, kChunkStatus, system_save_chunk_status, g);
    system_save_chunk(out, kChunkLocalScore, system_save_chunk_local_score, g);
    system_save_chunk(out, kChunkEnd, nullptr, g);
    return out.take();
}

// Comes to 20 bytes: 2 of magic, 12 for the option chunk with its tag and size, and 6 for the end
// chunk.
std::vector<uint8_t> system_save_config_bytes(const Globals& g) {
    ByteWriter out;
    out.u16(kSaveMagic);
    system_save_chunk(out, kChunkOption, system_save_chunk_option, g);
    system_save_chunk(out, kChunkEnd, nullptr, g);
    return out.take();
}

// [SECTION] reading

bool buffer_read_flag_map(ByteReader& in, std::map<int, int>& map, LoadReport& report) {
    int16_t count;
    if (!in.s16(count)) return false;
    if (count < 0) {
        report.problems.push_back("flag map with count " + std::to_string(count) + " ignored");
        return false;
    }
    // Cleared only once the count is known to be good: a missing or negative count leaves the old
    // map, while a map cut midway keeps just the entries read before the cut.
    map.clear();
    for (int i = 0; i < count; ++i) {
        int32_t key;
        int8_t value;
        if (!in.s32(key) || !in.s8(value)) {
            report.problems.push_back("flag map cut after " + std::to_string(i) + " of " +
                                      std::to_string(count) + " entries");
            return false;
        }
        map[key] = value;
    }
    return true;
}

void system_load_chunk_stage(ByteReader& in, Globals& g, LoadReport& report) {
    int16_t version;
    // Read to step past it; the stage map is read the same way for any version.
    if (!in.s16(version)) return;
    buffer_read_flag_map(in, g.stage_map, report);
}

void system_load_chunk_save(ByteReader& in, Globals& g, LoadReport& report) {
    int16_t version;
    if (!in.s16(version)) return;
    for (int s = 0; s < Globals::kSlots; ++s) {
        const size_t i = size_t(s);
        int32_t stage;
        // Returning here keeps the slots already read. A cut inside a slot leaves its earlier
        // fields new and its later ones as they were.
        if (!in.s32(stage)) return;
        g.save_stage[i] = stage;

        int8_t mode;
        if (!in.s8(mode)) return;
        load_choice(mode, 0, 1, g.save_mode[i], "slot mode", report);

        int32_t time;
        if (!in.s32(time)) return;
        if (time < 0 || time > kPlayTimeMax) {
            report.problems.push_back("slot play time " + std::to_string(time) + " clamped");
        }
        g.save_status_time[i] = std::clamp<int32_t>(time, 0, kPlayTimeMax);

        int32_t dead;
        if (!in.s32(dead)) return;
        g.save_status_dead[i] = non_negative(dead, "slot deaths", report);
    }
}

void system_load_chunk_status(ByteReader& in, Globals& g, LoadReport& report) {
    int16_t version;
    if (!in.s16(version)) return;
    int8_t tutorial;
    if (!in.s8(tutorial)) return;
    g.need_tutorial = as_flag(tutorial);

    // Version 1 profiles carry the two maps but their contents are not used:
    // they are read past and both maps stay as they were.
    const bool keep_maps = version >= 2;
    std::map<int, int> discard;
    // After a failed map the position is unreliable, so the counts behind it are left alone rather
    // than filled from the wrong bytes.
    if (!buffer_read_flag_map(in, keep_maps ? g.fountain_flag_map : discard, report)) return;
    if (!buffer_read_flag_map(in, keep_maps ? g.sign_flag_map : discard, report)) return;

    int32_t switches;
    if (!in.s32(switches)) return;
    g.switch_count = non_negative(switches, "switch count", report);
    int16_t heals;
    if (!in.s16(heals)) return;
    g.heal_count = non_negative(heals, "heal count", report);

    // A lower version ends at the heal count. Reading on would exhaust the payload and have a
    // sound chunk reported as damaged.
    if (version >= 4) {
        int8_t secret;
        if (!in.s8(secret)) return;
        g.is_find_secret = as_flag(secret);
    }
}

void system_load_chunk_local_score(ByteReader& in, Globals& g, LoadReport& report) {
    int16_t version, count;
    if (!in.s16(version) || !in.s16(count)) return;
    if (count < 0) {
        report.problems.push_back("local score count " + std::to_string(count) + " ignored");
        return;
    }
    if (count > kLocalScoreMax) {
        report.problems.push_back("local score count " + std::to_string(count) +
                                  ", kept the best " + std::to_string(kLocalScoreMax));
    }
    // Entries beyond the limit stay unread in the payload, which does not disturb the next chunk
    // because the outer reader has already passed them.
    const int wanted = std::min<int>(count, kLocalScoreMax);
    // The count always matches the entries actually read, so a cut table
    // never promises entries it does not hold.
    std::vector<int> points;
    std::vector<double> dates;
    for (int i = 0; i < wanted; ++i) {
        double date;
        int32_t p;
        // Date and points count as one entry: if the points are cut off, the date read with them
        // is dropped too.
        if (!in.f64(date) || !in.s32(p)) {
            report.problems.push_back("local scores cut after " + std::to_string(i) + " entries");
            break;
        }
        // Catches infinities as well as NaN. The entry stays, so its points are not lost.
        if (!std::isfinite(date)) {
            report.problems.push_back("local score date is not a number, read as 0");
            date = 0;
        }
        dates.push_back(date);
        points.push_back(p);
    }
    // The three are replaced together after the loop, so they agree in length. A count of 0
    // empties the table, while a bad count returned earlier and left it alone.
    g.local_scores = int(points.size());
    g.local_score_point = std::move(points);
    g.local_score_date = std::move(dates);
}

void system_load_chunk_option(ByteReader& in, Globals& g, LoadReport& report) {
    int16_t version;
    if (!in.s16(version)) return;
    int8_t music, language, screen;
    if (!in.s8(music)) return;
    g.is_music_on = as_flag(music);
    if (!in.s8(language)) return;
    load_choice(language, -1, 2, g.language, "language", report);
    if (!in.s8(screen)) return;
    // Any value from 0 to 127 is accepted, so only a negative byte is refused here.
    load_choice(screen, 0, std::numeric_limits<int8_t>::max(), g.screen_mode, "screen mode",
                report);
    // As with the secret flag, the byte is asked for only where the version promises it; otherwise
    // the orientation keeps its value.
    if (version >= 2) {
        int8_t rotation;
        if (!in.s8(rotation)) return;
        load_choice(rotation, 0, 2, g.screen_orientation, "screen orientation", report);
    }
}

// This layout has no version number: its first byte is already the music flag.
void system_load_chunk_option_old(ByteReader& in, Globals& g, LoadReport& report) {
    int8_t music, language, secret;
    if (!in.s8(music)) return;
    g.is_music_on = as_flag(music);
    if (!in.s8(language)) return;
    load_choice(language, -1, 2, g.language, "language", report);
    if (!in.s8(secret)) return;
    // This chunk lives on in configuration files that have not been rewritten
    // since the oldest builds, and the configuration loads after the profile:
    // letting its 0 clear the flag would lose a secret found since then.
    if (as_flag(secret)) g.is_find_secret = 1;
}

LoadReport system_load_bytes(Globals& g, std::span<const uint8_t> data) {
    LoadReport report;
    ByteReader in(data);
    uint16_t magic = 0;
    // The length is tested first, so data that is too short gets its own message. A refusal
    // returns before anything in g is touched.
    if (data.size() < kSaveMinimumSize || !in.u16(magic) || magic != kSaveMagic) {
        report.problems.push_back(data.size() < kSaveMinimumSize
                                      ? "too short for a save file (" +
                                            std::to_string(data.size()) + " bytes)"
                                      : "not a save file (magic " + std::to_string(magic) + ")");
        return report;
    }
    report.accepted = true;

    for (;;) {
        uint16_t tag;
        if (!in.u16(tag)) break;
        // The end chunk's size is not read, and bytes behind it are ignored.
        if (tag == kChunkEnd) {
            report.reached_end = true;
            return report;
        }
        uint32_t size;
        if (!in.u32(size)) break;
        // Reported, but still loaded as far as it goes: a size of 50 with 20 bytes left gives a
        // 20-byte payload. That uses up the data, so the next tag read fails and ends the loop.
        if (size > in.remaining()) {
            ++report.chunks_damaged;
            report.problems.push_back("chunk " + tag_name(tag) +
                                      " cut: " + std::to_string(in.remaining()) + " of " +
                                      std::to_string(size) + " bytes");
        }
        // Each reader sees its own payload only: a chunk shorter than its
        // reader expects ends that reader, never feeds it the next chunk.
        ByteReader payload = in.sub(size);
        switch (tag) {
            case kChunkStage:
                system_load_chunk_stage(payload, g, report);
                break;
            case kChunkSave:
                system_load_chunk_save(payload, g, report);
                break;
            case kChunkStatus:
                system_load_chunk_status(payload, g, report);
                break;
            case kChunkLocalScore:
                system_load_chunk_local_score(payload, g, report);
                break;
            case kChunkOption:
                system_load_chunk_option(payload, g, report);
                break;
            case kChunkOptionOld:
                system_load_chunk_option_old(payload, g, report);
                break;
            default:
                // The payload is already behind the reader, so an unknown chunk is passed over and
                // the next one loads normally.
                ++report.chunks_skipped;
                continue;
        }
        ++report.chunks_read;
        // Only a read or skip that did not fit sets this. A payload longer than its reader needs
        // passes, so fields added at the end of a chunk do not upset this loader.
        if (payload.exhausted()) {
            ++report.chunks_damaged;
            report.problems.push_back("chunk " + tag_name(tag) + " shorter than its contents");
        }
    }
    // Reached only when a tag or size could not be read. What was loaded so far stays in g.
    report.problems.push_back("no end chunk: loaded what came before the end of the data");
    return report;
}

}  // namespace zk
