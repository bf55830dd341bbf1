// The two save files byte for byte: layout, version rules, damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "persistence/save_format.h"
#include "persistence/save_system.h"

namespace zk {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds files by hand, the way an older build of the game (or a damaged
// disk) would have left them.
struct FileBuilder {
    ByteWriter w;
    FileBuilder() { w.u16(kSaveMagic); }
    // Opens a chunk; payload goes through w; close() fills the size in.
    FileBuilder& open(uint16_t tag) {
        w.u16(tag);
        size_at = w.size();
        w.u32(0);
        return *this;
    }
    FileBuilder& close() {
        w.patch_u32(size_at, uint32_t(w.size() - size_at - 4));
        return *this;
    }
    FileBuilder& end() {
        w.u16(kChunkEnd);
        w.u32(0);
        return *this;
    }
    Bytes bytes() const { return w.bytes(); }
    size_t size_at = 0;
};

class SaveFormat : public ::testing::Test {
  protected:
    void SetUp() override { g.reset_to_boot_defaults(rng); }

    // Every value the two files carry, for comparing whole states.
    static nlohmann::json saved(const Globals& s) {
        nlohmann::json all;
        s.to_json(all);
        nlohmann::json out;
        for (const char* k :
             {"stage_map", "save_stage", "save_mode", "save_status_time", "save_status_dead",
              "need_tutorial", "fountain_flag_map", "sign_flag_map", "switch_count", "heal_count",
              "is_find_secret", "local_scores", "local_score_point", "local_score_date",
              "is_music_on", "language", "screen_mode", "screen_orientation"}) {
            out[k] = all[k];
        }
        return out;
    }

    void fill_profile(Globals& s) {
        s.stage_map = {{101, 2}, {201, 1}, {10013, 2}, {1, 1}};
        s.save_stage = {301, -1, 1301};
        s.save_mode = {0, 0, 1};
        s.save_status_time = {1234, 0, kPlayTimeMax};
        s.save_status_dead = {3, 0, 77};
        s.need_tutorial = 0;
        s.fountain_flag_map = {{0, 1}, {4, 1}};
        s.sign_flag_map = {{12, 1}, {-5, 1}, {400000, 1}};
        s.switch_count = 123456;
        s.heal_count = 321;
        s.is_find_secret = 1;
        s.local_scores = 3;
        s.local_score_point = {99000, 45000, 700};
        s.local_score_date = {44000.5, 44001.25, 43999.999988};
    }

    Rng rng{7};
    Globals g;
};

TEST_F(SaveFormat, ConfigurationExampleIsTwentyBytes) {
    g.is_music_on = 1;
    g.language = 2;
    g.screen_mode = 0;
    g.screen_orientation = 0;
    const Bytes expected = {0x40, 0x11, 0x54, 0x4F, 0x06, 0x00, 0x00, 0x00, 0x02, 0x00,
                            0x01, 0x02, 0x00, 0x00, 0x58, 0x58, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(system_save_config_bytes(g), expected);

    Globals back;
    back.reset_to_boot_defaults(rng);
    back.is_music_on = 0;
    const LoadReport r = system_load_bytes(back, expected);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.reached_end);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(back.is_music_on, 1);
    EXPECT_EQ(back.language, 2);
    EXPECT_EQ(back.screen_mode, 0);
}

TEST_F(SaveFormat, ProfileLayoutChunkByChunk) {
    g.stage_map = {{101, 2}, {201, 0}};  // the 0 entry is not written
    g.save_stage = {101, -1, -1};
    g.local_scores = 1;
    g.local_score_point = {5000};
    g.local_score_date = {1.5};
    const Bytes b = system_save_profile_bytes(g);

    ByteReader in(b);
    uint16_t magic, tag;
    uint32_t size;
    ASSERT_TRUE(in.u16(magic));
    EXPECT_EQ(magic, 4416);
    struct Expect {
        uint16_t tag;
        uint32_t size;
    };
    // ST: version + count + one entry; SV: version + 3 x 13; SS: version,
    // tutorial, two empty maps, s32, s16, s8; LS: version, count, 1 x 12.
    const Expect chunks[] = {{chunk_tag('S', 'T'), 2 + 2 + 5},
                             {chunk_tag('S', 'V'), 2 + 3 * 13},
                             {chunk_tag('S', 'S'), 2 + 1 + 2 + 2 + 4 + 2 + 1},
                             {chunk_tag('L', 'S'), 2 + 2 + 12},
                             {chunk_tag('X', 'X'), 0}};
    for (const Expect& c : chunks) {
        ASSERT_TRUE(in.u16(tag) && in.u32(size));
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(size, c.size);
        ASSERT_TRUE(in.skip(size));
    }
    EXPECT_EQ(in.remaining(), 0u);
    // "ST" is 54 53 on disk: the second letter first.
    EXPECT_EQ(b[2], 0x54);
    EXPECT_EQ(b[3], 0x53);
    // The one stage entry: key 101 as s32, value 2 as s8.
    const Bytes st_payload(b.begin() + 8, b.begin() + 8 + 9);
    EXPECT_EQ(st_payload, (Bytes{0x01, 0x00, 0x01, 0x00, 0x65, 0x00, 0x00, 0x00, 0x02}));
}

TEST_F(SaveFormat, BothFilesRoundTrip) {
    fill_profile(g);
    g.is_music_on = 0;
    g.language = 1;
    g.screen_mode = 3;
    g.screen_orientation = 2;

    Globals back;
    back.reset_to_boot_defaults(rng);
    EXPECT_TRUE(system_load_bytes(back, system_save_profile_bytes(g)).problems.empty());
    EXPECT_TRUE(system_load_bytes(back, system_save_config_bytes(g)).problems.empty());
    EXPECT_EQ(saved(back), saved(g));
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(system_save_profile_bytes(back), system_save_profile_bytes(g));
}

TEST_F(SaveFormat, FlagMapWritesOnlyPositiveEntries) {
    ByteWriter w;
    buffer_write_flag_map(w, {{1, 0}, {2, 0}, {3, -1}});
    EXPECT_EQ(w.bytes(), (Bytes{0x00, 0x00}));

    ByteWriter w2;
    buffer_write_flag_map(w2, {{7, 0}, {8, 1}, {9, 300}});
    ByteReader in(w2.bytes());
    std::map<int, int> m = {{42, 1}};  // emptied by the read
    LoadReport r;
    ASSERT_TRUE(buffer_read_flag_map(in, m, r));
    EXPECT_EQ(m, (std::map<int, int>{{8, 1}, {9, 127}}));
}

// "OT" version 1 has no rotation byte: the rotation keeps its boot value.
TEST_F(SaveFormat, OptionVersionOneLeavesRotation) {
    FileBuilder f;
    f.open(kChunkOption);
    f.w.s16(1);
    f.w.s8(0);
    f.w.s8(1);
    f.w.s8(2);
    f.close().end();
    system_load_bytes(g, f.bytes());
    EXPECT_EQ(g.is_music_on, 0);
    EXPECT_EQ(g.language, 1);
    EXPECT_EQ(g.screen_mode, 2);
    EXPECT_EQ(g.screen_orientation, 0);
}

struct StatusCase {
    int16_t version;
    bool maps_loaded;
    bool secret_loaded;
};

class StatusVersions : public SaveFormat, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusVersions, ReadsWhatTheVersionHolds) {
    const StatusCase c = GetParam();
    FileBuilder f;
    f.open(kChunkStatus);
    f.w.s16(c.version);
    f.w.s8(0);                                       // tutorial done
    buffer_write_flag_map(f.w, {{3, 1}});            // fountains
    buffer_write_flag_map(f.w, {{17, 1}, {18, 1}});  // signs
    f.w.s32(901);
    f.w.s16(45);
    if (c.version >= 4) f.w.s8(1);
    f.close();
    // A chunk after it proves the reader stopped at the chunk's end.
    f.open(kChunkStage);
    f.w.s16(1);
    buffer_write_flag_map(f.w, {{101, 1}});
    f.close().end();

