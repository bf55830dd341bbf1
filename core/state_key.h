#pragma once
// The key that tells two moments of play apart for a search over them (the
// room validator's): the validator broadcasts a StateKeyQuery and every kind
// whose state opens or closes the way answers with what distinguishes it, in
// creation order. A kind of any layer answers without the searcher knowing
// it: the hero adds his coarse position and fall speed, a core whether it is
// struck, a breakable wall that it is still there, a door whether it is open.
#include <cmath>
#include <vector>

namespace zk {

class StateKeyQuery {
  public:
    explicit StateKeyQuery(std::vector<int>& key) : key_(key) {}

    // A value as it is.
    void add(int v) { key_.push_back(v); }
    // A coordinate or a speed in cells of `cell`: moments less than a cell
    // apart look the same.
    void add_cell(double v, double cell) { add(int(std::floor(v / cell))); }
    // An on/off fact; the facts are packed 32 to a word, in the order given.
    void add_flag(bool on) {
        if (on) flags_ |= 1 << (flag_count_ & 31);
        if (++flag_count_ % 32 == 0) {
            add(flags_);
            flags_ = 0;
        }
    }
    // One of many alike things that only count by how many are left (the
    // breakable walls): whichever of them went, the same number is the same.
    void add_one() { ++count_; }

    // Ends the key: the last word of flags, then the count. The searcher
    // calls it once, after the broadcast.
    void finish() {
        add(flags_);
        add(count_);
    }

  private:
    std::vector<int>& key_;
    int flags_ = 0;
    int flag_count_ = 0;
    int count_ = 0;
};

}  // namespace zk
