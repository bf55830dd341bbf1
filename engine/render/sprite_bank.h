#pragma once
// Sprites from files. A sprite is assets/sprites/NAME.png, a horizontal strip
// of equal frames, with optional notes in NAME.sprite beside it (format in
// assets/sprites/README.md). Parsing works on bytes in memory so it can be
// tested and fuzzed; SpriteBank does the file reading.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/sprite.h"

namespace zk {

struct SpriteMeta {
    int frames = 1;
    int xorigin = 0;
    int yorigin = 0;
    bool has_bbox = false;  // false: the tight box of the opaque pixels
    int bbox_left = 0, bbox_top = 0, bbox_right = -1, bbox_bottom = -1;
    std::vector<std::string> problems;  // "line 3: ..." for each line not understood
};

// `key = value` lines, `#` comments. Bad lines are reported in problems and
// leave the default in place.
SpriteMeta parse_sprite_meta(std::string_view text);

// Cuts a strip into meta.frames frames. A width that does not divide evenly
// is reported and the leftover columns dropped; a box outside the frame is
// reported and clamped. Nothing comes back only for an empty strip.
std::optional<Sprite> sprite_from_strip(std::string name, const Image& strip,
                                        const SpriteMeta& meta,
                                        std::vector<std::string>* problems = nullptr);

// The tight box of every pixel with alpha > 0 over all frames; the whole
// frame when every frame is fully transparent.
void sprite_tight_bbox(Sprite& spr);

// A 16 x 16 magenta and black checker: what a missing sprite draws as, so a
// misspelt name shows on screen instead of crashing.
Sprite make_fallback_sprite();

class SpriteBank {
  public:
    SpriteBank();

    // Loads every NAME.png in dir (with NAME.sprite when present), replacing
    // sprites of the same name. Files that fail are reported by name and
    // listed in problems(). Returns how many sprites were loaded.
    int load_folder(const std::string& dir);
    // Adds or replaces one sprite (code-made sprites, tests). Pointers handed
    // out for the old sprite of that name stay valid and see the new one.
    const Sprite& add(Sprite spr);

    // nullptr when there is no such sprite.
    const Sprite* find(std::string_view name) const;
    // Never null: a missing name gives the checker (reported once per name).
    const Sprite& get(std::string_view name) const;
    const Sprite& fallback() const { return fallback_; }

    size_t size() const { return sprites_.size(); }
    std::vector<std::string> names() const;  // sorted
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    Sprite fallback_;
    mutable std::vector<std::string> problems_;
    mutable std::map<std::string, bool, std::less<>> missing_reported_;
};

}  // namespace zk
