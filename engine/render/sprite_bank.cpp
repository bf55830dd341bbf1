/*
 * Turns picture files and their notes into sprites held by name. load_folder reads each PNG,
 * parses the notes beside it, cuts the strip into frames and passes the result to add, which also
 * prepares the frames for fast drawing. Faults in the notes or the strip's shape are gathered as
 * text and reported, and the sprite is still built with defaults or clamped values where possible.
 * Lookups go through find; get adds the fallback checker and remembers which missing names it has
 * already reported.
 */
#include "engine/render/sprite_bank.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/render/png.h"
#include "engine/render/report.h"

namespace zk {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Whitespace-separated integers; false unless exactly `count` are present.
bool parse_ints(std::string_view s, int* out, int count) {
    int got = 0;
    while (true) {
        s = trim(s);
        if (s.empty()) break;
        // Text is left after count numbers, so the line has too many. Stopping here also keeps the
        // write below inside out.
        if (got == count) return false;
        size_t end = 0;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t')
            ++end;
        std::string_view tok = s.substr(0, end);
        // from_chars does not accept a leading plus, so one is dropped: "+5" reads as 5.
        if (!tok.empty() && tok.front() == '+') tok.remove_prefix(1);
        auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), out[got]);
        // This refuses non-numbers and values too big for int, then tokens with a tail such as
        // "12px", where p stops before the end, and a lone "+", which is empty by now. Earlier
        // numbers may already be in out, so callers must not use it after false.
        if (ec != std::errc() || p != tok.data() + tok.size() || tok.empty()) return false;
        ++got;
        s.remove_prefix(end);
    }
    return got == count;
}

}  // namespace

SpriteMeta parse_sprite_meta(std::string_view text) {
    SpriteMeta meta;
    int line_no = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        // On a last line without a newline nl is npos, and substr then takes all that remains; the
        // next statement empties text, which ends the loop.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++line_no;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        // Captures line_no by reference but is made anew for each line, after blank and comment
        // lines have been counted, so the number matches the file as an editor shows it.
        auto problem = [&](const std::string& what) {
            meta.problems.push_back("line " + std::to_string(line_no) + ": " + what);
        };
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem("expected key = value");
            continue;
        }
        // Only the first '=' splits the line, so a second one stays in the value and makes the
        // number parsing fail.
        std::string_view key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        int v[4];
        // A key given twice takes its last good value, since a bad line changes nothing in meta.
        if (key == "frames") {
            if (!parse_ints(value, v, 1) || v[0] < 1)
                problem("frames needs one whole number of at least 1");
            else
                meta.frames = v[0];
        } else if (key == "origin") {
            if (!parse_ints(value, v, 2))
                problem("origin needs two whole numbers: X Y");
            else
                meta.xorigin = v[0], meta.yorigin = v[1];
        } else if (key == "bbox") {
            // parse_ints must come first: v is uninitialised, and the short circuit keeps the
            // comparisons from reading it after a failed parse. Equal edges pass, because the box
            // is inclusive and L = R is one pixel wide.
            if (!parse_ints(value, v, 4) || v[2] < v[0] || v[3] < v[1]) {
                problem("bbox needs four whole numbers L T R B with R >= L and B >= T");
            } else {
                meta.has_bbox = true;
                meta.bbox_left = v[0], meta.bbox_top = v[1];
                meta.bbox_right = v[2], meta.bbox_bottom = v[3];
            }
        } else {
            problem("unknown key '" + std::string(key) + "'");
        }
    }
    return meta;
}

void sprite_tight_bbox(Sprite& spr) {
    // Starts inside out, so the first drawn pixel sets all four edges. r still being -1 afterwards
    // means that no pixel was drawn.
    int l = spr.width, t = spr.height, r = -1, b = -1;
    for (const Image& f : spr.frames)
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                if (f.at(x, y)[3] != 0) {
                    l = std::min(l, x), r = std::max(r, x);
                    t = std::min(t, y), b = std::max(b, y);
                }
    if (r < 0) l = 0, t = 0, r = spr.width - 1, b = spr.height - 1;
    spr.bbox_left = l, spr.bbox_top = t, spr.bbox_right = r, spr.bbox_bottom = b;
}

