// Tests of the music synthesiser and of every track in assets/music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/music/music.h"
#include "engine/music/score.h"
#include "engine/music/synth.h"
#include "engine/rng.h"

namespace zk {
namespace {

using music::parse_score;

// A small piece that uses everything that can ring past a note: echo,
// reverb, a glide, long releases, an arpeggio, chords and percussion.
const char* kPiece = R"(
title Test Piece
tempo 150
time 4/4
key D minor
inst lead  wave=pulse duty=0.25 release=0.3 glide=0.05 vibrato=5,0.2,0.1
inst fm    wave=fm ratio=3.5 index=3 index_end=0.5 decay=0.4 sustain=0 release=0.8
inst arp   wave=saw arp=4 cutoff=2000 env_cutoff=1 release=0.1
inst bass  wave=triangle release=0.05
inst kick  wave=sine note=c2 pitch_drop=30 decay=0.2 sustain=0
inst hat   wave=noise note=c6 decay=0.03 sustain=0 highpass=7000
echo beats=0.75 feedback=0.5 mix=0.6
reverb size=0.8 mix=0.8
channel lead inst=lead echo=0.5 reverb=0.3
channel bell inst=fm reverb=0.5 pan=-0.5
channel arp  inst=arp pan=0.5 echo=0.3
channel bass inst=bass
channel drums inst=kick
pattern beat = kick:8 hat hat hat kick kick hat hat |
section intro
  bass: d2:1 |
  drums: $beat
end
section A
  lead: d5:4 f a d6 | c6:2 a5:2 |
  bell: a5:2 d6 | e6:1 |
  arp:  [d4 f a]:1 | [c4 e g] |
  bass: d2:8 d3 d2 d3 d2 d3 d2 d3 | c2 c3 c2 c3 c2 c3 a1 c#2 |
  drums: $beat*2
end
song intro loop A
)";

// A path that cannot be opened gives an empty string rather than an error. MusicTracks::report
// turns that into its own "missing file" message before anything is parsed.
std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// [SECTION] Parser

TEST(MusicParser, ReadsNotesLengthsChordsTiesAndPatterns) {
    // Both "a:" lines feed the same channel, the second carrying on where the first stops. The
    // riff lasts 0.5 + 0.5 + 1 + 1 = 3 beats, so three riffs, the chord, the tied note and the
    // triplet bar make 9 + 3 + 3 + 3 = 18 beats. Channel b is padded with rests to the same 18,
    // because channels of unequal length are refused.
    const char* text = R"(
tempo 120
time 3/4
inst lead wave=square
inst kick note=c2 wave=sine
channel a inst=lead
channel b inst=kick
pattern riff = c5:8 d e:4 f |
section S
  a: $riff+2 $riff*2 | [c4 e g]:2. | f#:4 ~:2 |
  a: bb3:12 c4 d eb:4 r |
  b: kick:4. kick:8 kick:4 | r:2. | r:2. | r:2. | kick:2.. kick:8 kick:2 |
end
song S
)";
    std::string err;
    auto s = parse_score(text, err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->sections.size(), 1u);
    const auto& sec = s->sections[0];
    EXPECT_DOUBLE_EQ(sec.beats, 18.0);  // six bars of 3/4
    const auto& a = sec.channels[0];
    // Twelve riff notes, the chord, the tied f#, three triplets and the eb. A chord counts as one
    // event, a tie lengthens the note before it, and a rest only moves the time on.
    ASSERT_EQ(a.size(), 18u);
    // $riff+2: d5 e5 f#5 g5, then the riff twice as written.
    EXPECT_EQ(a[0].pitch[0], 74);
    EXPECT_EQ(a[2].pitch[0], 78);
    EXPECT_DOUBLE_EQ(a[2].length, 1.0);
    EXPECT_EQ(a[4].pitch[0], 72);
    EXPECT_DOUBLE_EQ(a[4].beat, 3.0);
    EXPECT_DOUBLE_EQ(a[8].beat, 6.0);
    // The chord, a dotted half.
    EXPECT_EQ(a[12].count, 3);
    EXPECT_EQ(a[12].pitch[2], 67);
    EXPECT_DOUBLE_EQ(a[12].length, 3.0);
    // f# takes the octave last written (4); the tie adds a half.
    EXPECT_EQ(a[13].pitch[0], 66);
    EXPECT_DOUBLE_EQ(a[13].length, 3.0);
    // Eighth-note triplets, then a quarter and a quarter rest.
    EXPECT_EQ(a[14].pitch[0], 58);
    // A length is a fraction of a whole note, so :12 is 4/12 = 1/3 of a quarter-note beat. It
    // carries over to the c4 and d after it, which puts the third triplet at 15 + 2/3. Thirds are
    // inexact in binary, hence the tolerance here instead of an exact comparison.
    EXPECT_NEAR(a[14].length, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(a[16].beat, 15.0 + 2.0 / 3.0, 1e-9);
    EXPECT_NEAR(a[17].beat, 16.0, 1e-9);
    // Percussion hits play the instrument's own pitch.
    const auto& b = sec.channels[1];
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].pitch[0], 36);
    EXPECT_EQ(b[0].instrument, 1);
    // The three whole-bar rests leave no events, so index 3 is the first hit after them. Its
    // length is 2 + 1 + 0.5 beats.
    EXPECT_DOUBLE_EQ(b[3].length, 3.5);  // double-dotted half
}

