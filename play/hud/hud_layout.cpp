// The HUD's layout rules: which heart frames are drawn and how far the
// charge fills, where the room strip's marks sit, which pool number shows.
#include "play/hud/hud_layout.h"
#include "engine/core/det_math.h"

#include <algorithm>
#include <cmath>

namespace zk {

int hud_heart_fill_rows(int charge) {
    if (charge <= 0) return 0;
    int rows = int(std::ceil(double(charge) / kChargePerLife * 12.0));
    return std::clamp(rows, 0, kHeartHeight);
}

std::vector<HeartPart> hud_heart_parts(int hp, int max_hp, int charge, double live_animate,
                                       double live_flash) {
    std::vector<HeartPart> out;
    for (int i = 0; i < max_hp; ++i) {
        out.push_back({i, kHeartFrameEmpty, kHeartHeight, 1});
        if (hp > i) out.push_back({i, kHeartFrameFull, kHeartHeight, 1});
        if (i == hp && charge > 0) {
            // The charge fills the first empty heart from the bottom, pulsing.
            int rows = hud_heart_fill_rows(charge);
            out.push_back(
                {i, kHeartFrameCharge, rows, 1 - 0.6 * std::min(1.0, live_animate / 0.5)});
            out.push_back({i, kHeartFrameFlash, rows, live_flash});
        } else if (charge <= 0 && i == hp - 1) {
            // A hit point just gained flashes on the last full heart.
            out.push_back({i, kHeartFrameFlash, kHeartHeight, live_flash});
        }
    }
    return out;
}

int hud_room_mark_count(int rooms_in_game, bool random_with_boss) {
    return rooms_in_game + (random_with_boss ? 1 : 0);
}

std::vector<RoomMark> hud_room_marks(int count, bool boss_last, int current, double centre_x) {
    std::vector<RoomMark> out;
    if (count < 2 || count > 10) return out;
    const int first = int(std::round(centre_x)) - int(std::floor((count - 1) * 6.0)) - 1;
    for (int i = 0; i < count; ++i) {
        RoomMark m;
        m.x = first + 12 * i;
        m.frame = boss_last && i == count - 1 ? 1 : 0;
        m.current = i == current;
        out.push_back(m);
    }
    return out;
}

std::string hud_room_pool_string(const Globals& g, int room) {
    const int f = g.floor_current;
    if (f < 0 || f >= int(g.floor_room.size())) return "";
    const std::vector<int>& list = g.floor_room[size_t(f)];
    if (list.size() < 3) return "";
    auto it = std::find(list.begin(), list.end(), room);
    if (it == list.end()) return "";
    return std::to_string(int(it - list.begin()) + 1);
}

double ease_quart_in_out(double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t < 0.5) return 0.5 * zk::det::pow(2 * t, 4);
    return 1 - 0.5 * zk::det::pow(2 - 2 * t, 4);
}

}  // namespace zk
