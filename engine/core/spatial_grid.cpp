#include "engine/core/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
bool same_box(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

void SpatialGrid::reset(int room_width, int room_height) {
    cols_ = std::max(1, (std::max(room_width, 1) + kCell - 1) / kCell);
    rows_ = std::max(1, (std::max(room_height, 1) + kCell - 1) / kCell);
    // Very large rooms would waste memory on a dense grid; cap the cell count
    // (border cells then simply hold more).
    while (size_t(cols_) * rows_ > (1u << 20)) {
        cols_ = std::max(1, cols_ / 2);
        rows_ = std::max(1, rows_ / 2);
    }
    cells_.assign(size_t(cols_) * rows_, {});
}

void SpatialGrid::cells_of(const Box& b, int& x0, int& y0, int& x1, int& y1) const {
    auto cell = [](int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); };
    x0 = std::clamp(cell(b.left), 0, cols_ - 1);
    x1 = std::clamp(cell(b.right), 0, cols_ - 1);
    y0 = std::clamp(cell(b.top), 0, rows_ - 1);
    y1 = std::clamp(cell(b.bottom), 0, rows_ - 1);
}

SpatialGrid::Entry* SpatialGrid::find(int cx, int cy, const Instance* inst) {
    for (Entry& e : cells_[size_t(cy) * cols_ + cx])
        if (e.inst == inst) return &e;
    return nullptr;
}

void SpatialGrid::insert(Instance* inst) {
    Box b = inst->box();
    inst->grid_box_ = b;
    if (b.empty()) {
        inst->in_grid_ = false;
        return;
    }
    int x0, y0, x1, y1;
    cells_of(b, x0, y0, x1, y1);
    const Entry e{b, inst->id, x0, y0, inst->kind, inst};
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx)
            cells_[size_t(cy) * cols_ + cx].push_back(e);
    inst->grid_x0_ = x0;
    inst->grid_y0_ = y0;
    inst->grid_x1_ = x1;
    inst->grid_y1_ = y1;
    inst->in_grid_ = true;
}

void SpatialGrid::remove(Instance* inst) {
    if (!inst->in_grid_) return;
    for (int cy = inst->grid_y0_; cy <= inst->grid_y1_; ++cy) {
        for (int cx = inst->grid_x0_; cx <= inst->grid_x1_; ++cx) {
            auto& v = cells_[size_t(cy) * cols_ + cx];
            if (Entry* e = find(cx, cy, inst)) {
                *e = v.back();
                v.pop_back();
            }
        }
    }
    inst->in_grid_ = false;
}

void SpatialGrid::update(Instance* inst) {
    Box b = inst->box();
    if (inst->in_grid_ && !b.empty()) {
        int x0, y0, x1, y1;
        cells_of(b, x0, y0, x1, y1);
        if (x0 == inst->grid_x0_ && y0 == inst->grid_y0_ && x1 == inst->grid_x1_ &&
            y1 == inst->grid_y1_) {
            // Same cells: only the kept boxes change.
            if (!same_box(b, inst->grid_box_)) {
                inst->grid_box_ = b;
                for (int cy = y0; cy <= y1; ++cy)
                    for (int cx = x0; cx <= x1; ++cx)
                        if (Entry* e = find(cx, cy, inst)) e->box = b;
            }
            return;
        }
    }
    remove(inst);
    insert(inst);
}

}  // namespace zk
