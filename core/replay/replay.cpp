/*
 * Defines how a replay is laid out in bytes, and reads it back with checks. Out and In write and
 * read the basic values, and replay_encode_input and replay_decode_input build one input record
 * from them. ReplayInputStream joins equal neighbouring frames into counted runs while recording,
 * and ReplayInputCursor unrolls them again for playback. replay_write puts header, state hashes
 * and input runs in one buffer closed by a checksum, and replay_parse takes them in the same
 * order, so a change to one side needs the same change on the other.
 */
#include "core/replay/replay.h"

#include <cmath>
#include <cstring>

namespace zk {

// [SECTION] bytes
namespace {

constexpr char kMagic[4] = {'Z', 'K', 'R', 'P'};
// Strings and blobs in the header stay small; a longer one is damage.
constexpr uint32_t kMaxBlob = 64 * 1024;

// Appends values to a buffer it does not own, lowest byte first. Shifting instead of copying
// memory makes the bytes the same on machines of either byte order.
class Out {
  public:
    explicit Out(std::vector<uint8_t>& b) : b_(b) {}
    void u8(uint8_t v) { b_.push_back(v); }
    void u16(uint16_t v) {
        for (int i = 0; i < 2; ++i)
            u8(uint8_t(v >> (8 * i)));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(uint8_t(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            u8(uint8_t(v >> (8 * i)));
    }
    void s32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v) {
        uint32_t bits;
        // The bits are copied as they are, so the value read back is exactly the one written, down
        // to the sign of a zero.
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // Seven bits per byte, lowest first, with the top bit set on each byte but the last. 300
    // becomes 0xAC 0x02: its low seven bits are 44, marked with 0x80, and 2 remains.
    void varint(uint32_t v) {
        while (v >= 0x80) {
            u8(uint8_t(v | 0x80));
            v >>= 7;
        }
        u8(uint8_t(v));
    }
    void blob(std::span<const uint8_t> s) {
        // The length goes first as four bytes, so the reader can check it before it copies
        // anything.
        u32(uint32_t(s.size()));
        b_.insert(b_.end(), s.begin(), s.end());
    }
    void str(std::string_view s) {
        blob(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }

  private:
    std::vector<uint8_t>& b_;
};

// Reads what Out writes. The position belongs to the caller and is moved through the reference, so
// several readers can carry on from one another over the same bytes. Reads return false when they
// cannot deliver; the value then stays unset, but the position may already have moved past a part
// that was read.
class In {
  public:
    In(std::span<const uint8_t> b, size_t& pos) : b_(b), pos_(pos) {}
    bool u8(uint8_t& v) {
        if (pos_ >= b_.size()) return false;
        v = b_[pos_++];
        return true;
    }
    bool u16(uint16_t& v) {
        uint64_t x;
        if (!le(2, x)) return false;
        v = uint16_t(x);
        return true;
    }
    bool u32(uint32_t& v) {
        uint64_t x;
        if (!le(4, x)) return false;
        v = uint32_t(x);
        return true;
    }
    bool u64(uint64_t& v) { return le(8, v); }
    bool s32(int32_t& v) {
        uint32_t x;
        if (!u32(x)) return false;
        v = int32_t(x);
        return true;
    }
    // Only finite values: a platform never reports anything else.
    bool f32(float& v) {
        uint32_t bits;
        if (!u32(bits)) return false;
        float f;
        std::memcpy(&f, &bits, 4);
        if (!std::isfinite(f)) return false;
        v = f;
        return true;
    }
    // At most 32 bits, in at most five bytes.
    bool varint(uint32_t& v) {
        uint32_t x = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t c;
            if (!u8(c)) return false;
            // Four bytes have given 28 bits, so the fifth may hold only the last four. This also
            // refuses a fifth byte that asks for a sixth.
            if (i == 4 && c > 0x0f) return false;
            x |= uint32_t(c & 0x7f) << (7 * i);
            if (!(c & 0x80)) {
                v = x;
                return true;
            }
        }
        return false;
    }
    bool blob(std::vector<uint8_t>& out, uint32_t limit = kMaxBlob) {
        uint32_t n;
        // The length is compared with the bytes that remain, not added to the position, so a huge
        // length cannot wrap round and pass. The limit is checked before any memory is taken for
        // the copy.
        if (!u32(n) || n > limit || n > b_.size() - pos_) return false;
        out.assign(b_.begin() + std::ptrdiff_t(pos_), b_.begin() + std::ptrdiff_t(pos_ + n));
        pos_ += n;
        return true;
    }
    bool str(std::string& out) {
        std::vector<uint8_t> b;
        if (!blob(b)) return false;
        out.assign(b.begin(), b.end());
        return true;
    }

  private:
    bool le(int n, uint64_t& v) {
        // Nothing is read and the position stays put unless all n bytes are there. The subtraction
        // relies on the position never being past the end.
        if (b_.size() - pos_ < size_t(n)) return false;
        uint64_t x = 0;
        for (int i = 0; i < n; ++i)
            x |= uint64_t(b_[pos_ + size_t(i)]) << (8 * i);
        pos_ += size_t(n);
        v = x;
        return true;
    }
    std::span<const uint8_t> b_;
    size_t& pos_;
};

// Tests the bits, not the value: minus zero equals 0.0 in a comparison but has its sign bit set.
// It counts as nonzero here and is stored, so it comes back with its sign.
bool nonzero(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits != 0;
}

// What a record holds beside the keys.
enum : uint8_t {
    kPartMouse = 1,
    kPartSuspended = 2,
    kPartTouches = 4,
    kPartPad0 = 8,  // pads 0..3: bits 3..6
};

}  // namespace

// [SECTION] input records
void replay_encode_input(const InputFrame& in, std::vector<uint8_t>& bytes) {
    // The record is added to the end of bytes, which is not cleared. Parts that hold only default
    // values are left out, so an input with nothing pressed, touched or connected takes two bytes:
    // no keys and no parts.
    Out out(bytes);
    uint32_t keys = 0;
    for (int k = 0; k < kKeyCount; ++k)
        if (in.keys[size_t(k)]) keys |= 1u << k;
    // The parts are worked out before anything is written, because their byte comes ahead of them
    // and tells the decoder which ones follow.
    uint8_t parts = 0;
    if (nonzero(in.mouse_x) || nonzero(in.mouse_y) || in.mouse_left || in.mouse_right)
        parts |= kPartMouse;
    if (in.suspended) parts |= kPartSuspended;
    for (const TouchPoint& t : in.touches)
        if (t.down || nonzero(t.x) || nonzero(t.y)) parts |= kPartTouches;
    for (int p = 0; p < kMaxPads; ++p) {
        const PadState& pad = in.pads[size_t(p)];
        bool any = pad.connected;
        for (bool b : pad.buttons)
            any = any || b;
        for (float a : pad.axes)
            any = any || nonzero(a);
        // Pad p has bit 3 + p, so pad 2 sets 8 << 2 = 32. A pad at rest but connected still needs
        // its record.
        if (any) parts |= uint8_t(kPartPad0 << p);
    }
    out.varint(keys);
    out.u8(parts);
    if (parts & kPartMouse) {
        out.f32(in.mouse_x);
        out.f32(in.mouse_y);
        // Left is 1 and right is 2, so both together give 3, the largest value the decoder
        // accepts.
        out.u8(uint8_t((in.mouse_left ? 1 : 0) | (in.mouse_right ? 2 : 0)));
    }
    if (parts & kPartTouches) {
        // Down and position are separate masks, since a touch can have one without the other: a
        // lifted finger may still carry its last place, and a finger at 0,0 has no coordinates to
        // store.
        uint8_t down = 0, placed = 0;
        for (int t = 0; t < kMaxTouches; ++t) {
            const TouchPoint& tp = in.touches[size_t(t)];
            if (tp.down) down |= uint8_t(1 << t);
            if (nonzero(tp.x) || nonzero(tp.y)) placed |= uint8_t(1 << t);
        }
        out.u8(down);
        out.u8(placed);
        for (int t = 0; t < kMaxTouches; ++t)
            if (placed & (1 << t)) {
                out.f32(in.touches[size_t(t)].x);
                out.f32(in.touches[size_t(t)].y);
            }
    }
    for (int p = 0; p < kMaxPads; ++p) {
        // Pads follow in rising order without a number of their own; the bits in parts tell the
        // decoder whose record comes next.
        if (!(parts & (kPartPad0 << p))) continue;
        const PadState& pad = in.pads[size_t(p)];
        uint32_t buttons = 0;
        for (int b = 0; b < kPadButtonCount; ++b)
            if (pad.buttons[size_t(b)]) buttons |= 1u << b;
        uint8_t axes = 0;
        for (int a = 0; a < kPadAxisCount; ++a)
            if (nonzero(pad.axes[size_t(a)])) axes |= uint8_t(1 << a);
        out.u8(pad.connected ? 1 : 0);
        out.varint(buttons);
        // The mask says which axes follow, so an axis at zero costs no bytes and the others take
        // four each.
        out.u8(axes);
        for (int a = 0; a < kPadAxisCount; ++a)
            if (axes & (1 << a)) out.f32(pad.axes[size_t(a)]);
    }
}

bool replay_decode_input(std::span<const uint8_t> bytes, size_t& pos, InputFrame& result) {
    In in(bytes, pos);
    // Filled apart from result and copied over only at the end, so a record that fails leaves the
    // caller's frame as it was. Parts missing from the record keep the zeros set here.
    InputFrame f{};
    uint32_t keys;
    uint8_t parts;
    // A bit beyond the last key cannot come from the encoder and means damage. The shift needs
    // kKeyCount to stay below 32.
    if (!in.varint(keys) || keys >> kKeyCount) return false;
    // Three bits for mouse, suspended and touches, then one per pad: with four pads the shift is
    // 7, so a byte of 0x80 or more is refused.
    if (!in.u8(parts) || parts >> (3 + kMaxPads)) return false;
    for (int k = 0; k < kKeyCount; ++k)
        f.keys[size_t(k)] = (keys >> k) & 1u;
    f.suspended = parts & kPartSuspended;
    if (parts & kPartMouse) {
        uint8_t buttons;
        if (!in.f32(f.mouse_x) || !in.f32(f.mouse_y) || !in.u8(buttons) || buttons > 3)
            return false;
        f.mouse_left = buttons & 1;
        f.mouse_right = buttons & 2;
    }
    if (parts & kPartTouches) {
        uint8_t down, placed;
        // Both masks are checked against the number of touches, as with the keys, before their
        // bits are used.
        if (!in.u8(down) || !in.u8(placed) || down >> kMaxTouches || placed >> kMaxTouches)
            return false;
        for (int t = 0; t < kMaxTouches; ++t) {
            TouchPoint& tp = f.touches[size_t(t)];
            tp.down = (down >> t) & 1;
            if ((placed >> t) & 1)
                if (!in.f32(tp.x) || !in.f32(tp.y)) return false;
        }
    }
    for (int p = 0; p < kMaxPads; ++p) {
        if (!(parts & (kPartPad0 << p))) continue;
        PadState& pad = f.pads[size_t(p)];
        uint8_t connected, axes;
        uint32_t buttons;
        if (!in.u8(connected) || connected > 1) return false;
        // The buttons and the axis mask are held to their counts too, so the loops below cover
        // each bit that can be set.
        if (!in.varint(buttons) || buttons >> kPadButtonCount) return false;
        if (!in.u8(axes) || axes >> kPadAxisCount) return false;
        pad.connected = connected;
        for (int b = 0; b < kPadButtonCount; ++b)
            pad.buttons[size_t(b)] = (buttons >> b) & 1u;
        for (int a = 0; a < kPadAxisCount; ++a)
            if ((axes >> a) & 1)
                if (!in.f32(pad.axes[size_t(a)])) return false;
    }
    result = f;
    return true;
}

InputFrame ReplayInputStream::append(const InputFrame& in) {
    scratch_.clear();
    replay_encode_input(in, scratch_);
    // Frames are compared in their encoded form, so two inputs are the same exactly when their
    // records are.
    if (current_count_ > 0 && scratch_ == current_) {
        ++current_count_;
    } else {
        // The open run is written only when a different input ends it, because its count comes
        // before the record and is not known earlier. Inputs A, A, A, B leave "3 A" in closed_ and
        // B open with a count of 1.
        if (current_count_ > 0) {
            Out(closed_).varint(current_count_);
            closed_.insert(closed_.end(), current_.begin(), current_.end());
        }
        // The swap makes the new record the open one and keeps the old buffer as scratch space for
        // the next call.
        current_.swap(scratch_);
        current_count_ = 1;
    }
    ++frames_;
    // Read back what was just written: the frame runs on the record itself,
    // so playing the record again cannot come out any other way.
    InputFrame back{};
    size_t pos = 0;
    replay_decode_input(current_, pos, back);
    return back;
}

std::vector<uint8_t> ReplayInputStream::bytes() const {
    // Works on a copy and adds the open run to it, so the stream itself is unchanged and can go on
    // taking frames.
    std::vector<uint8_t> all = closed_;
    if (current_count_ > 0) {
        Out(all).varint(current_count_);
        all.insert(all.end(), current_.begin(), current_.end());
    }
    return all;
}

bool ReplayInputCursor::next(InputFrame& out) {
    // The last run is used up, so the next is decoded once and then handed out count times. A
    // count of 3 gives this frame and leaves 2 for later calls.
    if (left_in_run_ == 0) {
        if (pos_ >= bytes_.size()) return false;
        In in(bytes_, pos_);
        uint32_t count;
        // A count of zero has to be refused: the decrement below would wrap it round to over four
        // billion frames.
        if (!in.varint(count) || count == 0) return false;
        if (!replay_decode_input(bytes_, pos_, run_)) return false;
        left_in_run_ = count;
    }
    --left_in_run_;
    out = run_;
    return true;
}

const ReplayCheckpoint* Replay::checkpoint_at(uint32_t f) const {
    // Finds the first checkpoint at or after f by halving, which needs the frames in rising order.
    // With hashes at 0, 60 and 120, f = 60 ends on index 1 and matches; f = 70 ends on index 2,
    // where 120 is not 70, so the result is null.
    size_t lo = 0, hi = checkpoints.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (checkpoints[mid].frame < f)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < checkpoints.size() && checkpoints[lo].frame == f ? &checkpoints[lo] : nullptr;
}

// [SECTION] files
uint64_t replay_hash(std::string_view bytes) {
    // This is 64-bit FNV-1a with its standard starting value and prime. Both the state hashes and
    // the file checksum use it, so changing it would make existing replays fail.
    uint64_t h = 0xcbf29ce484222325ULL;
    // The bytes are taken as unsigned: a negative char would be widened with ones and disturb the
    // upper bits of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

namespace {
uint64_t hash_bytes(std::span<const uint8_t> b) {
    return replay_hash(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}
}  // namespace

std::vector<uint8_t> replay_write(const Replay& r) {
    std::vector<uint8_t> bytes;
    Out out(bytes);
    for (char c : kMagic)
        out.u8(uint8_t(c));
    // A run recorded from its start in the room it was started in is written
    // in the format before: format 3 is the run from its first room.
    const uint16_t format = r.header.from_first_room ? kReplayFormatVersion : 2;
    out.u16(format);
    const ReplayHeader& h = r.header;
    // From here the order is fixed by the long condition in replay_parse. The fields carry no
    // names or tags, so moving one shifts all that follow.
    out.str(h.game_version);
    out.u64(h.seed);
    out.u64(h.rng_state);
    out.u64(h.rng_stream);
    out.u64(h.start_frame);
    out.u64(h.start_world_frame);
    out.s32(h.start_next_id);
    out.s32(h.floor_id);
    out.s32(h.save_slot);
    out.s32(h.mode);
    out.s32(h.fade);
    out.s32(h.runtime_type);
    out.str(h.system_language);
    out.s32(h.language);
    out.s32(h.display_width);
    out.s32(h.display_height);
    out.blob(h.profile);
    out.blob(h.config);
    out.str(h.end_reason);
    out.s32(h.assist.game_speed);
    out.s32(h.assist.extra_hp);
    out.s32(h.assist.invincible);
    out.s32(h.assist.arc_preview);
    // Only a run recorded from its first room has these values; the reader decides by the format
    // number whether to expect them.
    if (format >= 3) {
        out.s32(h.room_next_id);
        out.u64(h.room_rng_state);
        out.u64(h.room_rng_stream);
        out.blob(h.room_input);
        out.str(h.lasting);
    }
    out.u32(r.frame_count);
    out.u32(r.checkpoint_interval);
    out.u32(uint32_t(r.checkpoints.size()));
    // Twelve bytes each, four for the frame and eight for the hash; the reader counts on that
    // size.
    for (const ReplayCheckpoint& c : r.checkpoints) {
        out.u32(c.frame);
        out.u64(c.hash);
    }
    out.blob(r.inputs);
    // The hash is worked out before its own bytes are appended, so it covers all that comes before
    // it, from the magic on.
    out.u64(hash_bytes(bytes));
    return bytes;
}

// Returns false with a reason in error at the first check that fails; result is written only when
// the whole file has passed. The size test asks for magic, format and checksum, 4 + 2 + 8 = 14
// bytes, which the reads ahead of the header rely on.
bool replay_parse(std::span<const uint8_t> bytes, Replay& result, std::string& error) {
    // The file's own checksum first: a damaged file says so, whatever part
    // of it was hit.
    if (bytes.size() < sizeof kMagic + 2 + 8 ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file";
        return false;
    }
    size_t pos = sizeof kMagic;
    In in(bytes, pos);
    uint16_t format;
    in.u16(format);
    // Tested ahead of the checksum, so a file in a format this build does not know is reported as
    // that and not as damaged.
    if (format < kReplayOldestFormat || format > kReplayFormatVersion) {
        error = "replay format " + std::to_string(format) + ", this build reads formats " +
                std::to_string(kReplayOldestFormat) + " to " + std::to_string(kReplayFormatVersion);
        return false;
    }
    const std::span<const uint8_t> body = bytes.first(bytes.size() - 8);
    // The reader moves the position it is given, so the checksum is read through a separate one
    // and pos stays behind the format number.
    size_t tail = body.size();
    uint64_t sum;
    In(bytes, tail).u64(sum);
    if (sum != hash_bytes(body)) {
        error = "the replay is damaged or cut short (its checksum does not match)";
        return false;
    }
    Replay r;
    ReplayHeader& h = r.header;
    // Shares pos with the reader above and so goes on right after the format. Its span stops
    // before the checksum, which can therefore not be taken for data.
    In b(body, pos);
    uint32_t checkpoints = 0;
    // The lasting instances' fields hold the language table's texts: longer
    // than the other strings may be.
    std::vector<uint8_t> lasting;
    // Reads stop at the first one that fails. A format older than a group of fields skips it,
    // which leaves the header's defaults in place.
    bool ok = b.str(h.game_version) && b.u64(h.seed) && b.u64(h.rng_state) && b.u64(h.rng_stream) &&
              b.u64(h.start_frame) && b.u64(h.start_world_frame) && b.s32(h.start_next_id) &&
              b.s32(h.floor_id) && b.s32(h.save_slot) && b.s32(h.mode) && b.s32(h.fade) &&
              b.s32(h.runtime_type) && b.str(h.system_language) && b.s32(h.language) &&
              b.s32(h.display_width) && b.s32(h.display_height) && b.blob(h.profile) &&
              b.blob(h.config) && b.str(h.end_reason) &&
              (format < 2 || (b.s32(h.assist.game_speed) && b.s32(h.assist.extra_hp) &&
                              b.s32(h.assist.invincible) && b.s32(h.assist.arc_preview))) &&
              (format < 3 ||
               (b.s32(h.room_next_id) && b.u64(h.room_rng_state) && b.u64(h.room_rng_stream) &&
                b.blob(h.room_input) && b.blob(lasting, uint32_t(body.size())))) &&
              b.u32(r.frame_count) && b.u32(r.checkpoint_interval) && b.u32(checkpoints);
    if (!ok) {
        error = "the replay's header is cut short or damaged";
        return false;
    }
    h.from_first_room = format >= 3;
    h.lasting.assign(lasting.begin(), lasting.end());
    if (h.from_first_room) {
        // The stored input must be one whole record with nothing behind it. The decoded frame is
        // not kept; this only proves that the bytes can be read later.
        size_t at = 0;
        InputFrame before;
        if (!replay_decode_input(h.room_input, at, before) || at != h.room_input.size()) {
            error = "the replay's input before its first frame is damaged";
            return false;
        }
    }
    if (r.frame_count == 0 || r.frame_count > kReplayMaxFrames) {
        error = "the replay holds " + std::to_string(r.frame_count) + " frames";
        return false;
    }
    // Speed must lie in its range and on one of its steps, and the two switches must be 0 or 1.
    const RunAssist& a = h.assist;
    if (a.game_speed < RunAssist::kSpeedMin || a.game_speed > RunAssist::kSpeedMax ||
        a.game_speed % RunAssist::kSpeedStep != 0 || a.extra_hp < 0 ||
        a.extra_hp > RunAssist::kExtraHpMax || (a.invincible != 0 && a.invincible != 1) ||
        (a.arc_preview != 0 && a.arc_preview != 1)) {
        error = "the replay's assists are not ones the game offers";
        return false;
    }
    if (h.display_width <= 0 || h.display_height <= 0 || h.display_width > 16384 ||
        h.display_height > 16384) {
        error = "the replay's display size is not a real one";
        return false;
    }
    // There cannot be more hashes than frames, and twelve bytes for each must still be there. This
    // comes before the resize, so a damaged count cannot ask for a huge amount of memory, and it
    // means the reads in the loop cannot run short.
    if (checkpoints > r.frame_count || size_t(checkpoints) * 12 > body.size() - pos) {
        error = "the replay's state hashes are cut short";
        return false;
    }
    r.checkpoints.resize(checkpoints);
    for (uint32_t i = 0; i < checkpoints; ++i) {
        ReplayCheckpoint& c = r.checkpoints[i];
        b.u32(c.frame);
        b.u64(c.hash);
        // Each frame must exist in the run and be later than the one before: checkpoint_at
        // searches by halving and would miss entries in a list that is out of order or has
        // doubles.
        if (c.frame >= r.frame_count || (i > 0 && c.frame <= r.checkpoints[i - 1].frame)) {
            error = "the replay's state hashes are out of order";
            return false;
        }
    }
    // The records may be as long as the body, beyond the usual limit for blobs, and must end
    // exactly where the body does.
    if (!b.blob(r.inputs, uint32_t(body.size())) || pos != body.size()) {
        error = "the replay's input records are cut short or followed by stray bytes";
        return false;
    }
    // Every record is read once here, so playback never meets a bad one.
    uint64_t frames = 0;
    // The loop has no step of its own: the reader and the decoder both move p to the next record.
    for (size_t p = 0; p < r.inputs.size();) {
        In rec(r.inputs, p);
        uint32_t count;
        InputFrame f;
        if (!rec.varint(count) || count == 0 || !replay_decode_input(r.inputs, p, f)) {
            error = "the replay's input records are damaged";
            return false;
        }
        frames += count;
        // Once the total is past the header's count the file is wrong whatever follows, so the
        // rest need not be read. The message below then gives the total up to this record.
        if (frames > r.frame_count) break;
    }
    if (frames != r.frame_count) {
        error = "the replay's input records hold " + std::to_string(frames) +
                " frames, its header says " + std::to_string(r.frame_count);
        return false;
    }
    result = std::move(r);
    return true;
}

// Kept apart from replay_parse, so a replay from another version can still be opened and its
// header read; a caller that depends on the same game code has to ask here as well.
bool replay_check_version(const Replay& r, std::string& error) {
    if (r.header.game_version == kGameVersion) return true;
    error = "the replay was recorded by another version of the game (" + r.header.game_version +
            "; this is " + std::string(kGameVersion) + ")";
    return false;
}

}  // namespace zk
