#pragma once
// [SECTION] Spatial index
// A uniform grid of 64-px cells over the room. Each instance with a
// collision box is filed under every cell its box touches; boxes outside the
// room are clamped to the border cells, so nothing is ever lost. Moving an
// instance only marks it (Tracked); the world re-files marked instances
// before the next query, so a frame in which 10,000 missiles move costs one
// re-filing pass, not one per query.
//
// A cell keeps, beside each instance, what a query tests: its box, id and
// kind, side by side, so that a query reads one cell's entries in a row and
// touches an instance only when it answers. An instance filed under several
// cells is reported once, from the first cell that it and the query share.
#include <cstdint>
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class SpatialGrid {
  public:
    static constexpr int kCell = 64;  // px

    struct Entry {
        Box box;             // the instance's box when last filed
        InstanceId id = 0;   // creation order
        int32_t cell_x = 0;  // the first cell column and row it is filed under
        int32_t cell_y = 0;
        const Kind* kind = nullptr;
        Instance* inst = nullptr;
    };

    void reset(int room_width, int room_height);
    void insert(Instance* inst);
    void remove(Instance* inst);
    // Re-files an instance whose box may have changed.
    void update(Instance* inst);

    // Calls f(const Entry&) once per instance filed in a cell that the box
    // touches; the caller tests kind and overlap (on the entry's box).
    template <class F>
    void visit(const Box& b, F&& f) const {
        if (b.empty()) return;
        int x0, y0, x1, y1;
        cells_of(b, x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                for (const Entry& e : cells_[size_t(cy) * cols_ + cx]) {
                    // Once per instance: from the first cell both cover.
                    if ((e.cell_x < x0 ? x0 : e.cell_x) != cx) continue;
                    if ((e.cell_y < y0 ? y0 : e.cell_y) != cy) continue;
                    f(e);
                }
            }
        }
    }

    int cols() const { return cols_; }
    int rows() const { return rows_; }

  private:
    void cells_of(const Box& b, int& x0, int& y0, int& x1, int& y1) const;
    Entry* find(int cx, int cy, const Instance* inst);
    int cols_ = 1, rows_ = 1;
    std::vector<std::vector<Entry>> cells_{1};
};

}  // namespace zk
