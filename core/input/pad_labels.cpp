#include "core/input/pad_labels.h"

#include "engine/core/key_codes.h"

namespace zk {

namespace {

struct PadLabels {
    const char* names[kPadControlCount];
};
// Slot order: d-pad up, left, right, down, Start, Select, south, east, left
// trigger, right trigger, west, north, left shoulder, right shoulder, right
// stick up, left, right, down, left stick up, left, right, down.
constexpr PadLabels kStandardLabels{
    {"D-Up",     "D-Left",  "D-Right", "D-Down",  "Start",    "Back",   "A",     "B",
     "LT",       "RT",      "X",       "Y",       "LB",       "RB",     "RS Up", "RS Left",
     "RS Right", "RS Down", "LS Up",   "LS Left", "LS Right", "LS Down"}};
constexpr PadLabels kPlayStationLabels{
    {"D-Up",     "D-Left",  "D-Right", "D-Down",   "Options",  "Share",  "Cross", "Circle",
     "L2",       "R2",      "Square",  "Triangle", "L1",       "R1",     "RS Up", "RS Left",
     "RS Right", "RS Down", "LS Up",   "LS Left",  "LS Right", "LS Down"}};
constexpr PadLabels kNintendoLabels{
    {"D-Up",     "D-Left",  "D-Right", "D-Down",  "+",        "-",      "B",     "A",
     "ZL",       "ZR",      "Y",       "X",       "L",        "R",      "RS Up", "RS Left",
     "RS Right", "RS Down", "LS Up",   "LS Left", "LS Right", "LS Down"}};

}  // namespace

const char* pad_control_label(int slot, PadFamily family) {
    if (slot < 0 || slot >= kPadControlCount) return "";
    switch (family) {
        case PadFamily::PlayStation:
            return kPlayStationLabels.names[slot];
        case PadFamily::Nintendo:
            return kNintendoLabels.names[slot];
        default:
            return kStandardLabels.names[slot];
    }
}

}  // namespace zk
