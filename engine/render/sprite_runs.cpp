// A sprite's frames as runs of opaque and mixed pixels, the mixed ones
// premultiplied, and as premultiplied spans for additive blending (see
// FrameRuns in sprite.h). Made once when a sprite is loaded; the blit in
// raster.cpp walks them row by row.
#include <algorithm>
#include <vector>

#include "engine/render/blend_rows.h"
#include "engine/render/sprite.h"

namespace zk {

namespace {

// The kernels take eight pixels at a time (four on plain SSE2), so runs are
// grown to whole groups of eight where the row has room. A mixed run may
// hold any pixels (an opaque one is s 255 + d 0, a clear one d 255 + 0, both
// exact), so clear gaps shorter than kMinGap and opaque stretches shorter
// than kMinOpaque are blended inside the mixed runs around them: a separate
// run costs more than blending them.
constexpr int kGroup = 8;
constexpr int kMinGap = 8;
constexpr int kMinOpaque = 16;

struct RowRun {
    int x0, x1;
    bool opaque;
};

// Splits one row into runs (kind: 0 clear, 1 opaque, 2 mixed per pixel).
void row_runs(const std::vector<uint8_t>& kind, int w, std::vector<RowRun>& out) {
    out.clear();
    int x = 0;
    while (x < w) {
        if (kind[size_t(x)] == 0) {
            ++x;
            continue;
        }
        // A stretch of drawn pixels, ended by a clear gap of kMinGap or more.
        int last = x, end = x + 1;
        while (end < w) {
            if (kind[size_t(end)] != 0) {
                last = end++;
                continue;
            }
            if (end - last >= kMinGap) break;
            ++end;
        }
        end = last + 1;
        // Long opaque stretches inside it are copies; the rest is mixed.
        int m = x;
        for (int i = x; i < end;) {
            if (kind[size_t(i)] != 1) {
                ++i;
                continue;
            }
            int j = i;
            while (j < end && kind[size_t(j)] == 1)
                ++j;
            if (j - i >= kMinOpaque) {
                if (m < i) out.push_back({m, i, false});
                out.push_back({i, j, true});
                m = j;
            }
            i = j;
        }
        if (m < end) out.push_back({m, end, false});
        x = end;
    }
    // Mixed runs grow to whole groups: into the clear pixels beside them,
    // then into the opaque runs beside them while those stay long.
    for (size_t i = 0; i < out.size(); ++i) {
        RowRun& r = out[i];
        if (r.opaque) continue;
        auto need = [&] { return (kGroup - (r.x1 - r.x0) % kGroup) % kGroup; };
        const int right_limit = i + 1 < out.size() ? out[i + 1].x0 : w;
        r.x1 += std::min(need(), right_limit - r.x1);
        const int left_limit = i > 0 ? out[i - 1].x1 : 0;
        r.x0 -= std::min(need(), r.x0 - left_limit);
        if (need() > 0 && i + 1 < out.size() && out[i + 1].opaque &&
            out[i + 1].x1 - out[i + 1].x0 - need() >= kMinOpaque && r.x1 == out[i + 1].x0) {
            const int n = need();
            r.x1 += n, out[i + 1].x0 += n;
        }
        if (need() > 0 && i > 0 && out[i - 1].opaque &&
            out[i - 1].x1 - out[i - 1].x0 - need() >= kMinOpaque && r.x0 == out[i - 1].x1) {
            const int n = need();
            r.x0 -= n, out[i - 1].x1 -= n;
        }
    }
}

}  // namespace

FrameRuns make_frame_runs(const Image& img) {
    FrameRuns fr;
    fr.w = img.w, fr.h = img.h;
    fr.source = img.rgba.data();
    if (img.empty() || img.w > 0xFFFF || img.rgba.size() < size_t(img.w) * size_t(img.h) * 4) {
        fr.source = nullptr;  // never matches: drawn the plain way
        return fr;
    }
    fr.row_first.reserve(size_t(img.h) + 1);
    fr.add_span.resize(size_t(img.h));
    fr.add.assign(size_t(img.w) * size_t(img.h) * 4, 0);
    std::vector<uint8_t> kind(size_t(img.w));  // 0 clear, 1 opaque, 2 mixed
    std::vector<RowRun> row;
    bool seen = false, one = true;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w && one; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[3] == 0) continue;
            if (!seen) {
                seen = true;
                std::copy(p, p + 3, fr.colour);
            }
            one = p[0] == fr.colour[0] && p[1] == fr.colour[1] && p[2] == fr.colour[2];
        }
    fr.one_colour = one;
    for (int y = 0; y < img.h; ++y) {
        fr.row_first.push_back(uint32_t(fr.runs.size()));
        const uint8_t* px = img.at(0, y);
        uint8_t* pm = fr.add.data() + size_t(y) * size_t(img.w) * 4;
        int first = img.w, last = -1;
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = px + 4 * x;
            const int a = p[3];
            kind[size_t(x)] = a == 0 ? 0 : a == 255 ? 1 : 2;
            if (a == 0) continue;
            first = std::min(first, x), last = x;
            for (int c = 0; c < 3; ++c)
                pm[4 * x + c] = uint8_t(detail::div255(p[c] * a));
        }
        // The additive span: the drawn pixels, grown to whole groups.
        if (last >= first) {
            int x0 = first, x1 = last + 1;
            const int need = (kGroup - (x1 - x0) % kGroup) % kGroup;
            const int right = std::min(need, img.w - x1);
            x1 += right;
            x0 -= std::min(need - right, x0);
            fr.add_span[size_t(y)] = {uint16_t(x0), uint16_t(x1)};
        }
        row_runs(kind, img.w, row);
        for (const RowRun& r : row) {
            FrameRuns::Run run;
            run.x0 = uint16_t(r.x0), run.x1 = uint16_t(r.x1);
            run.mixed = r.opaque ? FrameRuns::kOpaque : uint32_t(fr.over.size() / 4);
            if (!r.opaque)
                for (int x = r.x0; x < r.x1; ++x) {
                    const uint8_t* p = px + 4 * x;
                    const int a = p[3];
                    for (int c = 0; c < 3; ++c)
                        fr.over.push_back(uint16_t(p[c] * a));
                    fr.over.push_back(uint16_t(255 - a));
                }
            fr.runs.push_back(run);
        }
    }
    fr.row_first.push_back(uint32_t(fr.runs.size()));
    return fr;
}

void prepare_sprite(Sprite& spr) {
    spr.runs.clear();
    spr.runs.reserve(spr.frames.size());
    for (const Image& f : spr.frames)
        spr.runs.push_back(make_frame_runs(f));
}

}  // namespace zk
