// The room's music: which track the HUD starts when a room begins (the
// floor's stage track plays on through the game, the boss room has its own,
// an extra stage keeps what plays), the track another kind asks for, and the
// stop when play ends. The HUD keeps the playing track's id.
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "enemies/enemy_base.h"
#include "engine/core/world.h"
#include "play/hud/hud.h"

namespace zk {

void objUI::choose_music() {
    Game& g = game_of(*this);
    Globals& gl = g.global;
    const int f = gl.floor_current;
    if (f < 0 || f >= int(gl.floor_music.size())) return;
    AudioSystem& audio = g.audio;
    const std::vector<std::string>& tracks = gl.floor_music[size_t(f)];
    auto start_random_track = [&] {
        if (tracks.empty()) return;
        const std::string& name = tracks[world->rng.below(uint32_t(tracks.size()))];
        const int id = audio.sound_id(name);
        if (id < 0) return;  // reported by the bank
        audio_play_sound(g, name, 100, true);
        current_music = id;
    };

    const objEnP* enemy = world->first<objEnP>();
    if (enemy && enemy->is_boss != objEnP::kExtraBoss) {
        const bool random = f < int(gl.floor_type.size()) && gl.floor_type[size_t(f)] == 2;
        const bool boss_room = random && current_room_position >= int(gl.floor_current_list.size());
        if (!gl.is_music_on || tracks.empty()) return;
        const std::string boss_track =
            f < int(gl.floor_music_boss.size()) ? gl.floor_music_boss[size_t(f)] : "";
        if (boss_room && !boss_track.empty()) {
            const int id = audio.sound_id(boss_track);
            if (id < 0) return;
            if (!audio.is_sound_playing(id)) {
                if (current_music >= 0) audio.stop_sound(current_music);
                audio_play_sound(g, boss_track, 100, true);
            }
            current_music = id;
        } else if (current_music < 0) {
            // Elsewhere the first room's track plays on through the game.
            start_random_track();
        }
    } else {
        // No enemy, or an extra-stage boss: keep whatever plays, else a track.
        if (gl.is_music_on && !(current_music >= 0 && audio.is_sound_playing(current_music)))
            start_random_track();
    }
}

void objUI::on_room_music_change(RoomMusicChange& m) {
    Game& g = game_of(*this);
    g.audio.stop_sound(current_music);
    audio_play_sound(g, m.sound, 100, true);
    current_music = g.audio.sound_id(m.sound);
}

void objUI::stop_room_music() {
    Game& g = game_of(*this);
    if (current_music >= 0 && g.audio.is_sound_playing(current_music))
        g.audio.stop_sound(current_music);
}

}  // namespace zk