TEST(MusicParser, PercussionIsNotTransposedWithItsPattern) {
    std::string err;
    auto s = parse_score(R"(
inst t wave=sine
inst kick wave=sine note=c2
channel a inst=t
pattern p = kick:4 c4 kick c4 |
section S
  a: $p+5
end
song S
)",
                         err);
    ASSERT_TRUE(s) << err;
    const auto& n = s->sections[0].channels[0];
    // The pattern is raised by 5, which takes c4 from 60 to 65, while the kick stays at its
    // instrument's c2, which is 36.
    EXPECT_EQ(n[0].pitch[0], 36);
    EXPECT_EQ(n[1].pitch[0], 65);
}

// One broken score and the complaint expected for it. The text is a std::string so that it can
// hold a NUL byte. Lines count from 1, and 0 stands for a fault of the whole text, such as having
// no song line.
struct BadCase {
    const char* what;
    std::string text;
    int line;
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and needs the
// names to be unique, so "bar line off the beat" becomes "bar_line_off_the_beat". Two descriptions
// that differ only in punctuation would collide.
std::string case_name(const testing::TestParamInfo<BadCase>& info) {
    std::string n;
    for (const char* p = info.param.what; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

class MusicParserFaults : public testing::TestWithParam<BadCase> {};

TEST_P(MusicParserFaults, ReportsTheLine) {
    const BadCase& c = GetParam();
    std::string err;
    auto s = parse_score(c.text, err);
    ASSERT_FALSE(s) << c.what;
    EXPECT_EQ(err.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << c.what << ": " << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
}

#define HEAD "inst t wave=sine\nchannel a inst=t\n"  // lines 1 and 2

// Some faults are reported away from the text that causes them: unequal channels on the section's
// opening line, an unclosed section on the song line that follows it. The NUL case passes its
// length, 12, because a plain literal would be cut at the NUL. In the last case the pattern is 16
// beats, so 16 * 256 * 2 = 8192 beats at 20 a minute come to nearly seven hours, refused on the
// song line.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicParserFaults,
    testing::Values(
        BadCase{"unknown directive", "tempo 120\nvolume 3\n", 2, "unknown directive"},
        BadCase{"bar line off the beat",
                HEAD "section A\n  a: c4:4 d e |\n  a: f4:4 g a | b:8 |\nend\nsong A\n", 4,
                "bar line"},
        BadCase{"channels of unequal length",
                "inst t wave=sine\nchannel a inst=t\nchannel b inst=t\nsection A\n  a: c4:1\n  b: "
                "c4:2\nend\nsong A\n",
                4, "lasts"},
        BadCase{"unknown pattern", HEAD "section A\n  a: $nope\nend\nsong A\n", 4,
                "unknown pattern"},
        BadCase{"pattern that uses itself",
                HEAD "pattern p = c4 $p\nsection A\n  a: $p\nend\nsong A\n", 3, "nest"},
        BadCase{"section never closed", HEAD "section A\n  a: c4\nsong A\n", 5, "not closed"},
        BadCase{"bad length", HEAD "section A\n  a: c4:0\nend\nsong A\n", 4, "bad length"},
        BadCase{"not a note", HEAD "section A\n  a: h4\nend\nsong A\n", 4, "not a note"},
        BadCase{"note out of range", HEAD "section A\n  a: g9 a9\nend\nsong A\n", 4, "not a note"},
        BadCase{"unknown instrument", "inst t wave=sine\nchannel a inst=x\n", 2,
                "unknown instrument"},
        BadCase{"setting out of range", "inst t wave=sine duty=2\n", 1, "duty"},
        BadCase{"unknown wave", "inst t wave=organ\n", 1, "unknown wave"},
        BadCase{"percussion named like a note", "inst bb wave=sine note=c2\n", 1,
                "named like a note"},
        BadCase{"unknown section in song", HEAD "section A\n  a: c4\nend\nsong A B\n", 6,
                "unknown section"},
        BadCase{"nothing after loop", HEAD "section A\n  a: c4\nend\nsong A loop\n", 6,
                "nothing follows loop"},
        BadCase{"velocity out of range", HEAD "section A\n  a: v300 c4\nend\nsong A\n", 4,
                "velocity"},
        BadCase{"tie without a note", HEAD "section A\n  a: ~:4\nend\nsong A\n", 4, "tie"},
        BadCase{"tie after a rest", HEAD "section A\n  a: c4:4 r ~\nend\nsong A\n", 4, "tie"},
        BadCase{"unclosed chord", HEAD "section A\n  a: [c4 e g\nend\nsong A\n", 4, "chord"},
        BadCase{"NUL byte", std::string("tempo 120\n\0\n", 12), 2, "NUL"},
        BadCase{"no song line", HEAD "section A\n  a: c4\nend\n", 0, "song"},
        BadCase{"nothing at all", "", 0, "channel"},
        BadCase{"far too long",
                HEAD "tempo 20\npattern p = c4:1 c4 c4 c4\nsection A\n  a: $p*256\nend\nsong A*2\n",
                8, "10 minutes"}),
    case_name);

#undef HEAD

// Damaged copies of a real score: every one either parses or is refused with
// a line number, and whatever parses renders without fault.
TEST(MusicParser, SurvivesDamagedScores) {
    const std::string good = kPiece;
    // The fixed seed gives the same 1500 damaged texts on each run, so a failure can be repeated.
    Rng rng(7);
    // Mostly characters with a meaning in the score format, so that the damage reaches deep into
    // the parser instead of stopping at the first odd letter.
    const char kJunk[] = "[]:|$~#@v.*+-=0123456789abcdefgr \n";
    int parsed = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string t = good;
        const int edits = 1 + int(rng.below(3));
        for (int e = 0; e < edits; ++e) {
            // The text cannot run empty here: three edits remove at most 24 characters from a far
            // longer piece. An erase that reaches past the end is clipped by std::string.
            size_t at = rng.below(uint32_t(t.size()));
            switch (rng.below(3)) {
                case 0:
                    t.erase(at, 1 + rng.below(8));
                    break;
                case 1:
                    // The - 1 leaves out the literal's terminating NUL, here and in the
                    // replacement below.
                    t.insert(at, 1, kJunk[rng.below(sizeof kJunk - 1)]);
                    break;
                default:
                    t[at] = kJunk[rng.below(sizeof kJunk - 1)];
                    break;
            }
        }
        std::string err;
        auto s = parse_score(t, err);
        if (!s) {
            EXPECT_EQ(err.rfind("line ", 0), 0u) << err;
            continue;
        }
        ++parsed;
        // A quarter of a second is enough to run the damaged settings through the synthesiser and
        // keeps the many rounds quick.
        PcmBuffer b = music::render_timeline(*s, kSampleRate / 4);
        for (float x : b.samples)
            ASSERT_TRUE(std::isfinite(x));
    }
    EXPECT_GT(parsed, 5);  // some damage leaves a playable score, which must render
}

// [SECTION] Rendering

TEST(MusicRender, SameTextSameBytes) {
    std::string e1, e2;
    auto a = render_music(kPiece, e1);
    auto b = render_music(kPiece, e2);
    ASSERT_TRUE(a && b) << e1;
    ASSERT_EQ(a->samples.size(), b->samples.size());
    // Comparing bytes is stricter than comparing values, since 0 and -0 would differ. The sizes
    // are asserted equal first, so the comparison stays inside both buffers.
    EXPECT_EQ(std::memcmp(a->samples.data(), b->samples.data(), a->samples.size() * sizeof(float)),
              0);
    EXPECT_EQ(a->loop_start, b->loop_start);
    EXPECT_EQ(a->loop_end, b->loop_end);
}

// Once the intro has rung out, the piece repeats itself exactly: the region
// the loop plays sounds like the timeline one pass later, echoes and all.
TEST(MusicRender, LoopRegionIsThePieceOnePassLater) {
    std::string err;
    auto s = parse_score(kPiece, err);
    ASSERT_TRUE(s) << err;
    const music::Layout lay = music::layout_of(*s);
    ASSERT_TRUE(lay.looping);
    // The region starts one tail after the intro ends, when the intro's echoes have died away, and
    // lasts one loop. The timeline is rendered one loop further, so that the pass from ls can be
    // set against the pass from le.
    const int64_t ls = lay.intro + lay.tail, le = ls + lay.loop;
    PcmBuffer tl = music::render_timeline(*s, le + lay.loop);
    float peak = 0, worst = 0;
    // Samples are interleaved stereo, so frame f starts at index 2 * f and one loop holds lay.loop
    // * 2 samples. The last one read from the later pass is the last one in the timeline.
    for (int64_t i = 0; i < lay.loop * 2; ++i) {
        peak = std::max(peak, std::fabs(tl.samples[size_t(2 * ls + i)]));
        worst = std::max(
            worst, std::fabs(tl.samples[size_t(2 * ls + i)] - tl.samples[size_t(2 * le + i)]));
    }
    // Guards the next check: two silent passes would also be equal. The difference is measured
    // against this peak and not against zero, because a fed-back echo fades without ever quite
    // ending.
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(worst, 1e-3f * peak);

    auto buf = render_music(kPiece, err);
    ASSERT_TRUE(buf) << err;
    EXPECT_EQ(buf->loop_start, ls);
    EXPECT_EQ(buf->loop_end, le);
    EXPECT_EQ(buf->frames(), le);
}

// The largest sample-to-sample step across the seam is no larger than the
// steps around it: the jump from loop_end back to loop_start is inaudible.
float seam_step_ratio(const PcmBuffer& b) {
    const int64_t ls = b.loop_start, le = b.loop_end;
    // Starting just above zero keeps the division below defined when the music around the seam is
    // silent.
    float seam = 0, around = 1e-6f;
    for (int c = 0; c < 2; ++c) {
        // Playback goes from frame le - 1 straight to ls, so that is the step a listener would
        // hear as a click. Each side is held to the same ear by measuring 255 ordinary steps
        // before the end and 255 after the start, which needs at least that many frames there.
        seam = std::max(
            seam, std::fabs(b.samples[size_t(2 * ls + c)] - b.samples[size_t(2 * (le - 1) + c)]));
        for (int64_t i = 1; i < 256; ++i) {
            around = std::max(around, std::fabs(b.samples[size_t(2 * (le - i) + c)] -
                                                b.samples[size_t(2 * (le - i - 1) + c)]));
            around = std::max(around, std::fabs(b.samples[size_t(2 * (ls + i) + c)] -
                                                b.samples[size_t(2 * (ls + i - 1) + c)]));
        }
    }
    return seam / around;
}

TEST(MusicRender, SeamIsSmoothAndUnrollingFollowsTheLoop) {
    std::string err;
    auto buf = render_music(kPiece, err);
    ASSERT_TRUE(buf) << err;
    EXPECT_LE(seam_step_ratio(*buf), 1.05f);
    const int64_t len = buf->loop_end - buf->loop_start;
    PcmBuffer u = unroll_music(*buf, buf->loop_end + len + 100);
    ASSERT_EQ(u.frames(), buf->loop_end + len + 100);
    // The copy runs 100 frames past a second seam, where i % len starts again from 0. A stride of
    // 97 is less than 100, so at least one compared frame lies beyond that seam. Only the left
    // channel is compared.
    for (int64_t i = 0; i < len + 100; i += 97)
        ASSERT_EQ(u.samples[size_t(2 * (buf->loop_end + i))],
                  buf->samples[size_t(2 * (buf->loop_start + (i % len)))]);
}

TEST(MusicRender, SecondsHelperFillsExactlyAndStopsOneShots) {
    std::string err;
    auto two_min = render_music_seconds(kPiece, 120.0, err);
    ASSERT_TRUE(two_min) << err;
    EXPECT_EQ(two_min->frames(), 120 * kSampleRate);
    // A negative loop_end marks a buffer that plays once. The loop has already been written out to
    // fill the two minutes.
    EXPECT_LT(two_min->loop_end, 0);

    std::string once = kPiece;
    // 17 is the length of the text being replaced. If the song line in kPiece changes, find
    // returns npos and replace throws, so this cannot quietly test the looping piece.
    once.replace(once.find("song intro loop A"), 17, "song intro A");
    auto whole = render_music(once, err);
    ASSERT_TRUE(whole) << err;
    EXPECT_LT(whole->loop_end, 0);
    auto cut = render_music_seconds(once, 120.0, err);
    ASSERT_TRUE(cut) << err;
    EXPECT_EQ(cut->frames(), whole->frames());  // a piece played once is not padded or repeated
}

TEST(MusicRender, SectionsKeepTheirOwnTempo) {
    std::string err;
    auto s = parse_score(R"(
tempo 120
inst t wave=sine
channel a inst=t
section A
  a: c4:1 |
end
section B tempo=60
  a: e4:1 |
end
song A loop B
)",
                         err);
    ASSERT_TRUE(s) << err;
    // Section A has no tempo of its own and takes the score's 120, while B sets 60. The same four
    // beats therefore last two seconds in the intro and four in the loop.
    const music::Layout lay = music::layout_of(*s);
    EXPECT_EQ(lay.intro, 2 * kSampleRate);  // four beats at 120
    EXPECT_EQ(lay.loop, 4 * kSampleRate);   // four beats at 60
}

TEST(MusicRender, BadTextGivesNoBufferAndALine) {
    std::string err;
    EXPECT_FALSE(render_music("tempo fast\n", err));
    EXPECT_EQ(err, "line 1: tempo is one number of quarter notes a minute, 20..400");
    EXPECT_FALSE(render_music_seconds("tempo fast\n", 10, err));
}

// The slowest echo the format allows, fed back as far as it allows, on one
// note: left alone it would ring on for over half an hour of audio.
TEST(MusicRender, RingingOutIsCappedSoAFewLinesCannotAskForHours) {
    // Eight beats at 20 a minute put 24 seconds between repeats, each 0.9 times the last. After
    // ten repeats, four minutes on, the echo is still at about 0.35 of its first level.
    const std::string text =
        "tempo 20\ninst a wave=sine\necho beats=8 feedback=0.9\n"
        "channel x inst=a echo=1\nsection A\n x: c4:4\nend\nsong A\n";
    std::string err;
    auto s = parse_score(text, err);
    ASSERT_TRUE(s) << err;
    const music::Layout lay = music::layout_of(*s);
    EXPECT_EQ(lay.intro, 3 * kSampleRate);  // one beat at 20 a minute
    EXPECT_GE(lay.tail, int64_t(music::kMaxTailSeconds * kSampleRate));
    // The tail must reach the cap, and may pass it by no more than a hundredth of a second.
    EXPECT_LE(lay.tail, int64_t((music::kMaxTailSeconds + 0.01) * kSampleRate));
    auto b = render_music(text, err);
    ASSERT_TRUE(b) << err;
    EXPECT_EQ(b->frames(), lay.intro + lay.tail);
}

// [SECTION] The game's tracks

const char* const kTracks[] = {"sndMusicA",     "sndMusicB",     "sndMusicC",     "sndMusicD",
                               "sndMusicE",     "sndMusicF",     "sndMusicG",     "sndMusicH",
                               "sndMusicI",     "sndMusicJ",     "sndMusicK",     "sndMusicL",
                               "sndBossMusicA", "sndBossMusicB", "sndBossMusicC", "sndBossClear",
                               "sndMenu",       "sndCutscene",   "sndBG9"};

// What the tests need to know of one track, kept so that the samples themselves can be dropped.
// When error is set the other fields may be unfilled, so tests check it before they trust the
// numbers.
struct TrackReport {
    std::string error;
    double tempo = 0;
    std::string key, time;
    bool looping = false;
    double seconds = 0;       // buffer length
    double loop_seconds = 0;  // 0 when it plays once
    double rms = 0;           // over the levelled region
    double peak = 0;
    // Starts at 1 and is only ever lowered, so it stays 1 if the scanned stretch is shorter than a
    // second.
    double quietest = 1;  // RMS of the quietest second of the loop (or the piece)
    float seam = 0;       // seam_step_ratio
    size_t instruments = 0;
};

class MusicTracks : public testing::Test {
  protected:
    // Each track is rendered once, on its own thread, and summarised.
    static void SetUpTestSuite() {
        std::vector<std::thread> workers;
        // Every entry is created before the first thread starts. From then on the map's structure
        // does not change and each worker writes only to its own entry, so no lock is needed. The
        // pointers stay valid because std::map does not move its nodes.
        for (const char* name : kTracks)
            reports_[name];
        for (const char* name : kTracks) {
            TrackReport* r = &reports_[name];
            // Both are captured by value, since they change on the next turn of the loop while the
            // thread may still be starting.
            workers.emplace_back([r, name] { *r = report(name); });
        }
        // The tests read the reports without a lock, so all workers must have finished first.
        // Destroying a thread that was not joined would also end the program.
        for (auto& w : workers)
            w.join();
    }