    const LoadReport r = system_load_bytes(g, f.bytes());
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(g.need_tutorial, 0);
    EXPECT_EQ(g.switch_count, 901);
    EXPECT_EQ(g.heal_count, 45);
    EXPECT_EQ(g.fountain_flag_map.size(), c.maps_loaded ? 1u : 0u);
    EXPECT_EQ(g.sign_flag_map.size(), c.maps_loaded ? 2u : 0u);
    EXPECT_EQ(g.is_find_secret, c.secret_loaded ? 1 : 0);
    EXPECT_EQ(g.stage_map, (std::map<int, int>{{101, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Versions, StatusVersions,
                         ::testing::Values(StatusCase{1, false, false}, StatusCase{2, true, false},
                                           StatusCase{3, true, false}, StatusCase{4, true, true}));

TEST_F(SaveFormat, OldOptionChunkIsReadInEitherFile) {
    FileBuilder f;
    f.open(kChunkOptionOld);
    f.w.s8(0);
    f.w.s8(2);
    f.w.s8(1);
    f.close().end();
    // Alone, and inside a profile after the usual chunks.
    Bytes profile = system_save_profile_bytes(g);
    profile.resize(profile.size() - 6);  // drop "XX"
    const Bytes alone = f.bytes();
    profile.insert(profile.end(), alone.begin() + 2, alone.end());

    for (const Bytes& file : {alone, profile}) {
        Globals s;
        s.reset_to_boot_defaults(rng);
        system_load_bytes(s, file);
        EXPECT_EQ(s.is_music_on, 0);
        EXPECT_EQ(s.language, 2);
        EXPECT_EQ(s.is_find_secret, 1);
    }
}

// An old configuration still holding "OP" with the secret unset must not
// undo a secret the profile (loaded first) records as found.
TEST_F(SaveFormat, OldOptionChunkNeverClearsAFoundSecret) {
    g.is_find_secret = 1;
    MemoryStorage storage;
    system_save_profile(g, storage);
    FileBuilder f;
    f.open(kChunkOptionOld);
    f.w.s8(1);
    f.w.s8(0);
    f.w.s8(0);
    f.close().end();
    storage.files[kConfigFile] = f.bytes();

    Globals s;
    s.reset_to_boot_defaults(rng);
    system_load_profile(s, storage);
    system_load_config(s, storage);
    EXPECT_EQ(s.is_find_secret, 1);
    EXPECT_EQ(s.language, 0);
}

TEST_F(SaveFormat, UnknownAndOverlongChunksAreSkippedToTheirEnd) {
    FileBuilder f;
    f.open(chunk_tag('Z', 'Q'));
    for (int i = 0; i < 37; ++i)
        f.w.u8(0x58);  // looks like "XX" inside
    f.close();
    // An "OT" with more payload than its reader takes.
    f.open(kChunkOption);
    f.w.s16(2);
    f.w.s8(0);
    f.w.s8(1);
    f.w.s8(4);
    f.w.s8(1);
    f.w.s32(0x58585858);
    f.close();
    f.open(kChunkSave);
    f.w.s16(1);
    for (int s = 0; s < 3; ++s) {
        f.w.s32(401 + s);
        f.w.s8(1);
        f.w.s32(10 * s);
        f.w.s32(s);
    }
    f.close().end();
    const LoadReport r = system_load_bytes(g, f.bytes());
    EXPECT_TRUE(r.reached_end);
    EXPECT_EQ(r.chunks_skipped, 1);
    EXPECT_EQ(r.chunks_read, 2);
    EXPECT_EQ(g.language, 1);
    EXPECT_EQ(g.screen_mode, 4);
    EXPECT_EQ(g.screen_orientation, 1);
    EXPECT_EQ(g.save_stage, (std::array<int, 3>{401, 402, 403}));
    EXPECT_EQ(g.save_status_time[2], 20);
}

// A chunk that declares less payload than its reader wants must not let the
// reader run on into the next chunk's bytes.
TEST_F(SaveFormat, ShortChunkDoesNotReadIntoTheNext) {
    FileBuilder f;
    f.open(kChunkOption);
    f.w.s16(2);
    f.w.s8(0);  // music off, then the chunk ends
    f.close();
    f.open(kChunkStage);
    f.w.s16(1);
    buffer_write_flag_map(f.w, {{101, 2}});
    f.close().end();
    const LoadReport r = system_load_bytes(g, f.bytes());
    EXPECT_EQ(g.is_music_on, 0);
    EXPECT_EQ(g.language, -1);
    EXPECT_EQ(g.stage_map, (std::map<int, int>{{101, 2}}));
    EXPECT_FALSE(r.problems.empty());
}

TEST_F(SaveFormat, NotASaveFileIsIgnored) {
    const Bytes full = system_save_config_bytes(g);
    Bytes wrong_magic = full;
    wrong_magic[0] = 0x41;
    const Bytes cases[] = {{}, Bytes(full.begin(), full.begin() + 9), wrong_magic};
    for (const Bytes& b : cases) {
        Globals s;
        s.reset_to_boot_defaults(rng);
        s.language = 1;
        const LoadReport r = system_load_bytes(s, b);
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(s.language, 1);
        EXPECT_EQ(r.problems.size(), 1u);
    }
}

// Every cut of a full profile loads what precedes the cut: each value is
// either the one written or still the boot value, never anything else.
TEST_F(SaveFormat, CutProfileKeepsWhatPrecedesTheCut) {
    Globals full;
    full.reset_to_boot_defaults(rng);
    fill_profile(full);
    const Bytes b = system_save_profile_bytes(full);
    Globals boot;
    boot.reset_to_boot_defaults(rng);
    const nlohmann::json want = saved(full), before = saved(boot);

    size_t stage_end = 0;  // where the "ST" chunk ends
    {
        ByteReader in(b);
        uint16_t u;
        uint32_t size;
        in.u16(u);
        in.u16(u);
        in.u32(size);
        stage_end = in.pos() + size;
    }
    for (size_t n = 10; n < b.size(); ++n) {
        Globals s;
        s.reset_to_boot_defaults(rng);
        const LoadReport r = system_load_bytes(s, std::span(b.data(), n));
        ASSERT_TRUE(r.accepted);
        // Only a cut inside the end chunk's size still finds its tag.
        if (n < b.size() - 4) {
            EXPECT_FALSE(r.reached_end) << n;
        }
        const nlohmann::json got = saved(s);
        for (auto& [key, value] : got.items()) {
            if (value.is_array() && key != "local_score_point" && key != "local_score_date") {
                for (size_t i = 0; i < value.size(); ++i) {
                    EXPECT_TRUE(value[i] == want[key][i] || value[i] == before[key][i])
                        << key << " cut at " << n;
                }
            } else if (value.is_number() && key != "local_scores") {
                EXPECT_TRUE(value == want[key] || value == before[key]) << key << " cut at " << n;
            }
        }
        if (n >= stage_end) {
            EXPECT_EQ(s.stage_map, full.stage_map) << n;
        }
        // The score table keeps the entries read whole, best first, and never
        // promises more entries than it holds.
        for (size_t i = 0; i < s.local_score_point.size(); ++i) {
            EXPECT_EQ(s.local_score_point[i], full.local_score_point[i]);
            EXPECT_EQ(s.local_score_date[i], full.local_score_date[i]);
        }
        EXPECT_EQ(size_t(s.local_scores), s.local_score_point.size());
        EXPECT_EQ(size_t(s.local_scores), s.local_score_date.size());
    }
}

TEST_F(SaveFormat, ValuesTheGameCannotUseKeepTheirOldValue) {
    FileBuilder f;
    f.open(kChunkOption);
    f.w.s16(2);
    f.w.s8(5);   // music: any non-zero is on
    f.w.s8(9);   // no such language
    f.w.s8(-3);  // no such screen mode
    f.w.s8(3);   // no such rotation
    f.close();
    f.open(kChunkSave);
    f.w.s16(1);
    f.w.s32(101);
    f.w.s8(7);     // no such mode
    f.w.s32(-20);  // negative play time
    f.w.s32(-1);   // negative deaths
    f.close();
    f.open(kChunkLocalScore);
    f.w.s16(1);
    f.w.s16(12);
    for (int i = 0; i < 12; ++i) {
        f.w.f64(i == 1 ? std::nan("") : 44000.0 + i);
        f.w.s32(10000 - i);
    }
    f.close().end();
    g.language = 0;
    const LoadReport r = system_load_bytes(g, f.bytes());
    EXPECT_EQ(g.is_music_on, 1);
    EXPECT_EQ(g.language, 0);
    EXPECT_EQ(g.screen_mode, 0);
    EXPECT_EQ(g.screen_orientation, 0);
    EXPECT_EQ(g.save_stage[0], 101);
    EXPECT_EQ(g.save_mode[0], 0);
    EXPECT_EQ(g.save_status_time[0], 0);
    EXPECT_EQ(g.save_status_dead[0], 0);
    EXPECT_EQ(g.local_scores, 10);
    EXPECT_EQ(g.local_score_point.front(), 10000);
    EXPECT_EQ(g.local_score_point.back(), 9991);
    EXPECT_EQ(g.local_score_date[1], 0.0);
    EXPECT_GE(r.problems.size(), 8u);
}

TEST_F(SaveFormat, CountersTooLargeForTheirFieldSaturate) {
    g.heal_count = 40000;
    g.stage_map = {{101, 500}};
    Globals back;
    back.reset_to_boot_defaults(rng);
    system_load_bytes(back, system_save_profile_bytes(g));
    EXPECT_EQ(back.heal_count, 32767);
    EXPECT_EQ(back.stage_map.at(101), 127);
}

TEST_F(SaveFormat, DeletingASlotKeepsEverythingElse) {
    fill_profile(g);
    MemoryStorage storage;
    const nlohmann::json before = saved(g);
    ASSERT_TRUE(system_delete(g, storage, 1, nullptr));
    g.save_stage[1] = 501;  // make the slot used, then delete it for real
    g.save_mode[1] = 1;
    g.save_status_time[1] = 99;
    g.save_status_dead[1] = 4;
    ASSERT_TRUE(system_delete(g, storage, 1, nullptr));

    Globals back;
    back.reset_to_boot_defaults(rng);
    system_load_profile(back, storage);
    EXPECT_EQ(saved(back), before);
    EXPECT_EQ(back.save_stage[1], -1);
    EXPECT_EQ(back.save_mode[1], 0);
}

}  // namespace
}  // namespace zk
