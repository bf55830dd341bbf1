#pragma once
// [SECTION] Spatial index
// A uniform grid of 64-px cells over the room. Each instance with a
// collision box is filed under every cell its box touches; boxes outside the
// room are clamped to the border cells, so nothing is ever lost. Moving an
// instance only marks it (Tracked); the world re-files marked instances
// before the next query, so a frame in which 10,000 missiles move costs one
// re-filing pass, not one per query.
//
// A cell keeps what a query tests (each instance's box, id and kind) side by
// side in 32-byte entries, so that a query reads one cell's entries in a row,
// and the instances themselves in a parallel list, read only for an answer.
// An instance filed under several cells is reported once, from the first
// cell that it and the query share.
#include <cstdint>
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class SpatialGrid {
  public:
    static constexpr int kCell = 64;  // px

    struct Entry {
        Box box;              // the instance's box when last filed
        InstanceId id = 0;    // creation order
        uint16_t cell_x = 0;  // the first cell column and row it is filed under
        uint16_t cell_y = 0;
        const Kind* kind = nullptr;
    };

    void reset(int room_width, int room_height);
    void insert(Instance* inst);
    void remove(Instance* inst);
    // Re-files an instance whose box may have changed.
    void update(Instance* inst);
    // Empties every cell, for filing everything again (when most instances
    // moved, that is cheaper than finding each one's entries); the
    // instances' own notes of where they were filed are left for refile.
    void clear_cells();
    // Files an instance again where it was filed before clear_cells, with the
    // box it had.
    void refile(Instance* inst);
    // Instances filed.
    size_t filed() const { return filed_; }

    // Calls f(const Entry&, Instance* const& inst) once per instance filed in
    // a cell that the box touches; the caller tests kind and overlap (on the
    // entry's box) before it reads the instance.
    template <class F>
    void visit(const Box& b, F&& f) const {
        if (b.empty()) return;
        int x0, y0, x1, y1;
        cells_of(b, x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                const Cell& cell = cells_[size_t(cy) * cols_ + cx];
                const Entry* e = cell.entries.data();
                const size_t n = cell.entries.size();
                for (size_t i = 0; i < n; ++i) {
                    // Once per instance: from the first cell both cover.
                    if ((e[i].cell_x < x0 ? x0 : int(e[i].cell_x)) != cx) continue;
                    if ((e[i].cell_y < y0 ? y0 : int(e[i].cell_y)) != cy) continue;
                    f(e[i], cell.owners[i]);
                }
            }
        }
    }

    int cols() const { return cols_; }
    int rows() const { return rows_; }

  private:
    struct Cell {
        std::vector<Entry> entries;
        std::vector<Instance*> owners;  // entries[i] is owners[i]'s
    };
    void cells_of(const Box& b, int& x0, int& y0, int& x1, int& y1) const;
    // Index of inst's entry in the cell, or -1.
    static int find(const Cell& cell, const Instance* inst);
    void file(Instance* inst, const Entry& e);
    int cols_ = 1, rows_ = 1;
    size_t filed_ = 0;
    std::vector<Cell> cells_{1};
};

}  // namespace zk
