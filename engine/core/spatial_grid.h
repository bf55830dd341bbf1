#pragma once
// [SECTION] Spatial index
// A uniform grid of 64-px cells over the room. Each instance with a
// collision box is filed under every cell its box touches; boxes outside the
// room are clamped to the border cells, so nothing is ever lost. Moving an
// instance only marks it (Tracked); the world re-files marked instances
// before the next query, so a frame in which 10,000 missiles move costs one
// re-filing pass, not one per query.
//
// A cell keeps what a query tests (each instance's box and kind) and the
// instance itself side by side in 32-byte entries, so that a query reads one
// cell's entries in a row and touches an instance only for an answer. An
// instance filed under several cells is reported once, from the first cell
// that it and the query share (worked out from the filed box, whose cells
// are a function of the box alone).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class SpatialGrid {
  public:
    // 32 px: a missile's box (about 7 px) lies in one cell most of the time,
    // and a cell of a crowded room holds a handful of entries.
    static constexpr int kCellShift = 5;
    static constexpr int kCell = 1 << kCellShift;  // px

    struct Entry {
        Box box;  // the instance's box when last filed
        const Kind* kind = nullptr;
        Instance* owner = nullptr;
    };
    static_assert(sizeof(Entry) <= 32);

    void reset(int room_width, int room_height);
    void insert(Instance* inst);
    void remove(Instance* inst);
    // Re-files an instance whose box may have changed.
    void update(Instance* inst);
    // Fills every cell again from scratch (when most instances moved, that
    // is cheaper than finding each one's entries): begin_refill, then
    // refill_insert for each instance with its new box or refill_keep for
    // one filed with the box it had, then end_refill. The instances' own
    // notes of where they were filed are kept for refill_keep.
    void begin_refill();
    void refill_insert(Instance* inst);
    void refill_keep(Instance* inst);
    void end_refill();
    // Instances filed.
    size_t filed() const { return filed_; }
    // Grows with every entry filed, dropped or given a new box.
    uint64_t changes() const { return changes_; }

    // Calls f(const Entry&, Instance* inst) once per instance filed in a cell
    // that the box touches; the caller tests kind and overlap (on the entry's
    // box) before it reads the instance.
    template <class F>
    void visit(const Box& b, F&& f) const {
        if (b.empty()) return;
        int x0, y0, x1, y1;
        cells_of(b, x0, y0, x1, y1);
        if (x0 == x1 && y0 == y1) {
            // Most queries (a missile's box) lie in one cell, where each
            // instance is filed once: no first-cell test needed.
            const size_t c = size_t(y0) * cols_ + x0;
            const Cell& cell = cells_[c];
            const Entry* e = entries_.data() + cell.begin;
            for (uint32_t k = 0; k < cell.count; ++k)
                f(e[k], e[k].owner);
            if (cell.more)
                for (const Entry& m : more_[c])
                    f(m, m.owner);
            return;
        }
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                const size_t c = size_t(cy) * cols_ + cx;
                auto once = [&](const Entry& e) {
                    // Once per instance: from the first cell both cover.
                    const int ex = column_of(e.box.left), ey = row_of(e.box.top);
                    if ((ex < x0 ? x0 : ex) != cx) return;
                    if ((ey < y0 ? y0 : ey) != cy) return;
                    f(e, e.owner);
                };
                const Cell& cell = cells_[c];
                const Entry* e = entries_.data() + cell.begin;
                for (uint32_t k = 0; k < cell.count; ++k)
                    once(e[k]);
                if (cell.more)
                    for (const Entry& m : more_[c])
                        once(m);
            }
        }
    }

    int cols() const { return cols_; }
    int rows() const { return rows_; }

  private:
    // The cells' entries lie side by side in one array, cell after cell in
    // the order of the cells, as the last refill laid them out with a little
    // room to spare in each; entries filed since that do not fit go to the
    // cell's overflow list (`more`). A query reads a cell's few entries from
    // one place, and the whole index stays small enough to stay in cache
    // while the frame walks 10,000 missiles.
    struct Cell {
        uint32_t begin = 0;  // first entry in entries_
        uint32_t count = 0;  // entries in use from begin
        uint32_t room = 0;   // entries laid out for the cell from begin
        uint32_t more = 0;   // nonzero: more_[cell] holds further entries
    };
    static constexpr uint32_t kSpare = 1;  // room left in each cell by a refill
    int column_of(int x) const { return std::clamp(x >> kCellShift, 0, cols_ - 1); }
    int row_of(int y) const { return std::clamp(y >> kCellShift, 0, rows_ - 1); }
    void cells_of(const Box& b, int& x0, int& y0, int& x1, int& y1) const {
        x0 = column_of(b.left), x1 = column_of(b.right);
        y0 = row_of(b.top), y1 = row_of(b.bottom);
    }
    // Where inst's entry in cell c is, or null.
    Entry* find(size_t c, const Instance* inst);
    void add(size_t c, const Entry& e);
    void drop(size_t c, const Instance* inst);
    void file(Instance* inst, const Entry& e);
    void note_cells(Instance* inst, const Box& b);
    int cols_ = 1, rows_ = 1;
    size_t filed_ = 0;
    uint64_t changes_ = 0;
    std::vector<Cell> cells_{1};
    std::vector<Entry> entries_;
    std::vector<std::vector<Entry>> more_{1};
    std::vector<Instance*> refill_;  // the instances of a refill, in order
};

}  // namespace zk
