#pragma once
// The active language table as an entity. Exactly one lives for the whole
// run (persistent, made by language_set); code finds it as objLanguage
// whichever language it holds, because the Korean and Japanese tables are
// kinds derived from it:
//
//     if (const objLanguage* t = language_table(g)) r.draw_text(x, y, t->text_back);
//
// Each kind reads its own file from assets/text/ when it is created (English
// first, the translation over it), so a table made by name in a room or a
// test holds its texts too. Every field is listed for the state dump, and
// each text field is filled from the table file's entry of the same name.
#include <string>
#include <vector>

#include "core/game.h"
#include "core/localisation/language_data.h"

namespace zk {

class objLanguage : public Instance {
    ZK_KIND_BODY(objLanguage)

  public:
    void on_create() override;

    // Which language the kind holds (kLanguageEnglish, ...).
    virtual int language() const { return kLanguageEnglish; }

    // Fills every field from parsed table data. Unknown fonts fall back to
    // the small font; the faults go to the debug log.
    void assign(Game& g, const LanguageData& data);

    // --- drawing
    int font = -1;          // handle for Game::font: global.font_small, fntKorean, ...
    std::string font_name;  // as the table file names it: "font_small", "fntKorean", ...
    int font_shadowed = 1;  // 1: the font has its own shadow; 0: draw_text_shadowed adds one
    int font_offset_y = 0;  // px added to y by draw_text_shadowed (shadowed fonts only)
    std::string language_name_native;

    // --- texts; "{0}" marks where string_variable puts a value
    std::string text_mode_normal;
    std::string text_mode_perfect;
    std::string text_move;
    std::string text_accept;
    std::string text_back;
    std::string text_story_mode;
    std::string text_challenge_mode;
    std::string text_settings;
    std::string text_story_new_game;
    std::string text_story_select_stage;
    std::string text_story_select_mode;
    std::string text_challenge_start;
    std::string text_challenge_leaderboard;
    std::string text_challenge_leaderboard_requesting;
    std::string text_challenge_leaderboard_failed;
    std::vector<std::string> text_challenge_leaderboard_name;  // 4: local, overall, mine, friends
    // The Daily run: 0 its button on the Challenge menu, 1 its page's title
    // on the leaderboard (frontend/challenge/).
    std::vector<std::string> text_challenge_daily;  // 2
    std::string text_setting_music;
    std::string text_setting_music_on;
    std::string text_setting_music_off;
    std::string text_setting_language;
    std::string text_setting_tutorial;
    std::string text_setting_achievements;
    std::string text_setting_screen_mode;
    std::string text_setting_screen_mode_full;
    std::string text_setting_screen_mode_scale;
    std::string text_setting_screen_orientation;
    std::string text_setting_screen_orientation_none;
    std::string text_setting_screen_orientation_mode_1;
    std::string text_setting_screen_orientation_mode_2;
    std::string text_ingame_resume;
    std::string text_ingame_retry;
    std::string text_ingame_exit;
    std::vector<std::string> text_sign;        // 40, by the index the room gives a sign
    std::vector<std::string> text_recovery;    // 3, the hero's remarks at a fountain
    std::vector<std::string> text_floor_name;  // 26, by the floor's name index
    std::vector<std::string> text_cutscene;    // 5, before 1F, 4F, 7F, 10F and 13F
    // The player's notices about his save files ({0}: a file name, or the
    // reason a save failed).
    std::string text_notice_progress_not_loaded;
    std::string text_notice_backup_loaded;
    std::string text_notice_progress_left;
    std::string text_notice_save_failed;
    std::string text_notice_saving_off;
    // The settings screen's further pages: the options page and the credits.
    std::string text_setting_options;
    std::string text_setting_credits;
    std::string text_option_scaling;                    // {0}: one of the modes below
    std::vector<std::string> text_option_scaling_mode;  // 3: pixel-exact, fit, stretch
    std::string text_option_rumble;                     // {0}: on or off
    std::string text_option_vsync;                      // {0}: on or off
    std::string text_option_music_volume;               // {0}: percent
    std::string text_option_effects_volume;             // {0}: percent
    // The assist page (frontend/settings/assist_page.h): its title, its
    // captions and the mark of an assisted run.
    std::vector<std::string> text_assist;   // 9
    std::vector<std::string> text_credits;  // 11 lines
    // The title screen: its start prompt ({0}: the button's name) and the
    // credit line.
    std::string text_title_touch_start;
    std::string text_title_press_start;
    std::string text_title_credit;
    // The desktop's card when an achievement is unlocked: its heading and
    // the achievements' names, by number - 1.
    std::string text_achievement_unlocked;
    std::vector<std::string> text_achievement_name;  // 15
    // The controls page and the reset hold (frontend/settings/controls_page.h).
    std::vector<std::string> text_controls;  // 25
    // The sign of a room still being built (stage/stand_in.h).
    std::string text_room_being_built;

    // An element of an array field, or "" past its end (a bad index from a
    // room is reported by the caller, not here).
    static const std::string& element(const std::vector<std::string>& a, int i);

    ZK_FIELDS(objLanguage, font, font_name, font_shadowed, font_offset_y, language_name_native,
              text_mode_normal, text_mode_perfect, text_move, text_accept, text_back,
              text_story_mode, text_challenge_mode, text_settings, text_story_new_game,
              text_story_select_stage, text_story_select_mode, text_challenge_start,
              text_challenge_leaderboard, text_challenge_leaderboard_requesting,
              text_challenge_leaderboard_failed, text_setting_music, text_setting_music_on,
              text_setting_music_off, text_setting_language, text_setting_tutorial,
              text_setting_achievements, text_setting_screen_mode, text_setting_screen_mode_full,
              text_setting_screen_mode_scale, text_setting_screen_orientation,
              text_setting_screen_orientation_none, text_setting_screen_orientation_mode_1,
              text_setting_screen_orientation_mode_2, text_ingame_resume, text_ingame_retry,
              text_ingame_exit, text_challenge_leaderboard_name, text_challenge_daily, text_sign,
              text_recovery, text_floor_name, text_cutscene, text_notice_progress_not_loaded,
              text_notice_backup_loaded, text_notice_progress_left, text_notice_save_failed,
              text_notice_saving_off, text_setting_options, text_setting_credits,
              text_option_scaling, text_option_scaling_mode, text_option_rumble, text_credits,
              text_option_vsync, text_option_music_volume, text_option_effects_volume, text_assist,
              text_title_touch_start, text_title_press_start, text_title_credit,
              text_achievement_unlocked, text_achievement_name, text_controls,
              text_room_being_built);
};

class objLanguageKo : public objLanguage {
    ZK_KIND_BODY(objLanguageKo)

  public:
    int language() const override { return kLanguageKorean; }
};

class objLanguageJa : public objLanguage {
    ZK_KIND_BODY(objLanguageJa)

  public:
    int language() const override { return kLanguageJapanese; }
};

// The active table; null only before boot has made one.
objLanguage* language_table(Game& g);
const objLanguage* language_table(const Game& g);
// The language the active table holds, -1 when there is none.
int language_active(const Game& g);

}  // namespace zk
