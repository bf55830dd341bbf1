// A sprite's frames as runs of opaque and mixed pixels, the mixed ones
// premultiplied (see FrameRuns in sprite.h). Made once when a sprite is
// loaded; the blit in raster.cpp walks them row by row.
#include <algorithm>
#include <vector>

#include "engine/render/blend_rows.h"
#include "engine/render/sprite.h"

namespace zk {

FrameRuns make_frame_runs(const Image& img) {
    FrameRuns fr;
    fr.w = img.w, fr.h = img.h;
    fr.source = img.rgba.data();
    if (img.empty() || img.w > 0xFFFF || img.rgba.size() < size_t(img.w) * size_t(img.h) * 4) {
        fr.source = nullptr;  // never matches: drawn the plain way
        return fr;
    }
    // A mixed run may hold any pixels (an opaque one is s 255 + d 0, a clear
    // one d 255 + 0, both exact), so short clear gaps and short opaque
    // stretches go into the mixed runs around them, and mixed runs grow to
    // whole groups of four where the row has room: the kernels then work
    // four pixels at a time with few ends.
    constexpr int kMinGap = 4, kMinOpaque = 8;
    fr.row_first.reserve(size_t(img.h) + 1);
    std::vector<uint8_t> kind(size_t(img.w));  // 0 clear, 1 opaque, 2 mixed
    for (int y = 0; y < img.h; ++y) {
        fr.row_first.push_back(uint32_t(fr.runs.size()));
        const uint8_t* row = img.at(0, y);
        for (int x = 0; x < img.w; ++x) {
            const uint8_t a = row[4 * x + 3];
            kind[size_t(x)] = a == 0 ? 0 : a == 255 ? 1 : 2;
        }
        // Stretches of drawn pixels, split by clear gaps of kMinGap or more.
        int x = 0;
        while (x < img.w) {
            if (kind[size_t(x)] == 0) {
                ++x;
                continue;
            }
            int end = x + 1, last = x;  // last: the stretch's last drawn pixel
            while (end < img.w) {
                if (kind[size_t(end)] != 0) {
                    last = end++;
                    continue;
                }
                if (end - last >= kMinGap) break;
                ++end;
            }
            end = last + 1;
            // Opaque stretches of kMinOpaque or more are copies; the rest is mixed.
            int m = x;  // start of the pending mixed part
            int i = x;
            auto emit_mixed = [&](int a, int b) {
                if (a >= b) return;
                FrameRuns::Run run;
                run.x0 = uint16_t(a), run.x1 = uint16_t(b);
                run.mixed = uint32_t(fr.add.size() / 4);
                for (int p = a; p < b; ++p) {
                    const uint8_t* px = row + 4 * p;
                    const int pa = px[3];
                    for (int k = 0; k < 3; ++k) {
                        fr.over.push_back(uint16_t(px[k] * pa));
                        fr.add.push_back(uint8_t(detail::div255(px[k] * pa)));
                    }
                    fr.over.push_back(uint16_t(255 - pa));
                    fr.add.push_back(uint8_t(pa));
                }
                fr.runs.push_back(run);
            };
            while (i < end) {
                if (kind[size_t(i)] != 1) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && kind[size_t(j)] == 1)
                    ++j;
                if (j - i >= kMinOpaque) {
                    // The mixed part before grows to groups of four into it.
                    int a = i + (4 - (i - m) % 4) % 4;
                    if (i == m) a = i;
                    if (j - a < kMinOpaque) a = i;
                    emit_mixed(m, a);
                    FrameRuns::Run run;
                    run.x0 = uint16_t(a), run.x1 = uint16_t(j);
                    run.mixed = FrameRuns::kOpaque;
                    fr.runs.push_back(run);
                    m = j;
                }
                i = j;
            }
            // The last mixed part grows into the clear pixels after it.
            int b = end;
            if (m < end) b = std::min(img.w, end + (4 - (end - m) % 4) % 4);
            // At the frame's edge it takes from the opaque run before it.
            const int need = (4 - (b - m) % 4) % 4;
            if (m < b && need > 0 && fr.runs.size() > fr.row_first.back()) {
                FrameRuns::Run& before = fr.runs.back();
                if (before.mixed == FrameRuns::kOpaque && before.x1 == m &&
                    before.x1 - before.x0 - need >= kMinOpaque) {
                    before.x1 = uint16_t(before.x1 - need);
                    m -= need;
                }
            }
            emit_mixed(m, b);
            x = b;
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
