/*
 * Keeps an index from grid cells to the instances whose boxes touch them, so that a box query
 * reads a few cells and not the whole room. An instance carries notes of its cells and filed box,
 * and removal relies on these notes, not on where the instance is now. Entries live in one shared
 * array laid out by a refill, with per-cell overflow lists for what does not fit. Single changes
 * go through insert, remove and update; a mass move runs begin_refill, the per-instance calls and
 * end_refill in that order.
 */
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
    // Rounds up to whole cells: a width of 288 gives (288 + 31) / 32 = 9 columns, and a width of 0
    // gives 1. The new cells have no room of their own, so inserts go to the overflow lists until
    // a refill lays them out.
    cols_ = std::max(1, (std::max(room_width, 1) + kCell - 1) / kCell);
    rows_ = std::max(1, (std::max(room_height, 1) + kCell - 1) / kCell);
    // Very large rooms would waste memory on a dense grid; cap the cell count
    // (border cells then simply hold more).
    while (size_t(cols_) * rows_ > (1u << 20)) {
        cols_ = std::max(1, cols_ / 2);
        rows_ = std::max(1, rows_ / 2);
    }
    ++changes_;
    cells_.assign(size_t(cols_) * rows_, {});
    more_.assign(size_t(cols_) * rows_, {});
    entries_.clear();
    filed_ = 0;
}

SpatialGrid::Entry* SpatialGrid::find(size_t c, const Instance* inst) {
    Cell& cell = cells_[c];
    Entry* e = entries_.data() + cell.begin;
    for (uint32_t k = 0; k < cell.count; ++k)
        if (e[k].owner == inst) return &e[k];
    if (cell.more)
        for (Entry& m : more_[c])
            if (m.owner == inst) return &m;
    return nullptr;
}

[[gnu::always_inline]] inline void SpatialGrid::add(size_t c, const Entry& e) {
    ++changes_;
    Cell& cell = cells_[c];
    if (cell.count < cell.room) {
        entries_[cell.begin + cell.count++] = e;
        return;
    }
    more_[c].push_back(e);
    cell.more = 1;
}

void SpatialGrid::drop(size_t c, const Instance* inst) {
    ++changes_;
    Cell& cell = cells_[c];
    Entry* e = entries_.data() + cell.begin;
    for (uint32_t k = 0; k < cell.count; ++k)
        if (e[k].owner == inst) {
            // The cell's last entry takes its place; an overflowing one moves
            // back into the cell's own room first.
            e[k] = e[--cell.count];
            // Overflow is used only while the cell's own room is full. Pulling one entry back
            // keeps that rule, so add can go by count < room alone.
            if (cell.more) {
                std::vector<Entry>& m = more_[c];
                e[cell.count++] = m.back();
                m.pop_back();
                cell.more = !m.empty();
            }
            return;
        }
    if (!cell.more) return;
    std::vector<Entry>& m = more_[c];
    for (size_t k = 0; k < m.size(); ++k)
        if (m[k].owner == inst) {
            m[k] = m.back();
            m.pop_back();
            cell.more = !m.empty();
            return;
        }
}

// Needs the noted cell range to be current: insert and refill_insert write it first, refill_keep
// relies on the old one.
[[gnu::always_inline]] inline void SpatialGrid::file(Instance* inst, const Entry& e) {
    for (int cy = inst->grid_y0_; cy <= inst->grid_y1_; ++cy)
        for (int cx = inst->grid_x0_; cx <= inst->grid_x1_; ++cx)
            add(size_t(cy) * cols_ + cx, e);
    inst->in_grid_ = true;
    ++filed_;
}

[[gnu::always_inline]] inline void SpatialGrid::note_cells(Instance* inst, const Box& b) {
    int x0, y0, x1, y1;
    cells_of(b, x0, y0, x1, y1);
    inst->grid_x0_ = x0;
    inst->grid_y0_ = y0;
    inst->grid_x1_ = x1;
    inst->grid_y1_ = y1;
}

void SpatialGrid::insert(Instance* inst) {
    Box b = inst->box();
    inst->grid_box_ = b;
    if (b.empty()) {
        inst->in_grid_ = false;
        return;
    }
    note_cells(inst, b);
    file(inst, Entry{b, inst->kind, inst});
}

void SpatialGrid::begin_refill() {
    ++changes_;
    refill_.clear();
    filed_ = 0;
}

void SpatialGrid::refill_insert(Instance* inst) {
    Box b = inst->box();
    inst->grid_box_ = b;
    if (b.empty()) {
        inst->in_grid_ = false;
        return;
    }
    note_cells(inst, b);
    refill_.push_back(inst);
}

void SpatialGrid::refill_keep(Instance* inst) {
    refill_.push_back(inst);
}

void SpatialGrid::end_refill() {
    // Count each cell's entries, lay the cells out one after another with a
    // little room to spare, then file every instance in order.
    for (Cell& c : cells_)
        c.count = 0;
    for (size_t c = 0; c < more_.size(); ++c)
        if (cells_[c].more) {
            more_[c].clear();
            cells_[c].more = 0;
        }
    for (const Instance* inst : refill_)
        for (int cy = inst->grid_y0_; cy <= inst->grid_y1_; ++cy)
            for (int cx = inst->grid_x0_; cx <= inst->grid_x1_; ++cx)
                ++cells_[size_t(cy) * cols_ + cx].count;
    uint32_t at = 0;
    for (Cell& c : cells_) {
        c.begin = at;
        c.room = c.count + kSpare;
        // `count` held the total and now restarts as the fill position for add. A cell with 3
        // entries got room for 4, so the filing below never overflows.
        c.count = 0;
        at += c.room;
    }
    entries_.resize(at);
    for (Instance* inst : refill_)
        file(inst, Entry{inst->grid_box_, inst->kind, inst});
    refill_.clear();
}

// Walks the cells noted at filing time, since the box may have moved since then.
void SpatialGrid::remove(Instance* inst) {
    if (!inst->in_grid_) return;
    for (int cy = inst->grid_y0_; cy <= inst->grid_y1_; ++cy)
        for (int cx = inst->grid_x0_; cx <= inst->grid_x1_; ++cx)
            drop(size_t(cy) * cols_ + cx, inst);
    inst->in_grid_ = false;
    --filed_;
}

// A small move within the same cell range changes the entries in place, which spares the drop and
// add. Otherwise the instance is taken out and filed anew; if its box has become empty, insert
// leaves it out.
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
                        if (Entry* e = find(size_t(cy) * cols_ + cx, inst)) e->box = b;
                ++changes_;
            }
            return;
        }
    }
    remove(inst);
    insert(inst);
}

}  // namespace zk