    static TrackReport report(const std::string& name) {
        TrackReport r;
        const std::string text =
            read_file(std::string(ZK_SOURCE_DIR) + "/assets/music/" + name + ".mus");
        // The comma sets the error and then returns the whole report.
        if (text.empty()) return r.error = "missing file", r;
        auto s = parse_score(text, r.error);
        if (!s) return r;
        r.tempo = s->tempo;
        r.key = s->key;
        r.time = std::to_string(s->time_num) + "/" + std::to_string(s->time_den);
        r.instruments = s->instruments.size();
        auto b = render_music(text, r.error);
        if (!b) return r;
        r.looping = b->loop_end >= 0;
        r.seconds = double(b->frames()) / kSampleRate;
        int64_t from = 0, to = b->frames();
        if (r.looping) {
            r.loop_seconds = double(b->loop_end - b->loop_start) / kSampleRate;
            r.seam = seam_step_ratio(*b);
            // The level is measured over the loop alone, unless the score asks for the whole
            // piece, in which case the part before the loop counts too. A track that plays once is
            // measured over its full buffer.
            if (!s->level_whole) from = b->loop_start;
            to = b->loop_end;
        }
        double sum = 0;
        for (int64_t i = 2 * from; i < 2 * to; ++i)
            sum += double(b->samples[size_t(i)]) * b->samples[size_t(i)];
        // There are two samples to a frame, so the divisor is twice the number of frames.
        r.rms = std::sqrt(sum / double(2 * (to - from)));
        for (float x : b->samples)
            r.peak = std::max(r.peak, double(std::fabs(x)));
        // Quietest whole second where the music plays on (a one-shot's
        // ringing-out at the end is left out).
        const int64_t scan_from = r.looping ? b->loop_start : 0;
        const int64_t scan_to = r.looping ? b->loop_end : b->frames() - 4 * kSampleRate;
        // Windows of one second start every half second. A silence of a second and a half
        // therefore always contains a whole window, wherever it begins; shorter gaps may only
        // lower the figure.
        for (int64_t w = scan_from; w + kSampleRate <= scan_to; w += kSampleRate / 2) {
            double ws = 0;
            for (int64_t i = 2 * w; i < 2 * (w + kSampleRate); ++i)
                ws += double(b->samples[size_t(i)]) * b->samples[size_t(i)];
            r.quietest = std::min(r.quietest, std::sqrt(ws / (2.0 * kSampleRate)));
        }
        return r;
    }

