#pragma once
// [SECTION] Spatial index
// A uniform grid of 64-px cells over the room. Each instance with a
// collision box is filed under every cell its box touches; boxes outside the
// room are clamped to the border cells, so nothing is ever lost. Moving an
// instance only marks it (Tracked); the world re-files marked instances
// before the next query, so a frame in which 10,000 missiles move costs one
// re-filing pass, not one per query.
#include <cstdint>
#include <vector>

#include "engine/core/instance.h"

namespace zk {

class SpatialGrid {
public:
    static constexpr int kCell = 64;  // px

    void reset(int room_width, int room_height);
    void insert(Instance* inst);
    void remove(Instance* inst);
    // Re-files an instance whose box may have changed.
    void update(Instance* inst);

    // Calls f(Instance*) once per instance filed in a cell that the box
    // touches (deduplicated); the caller tests kind and overlap.
    template <class F>
    void visit(const Box& b, F&& f) {
        if (b.empty()) return;
        ++stamp_;
        int x0, y0, x1, y1;
        cells_of(b, x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                for (Instance* inst : cells_[size_t(cy) * cols_ + cx]) {
                    if (inst->query_stamp_ == stamp_) continue;
                    inst->query_stamp_ = stamp_;
                    f(inst);
                }
            }
        }
    }

    int cols() const { return cols_; }
    int rows() const { return rows_; }

private:
    void cells_of(const Box& b, int& x0, int& y0, int& x1, int& y1) const;
    int cols_ = 1, rows_ = 1;
    std::vector<std::vector<Instance*>> cells_{1};
    uint32_t stamp_ = 0;
};

}  // namespace zk
