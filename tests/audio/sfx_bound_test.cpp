// No effect leaves full scale, whatever its file says; effects that were
// inside it render exactly as before.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/sfx.h"

namespace zk {
namespace {

float peak_of(const PcmBuffer& p) {
    float m = 0;
    for (float x : p.samples)
        m = std::max(m, std::fabs(x));
    return m;
}

int over_full_scale(const PcmBuffer& p) {
    int n = 0;
    for (float x : p.samples)
        n += !(std::fabs(x) <= 1.0f);  // NaN counts too
    return n;
}

PcmBuffer render(const std::string& text) {
    std::vector<SfxDiagnostic> diags;
    auto prog = sfx_parse(text, diags);
    EXPECT_TRUE(prog.has_value()) << text;
    return prog ? sfx_render(*prog) : PcmBuffer{};
}

TEST(SfxBound, ALoopOfSilenceStaysWithinFullScale) {
    // 14 bytes: a loop long after the default part has ended, so the loop
    // that loudness is measured over is silent and nothing was scaled.
    const PcmBuffer pcm = render("loop .8 3\npart\n");
    ASSERT_FALSE(pcm.samples.empty());
    EXPECT_EQ(over_full_scale(pcm), 0) << "peak " << peak_of(pcm);
    EXPECT_GT(peak_of(pcm), 0.5f);  // still the sound, not silence
}

TEST(SfxBound, LoudExtremesStayWithinFullScale) {
    const char* cases[] = {
        "loop .8 3\npart\n",
        "loop 0.5 1\npart\nvolume 1\ndrive 8\n",
        "loop 2 4\npart\nwave saw\nvolume 1\n",
        "peak 0.95\npart\nwave square\nvolume 1\ndrive 10\n",
        "loop .9 1\npart\nwave noise\nvolume 1\npart\nwave square\nvolume 1\n",
    };
    for (const char* text : cases) {
        const PcmBuffer pcm = render(text);
        EXPECT_EQ(over_full_scale(pcm), 0) << text << " peak " << peak_of(pcm);
    }
}

TEST(SfxBound, EveryEffectOfTheGameIsWithinFullScale) {
    const std::filesystem::path dir = std::filesystem::path(ZK_SOURCE_DIR) / "assets" / "sounds";
    int effects = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".sfx") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const PcmBuffer pcm = render(text.str());
        EXPECT_EQ(over_full_scale(pcm), 0) << e.path().filename();
        ++effects;
    }
    EXPECT_GT(effects, 10);
}

}  // namespace
}  // namespace zk
