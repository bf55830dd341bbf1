/*
 * Keeps one process-wide report function, and sends each line to it or, while it is empty, to
 * standard error.
 */
#include "engine/render/report.h"

#include <cstdio>
#include <utility>

namespace zk {

namespace {
RenderReportSink& sink() {
    // A function-local static is built on first use, so a report made during another file's static
    // initialisation still finds it.
    static RenderReportSink s;
    return s;
}
}  // namespace

void set_render_report_sink(RenderReportSink s) {
    sink() = std::move(s);
}

void render_report(std::string_view line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "render: %.*s\n", int(line.size()), line.data());
    }
}

}  // namespace zk
