#pragma once
// Where the picture library reports bad data (a broken PNG, a bad line in a
// sprite's notes, a sprite name nobody drew). The game hooks this to its
// debug log; until then lines go to standard error. Never called per pixel.
#include <functional>
#include <string>
#include <string_view>

namespace zk {

using RenderReportSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores standard error.
void set_render_report_sink(RenderReportSink sink);
void render_report(std::string_view line);

}  // namespace zk