std::optional<Sprite> sprite_from_strip(std::string name, const Image& strip,
                                        const SpriteMeta& meta,
                                        std::vector<std::string>* problems) {
    auto problem = [&](const std::string& what) {
        if (problems) problems->push_back(name + ": " + what);
    };
    if (strip.empty()) {
        problem("empty picture");
        return std::nullopt;
    }
    int n = std::max(1, meta.frames);
    // Capping n at the strip's width keeps every frame at least one pixel wide, so fw below cannot
    // be 0 and the clamps to fw - 1 stay valid.
    if (n > strip.w) {
        problem(std::to_string(n) + " frames in a strip " + std::to_string(strip.w) +
                " px wide; using " + std::to_string(strip.w));
        n = strip.w;
    }
    // Integer division leaves the remainder at the right edge: a 100 px strip with 3 frames gives
    // 33 px each and drops 1 column.
    int fw = strip.w / n;
    if (strip.w % n != 0)
        problem("strip width " + std::to_string(strip.w) + " is not a multiple of " +
                std::to_string(n) + " frames; dropping " + std::to_string(strip.w % n) +
                " columns");
    Sprite spr;
    spr.name = std::move(name);
    spr.width = fw;
    spr.height = strip.h;
    spr.xorigin = meta.xorigin;
    spr.yorigin = meta.yorigin;
    spr.frames.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Image f(fw, strip.h);
        // The frames lie side by side, so a frame's rows are not contiguous in the strip and are
        // copied one by one, four bytes to a pixel.
        for (int y = 0; y < strip.h; ++y)
            std::copy_n(strip.at(i * fw, y), size_t(fw) * 4, f.at(0, y));
        spr.frames.push_back(std::move(f));
    }
    if (meta.has_bbox) {
        int l = std::clamp(meta.bbox_left, 0, fw - 1),
            t = std::clamp(meta.bbox_top, 0, strip.h - 1);
        // The lower limit is the clamped left or top edge, so the box cannot turn inside out. In a
        // 32 px wide frame, L = 40 and R = 50 both become 31, a box one pixel wide.
        int r = std::clamp(meta.bbox_right, l, fw - 1),
            b = std::clamp(meta.bbox_bottom, t, strip.h - 1);
        if (l != meta.bbox_left || t != meta.bbox_top || r != meta.bbox_right ||
            b != meta.bbox_bottom)
            problem("bbox reaches outside the " + std::to_string(fw) + " x " +
                    std::to_string(strip.h) + " frame; clamped");
        spr.bbox_left = l, spr.bbox_top = t, spr.bbox_right = r, spr.bbox_bottom = b;
    } else {
        sprite_tight_bbox(spr);
    }
    return spr;
}

Sprite make_fallback_sprite() {
    Sprite spr;
    spr.name = "fallback";
    spr.width = spr.height = 16;
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = img.at(x, y);
            // Squares are 4 px wide: pixel (5, 0) gives 1 + 0, odd, so black; pixel (5, 5) gives 1
            // + 1, even, so magenta.
            bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = magenta ? 255 : 0, p[1] = 0, p[2] = magenta ? 255 : 0, p[3] = 255;
        }
    spr.frames.push_back(std::move(img));
    spr.bbox_left = spr.bbox_top = 0;
    spr.bbox_right = spr.bbox_bottom = 15;
    return spr;
}

// The fallback does not pass through add, so its runs have to be made here.
SpriteBank::SpriteBank() : fallback_(make_fallback_sprite()) {
    prepare_sprite(fallback_);
}

int SpriteBank::load_folder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto report = [this](const std::string& line) {
        problems_.push_back(line);
        render_report(line);
    };
    if (!fs::is_directory(dir, ec)) {
        report("sprite folder " + dir + " not found");
        return 0;
    }
    std::vector<fs::path> pngs;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
            pngs.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of loading and of the reported
    // problems repeatable.
    std::sort(pngs.begin(), pngs.end());
    int loaded = 0;
    for (const fs::path& png : pngs) {
        std::string name = png.stem().string();
        std::string error;
        auto img = read_png_file(png.string(), &error);
        if (!img) {
            report(name + ": " + error);
            continue;
        }
        // Declared inside the loop so that one sprite's notes do not carry over to the next. With
        // no notes file, or an unreadable one, the defaults stand: one frame, origin 0, 0 and a
        // tight box.
        SpriteMeta meta;
        fs::path notes = png;
        notes.replace_extension(".sprite");
        if (fs::exists(notes, ec)) {
            auto bytes = read_file_bytes(notes.string());
            if (!bytes) {
                report(name + ": cannot read " + notes.filename().string());
            } else {
                meta = parse_sprite_meta(
                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
                for (const std::string& p : meta.problems)
                    report(name + ".sprite " + p);
            }
        }
        std::vector<std::string> build_problems;
        auto spr = sprite_from_strip(name, *img, meta, &build_problems);
        for (const std::string& p : build_problems)
            report(p);
        if (!spr) continue;
        add(std::move(*spr));
        ++loaded;
    }
    return loaded;
}

const Sprite& SpriteBank::add(Sprite spr) {
    auto it = sprites_.find(spr.name);
    if (it != sprites_.end()) {
        *it->second = std::move(spr);
        // Assigning into the existing object keeps its address, which is what keeps earlier
        // pointers valid. The runs are remade because they must describe the new frames, whatever
        // runs the incoming sprite carried. References to the old frames inside the sprite do not
        // survive.
        prepare_sprite(*it->second);
        return *it->second;
    }
    // The key is copied out first, because spr, name included, is moved from in the next
    // statement.
    std::string name = spr.name;
    auto [pos, ok] = sprites_.emplace(std::move(name), std::make_unique<Sprite>(std::move(spr)));
    prepare_sprite(*pos->second);
    return *pos->second;
}

const Sprite* SpriteBank::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const Sprite& SpriteBank::get(std::string_view name) const {
    if (const Sprite* s = find(name)) return *s;
    // get is const, so the record of reported names and the problem list are mutable. Without the
    // record, a sprite drawn each frame would add a line each time. The map is not locked, so
    // concurrent calls to get need outside synchronisation.
    if (missing_reported_.find(name) == missing_reported_.end()) {
        missing_reported_.emplace(std::string(name), true);
        std::string line = "missing sprite " + std::string(name) + ", drawing the checker";
        problems_.push_back(line);
        render_report(line);
    }
    return fallback_;
}

std::vector<std::string> SpriteBank::names() const {
    // The map is ordered by key, so the names come out sorted without a separate sort.
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& [name, spr] : sprites_)
        out.push_back(name);
    return out;
}

}  // namespace zk
