// The player's language, save folder, date and seed from what the desktop
// reports.
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl2/desktop_env.h"

namespace zk {
namespace {

// Feeds fixed inputs to the four conversions and compares their results, passing locale names,
// folder paths, a filled calendar time and clock readings as arguments, so the outcome does not
// hang on the machine's own settings or clock. The locale and folder tests walk tables whose
// failing rows print their input.
TEST(LanguageFromLocale, TwoLetterCodes) {
    // Two letters count only when the name ends there or a separator follows: "JA-jp" gives "ja",
    // while "en US" gives an empty string.
    struct C {
        const char* locale;
        const char* want;
    } cases[] = {
        {"en", "en"},
        {"ko_KR.UTF-8", "ko"},
        {"ja_JP.eucJP", "ja"},
        {"JA-jp", "ja"},
        {"de_DE@euro", "de"},
        {"fr.UTF-8", "fr"},
        // Not a language: the caller falls back.
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"fil_PH", ""},  // three letters
        {"e1", ""},
        {"en US", ""},
    };
    for (const C& c : cases)
        EXPECT_EQ(language_from_locale(c.locale), c.want) << '"' << c.locale << '"';
}

// An absolute first path wins, then the home folder with .local/share; with neither, the result is
// empty. A trailing slash is not doubled.
TEST(UserDataDir, XdgRules) {
    struct C {
        const char* xdg;
        const char* home;
        const char* want;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/zarkenly"},
        {"/data/me/", "/home/me", "/data/me/zarkenly"},
        {nullptr, "/home/me", "/home/me/.local/share/zarkenly"},
        {"", "/home/me/", "/home/me/.local/share/zarkenly"},
        // A relative XDG_DATA_HOME is to be ignored.
        {"data", "/home/me", "/home/me/.local/share/zarkenly"},
        {nullptr, "/", "/.local/share/zarkenly"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const C& c : cases)
        EXPECT_EQ(user_data_dir(c.xdg, c.home), c.want)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(FormatDatetime, ScoreTableDate) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 must print as 2026-01.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    EXPECT_EQ(format_datetime(t), "2026-01-05 09:07");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    EXPECT_EQ(format_datetime(t), "2026-12-31 23:59");
}

TEST(SeedFromClock, NearbyReadingsGiveDistinctNonZeroSeeds) {
    std::set<uint64_t> seeds;
    // Both readings advance together, so a mix that subtracted one from the other would give a
    // single seed.
    for (uint64_t ns = 0; ns < 1000; ++ns)
        seeds.insert(seed_from_clock(1'800'000'000'000'000'000ull + ns, 5'000 + ns));
    EXPECT_EQ(seeds.size(), 1000u);
    EXPECT_FALSE(seeds.count(0));
    EXPECT_NE(seed_from_clock(0, 0), 0u);
    // Consecutive readings differ in many bits, not just the last few.
    const uint64_t a = seed_from_clock(1000, 1), b = seed_from_clock(1001, 1);
    // The XOR keeps the bits that differ; the raw readings 1000 and 1001 differ in just one.
    EXPECT_GT(__builtin_popcountll(a ^ b), 16);
}

}  // namespace
}  // namespace zk
