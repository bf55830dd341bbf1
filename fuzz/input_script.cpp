// Feeds arbitrary bytes to the input-script parser (scripts are written by
// hand for test runs and replays) and plays whatever it accepted frame by
// frame, as the headless platform does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zk::InputScript script;
    std::string error;
    const bool ok =
        script.parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!ok && error.rfind("line ", 0) != 0) __builtin_trap();  // a refusal names its line
    if (ok && !error.empty()) __builtin_trap();
    // A touch lands somewhere on the display: the game turns it into view
    // pixels, which a NaN or an infinity cannot become.
    for (const zk::InputEvent& e : script.events())
        if (e.type == zk::InputEvent::Type::Touch && (!std::isfinite(e.tx) || !std::isfinite(e.ty)))
            __builtin_trap();
    // Play the frames that carry events, and the ones either side, in order.
    uint64_t last = 0;
    bool first = true;
    for (const zk::InputEvent& e : script.events()) {
        if (!first && e.frame < last) continue;
        for (uint64_t f : {e.frame, e.frame + 1}) {
            if (!first && f <= last) continue;
            (void)script.frame(f);
            last = f;
            first = false;
        }
    }
    return 0;
}