    // Static, because SetUpTestSuite runs once before any fixture object exists and GoogleTest
    // builds a new object for each test.
    static std::map<std::string, TrackReport> reports_;
};
std::map<std::string, TrackReport> MusicTracks::reports_;

// The cap on ringing-out must never cut into the game's own music.
TEST(MusicTrackTails, EveryTrackRingsOutWellInsideTheCap) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        std::string err;
        auto s = parse_score(
            read_file(std::string(ZK_SOURCE_DIR) + "/assets/music/" + name + ".mus"), err);
        ASSERT_TRUE(s) << err;
        // The limit is three quarters of the cap, so a track that creeps towards it fails here
        // before any of its sound is cut. Only the layout is worked out, which needs no rendering.
        EXPECT_LT(music::layout_of(*s).tail, int64_t(0.75 * music::kMaxTailSeconds * kSampleRate));
    }
}

TEST_F(MusicTracks, EveryTrackRendersLevelledAndUnclipped) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const TrackReport& r = reports_[name];
        ASSERT_TRUE(r.error.empty()) << r.error;
        // The ratio in decibels: half a decibel either way allows an RMS from about 0.944 to 1.059
        // times the target.
        const double db = 20.0 * std::log10(r.rms / kMusicTargetRms);
        EXPECT_NEAR(db, 0.0, 0.5) << "rms " << r.rms;
        EXPECT_LE(r.peak, 1.0);
        EXPECT_GE(r.instruments, 5u);  // melody, harmony, bass and percussion at least
    }
}

