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
    filed_ = 0;
}

int SpatialGrid::find(const Cell& cell, const Instance* inst) {
    const size_t n = cell.size();
    for (size_t i = 0; i < n; ++i)
        if (cell[i].owner == inst) return int(i);
    return -1;
}

void SpatialGrid::file(Instance* inst, const Entry& e) {
    for (int cy = inst->grid_y0_; cy <= inst->grid_y1_; ++cy)
        for (int cx = inst->grid_x0_; cx <= inst->grid_x1_; ++cx) {
            cells_[size_t(cy) * cols_ + cx].push_back(e);
        }
    inst->in_grid_ = true;
    ++filed_;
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
    inst->grid_x0_ = x0;
    inst->grid_y0_ = y0;
    inst->grid_x1_ = x1;
    inst->grid_y1_ = y1;
    file(inst, Entry{b, inst->kind, inst});
}

void SpatialGrid::clear_cells() {
    for (Cell& c : cells_)
        c.clear();
    filed_ = 0;
}

void SpatialGrid::refile(Instance* inst) {
    file(inst, Entry{inst->grid_box_, inst->kind, inst});
}

void SpatialGrid::remove(Instance* inst) {
    if (!inst->in_grid_) return;
    for (int cy = inst->grid_y0_; cy <= inst->grid_y1_; ++cy) {
        for (int cx = inst->grid_x0_; cx <= inst->grid_x1_; ++cx) {
            Cell& cell = cells_[size_t(cy) * cols_ + cx];
            const int i = find(cell, inst);
            if (i < 0) continue;
            cell[size_t(i)] = cell.back();
            cell.pop_back();
        }
    }
    inst->in_grid_ = false;
    --filed_;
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
                    for (int cx = x0; cx <= x1; ++cx) {
                        Cell& cell = cells_[size_t(cy) * cols_ + cx];
                        const int i = find(cell, inst);
                        if (i >= 0) cell[size_t(i)].box = b;
                    }
            }
            return;
        }
    }
    remove(inst);
    insert(inst);
}

}  // namespace zk