TEST_F(MusicTracks, LoopingTracksLoopSeamlesslyForOneToTwoMinutes) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const TrackReport& r = reports_[name];
        ASSERT_TRUE(r.error.empty()) << r.error;
        const std::string n = name;
        if (n == "sndBG9") continue;  // played once
        ASSERT_TRUE(r.looping);
        if (n == "sndBossClear") {
            // A fanfare followed by a short quiet loop while the orb waits.
            EXPECT_GE(r.loop_seconds, 8.0);
            EXPECT_LE(r.loop_seconds, 40.0);
            // What is left of the buffer once the loop is taken away is the fanfare, with its
            // ringing-out.
            EXPECT_GE(r.seconds - r.loop_seconds, 5.0);
        } else {
            EXPECT_GE(r.loop_seconds, 60.0);
            EXPECT_LE(r.loop_seconds, 120.0);
        }
        // Looser than the 1.05 asked of the test piece: the step across the seam may be up to half
        // as large again as the largest one near it.
        EXPECT_LE(r.seam, 1.5f);
        // No gap: the quietest second stays within 30 dB of the level.
        EXPECT_GT(r.quietest, kMusicTargetRms * 0.0316) << "quietest second " << r.quietest;
    }
}

// The staff roll lasts 219 beats at 139 a minute; its music plays once and
// covers it.
TEST_F(MusicTracks, StaffRollMusicPlaysOnceForTheWholeRoll) {
    const TrackReport& r = reports_["sndBG9"];
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_FALSE(r.looping);
    EXPECT_DOUBLE_EQ(r.tempo, 139.0);
    // About 94.5 seconds, so the music has to end between there and roughly 100.5.
    const double roll = 219.0 * 60.0 / 139.0;
    EXPECT_GE(r.seconds, roll);
    EXPECT_LE(r.seconds, roll + 6.0);
    // 0.0316 is 10^(-30/20), thirty decibels below the target level.
    EXPECT_GT(r.quietest, kMusicTargetRms * 0.0316);
}

TEST_F(MusicTracks, NoTwoTracksShareKeyAndTempo) {
    for (size_t i = 0; i < std::size(kTracks); ++i)
        for (size_t j = i + 1; j < std::size(kTracks); ++j) {
            const TrackReport& a = reports_[kTracks[i]];
            const TrackReport& b = reports_[kTracks[j]];
            // All three must match for a clash, so two tracks may share key and tempo if their
            // time signatures differ. Tracks that failed to load keep an empty key and a tempo of
            // 0, so two of those would be reported here as well.
            EXPECT_FALSE(a.key == b.key && a.tempo == b.tempo && a.time == b.time)
                << kTracks[i] << " and " << kTracks[j] << " are both " << a.key << " at "
                << a.tempo;
        }
}

}  // namespace
}  // namespace zk
