/*
 * Lets a run without the usual menus choose where the game starts, and saves pictures and sound
 * from it. The set_ methods only check and record a choice; before_frame carries it out once, on
 * the first frame after boot. sim_render_sound stands apart from the session and renders one sound
 * with an AudioSystem of its own. Failures return false with the reason in `error`.
 */
#include "play/sim_hooks.h"

#include "core/floors/floor_registry.h"
#include "engine/assets/files.h"
#include "engine/audio/wav.h"
#include "engine/music/music.h"
#include "engine/render/png.h"

namespace zk {

bool SimSession::set_room_after_boot(const std::string& arg, std::string& error) {
    // A slash or ".room" marks the argument as a file path; anything else is looked up as a room
    // name.
    if (arg.find('/') != std::string::npos || arg.find(".room") != std::string::npos) {
        std::vector<std::string> errors;
        if (!game.rooms->load_file(arg, room_file_, errors)) {
            error = "cannot read room file " + arg;
            return false;
        }
        // A file can be read and still have errors in it; only the first is reported.
        if (!errors.empty()) {
            error = arg + " " + errors.front();
            return false;
        }
        room_from_file_ = true;
        return true;
    }
    room_index_ = game.room_index(arg);
    // A failed lookup leaves room_index_ negative, which before_frame takes as no room chosen.
    if (room_index_ < 0) {
        error = "no room named " + arg + " in the room order";
        return false;
    }
    return true;
}

bool SimSession::set_floor_after_boot(int id, std::string& error) {
    // Boot fills the registry from the room order alone, so the same
    // registry made now tells whether the floor will be there.
    Globals registry;
    floor_register_all(registry, game.room_order);
    if (floor_get_index(registry, id) < 0) {
        error = "no floor with id " + std::to_string(id);
        return false;
    }
    // Recorded only after the check, so an unknown id leaves the earlier choice in place.
    start_floor_after_boot = id;
    return true;
}

bool SimSession::booted() const {
    return game.booted();
}

void SimSession::before_frame() {
    // Until boot is done the request stays pending and is tried again on the next frame.
    if (!pending_start_ || !booted()) return;
    if (start_floor_after_boot < 0 && room_index_ < 0 && !room_from_file_) {
        pending_start_ = false;
        return;
    }
    // Cleared before the start, so the later frames don't start the room again.
    pending_start_ = false;
    // If several choices were made, a room file wins over a named room, and that over a floor.
    if (room_from_file_) {
        game.world.start_room_def(room_file_, -1);
    } else if (room_index_ >= 0) {
        game.world.start_room(room_index_);
    } else {
        game_set_floor(game.global, start_floor_after_boot);
        // The floor and the save slot are set before start_floor_now; a negative slot keeps the
        // current one.
        if (story_slot_after_boot >= 0) game.global.save_current = story_slot_after_boot;
        game.start_floor_now();
    }
}

bool SimSession::can_shoot(std::string& error) const {
    return true;
}

bool SimSession::write_shot(const std::string& path, std::string& error) {
    std::string why;
    if (!write_png_file(path, game.view_surface.image(), &why)) {
        error = "cannot write " + path + (why.empty() ? "" : ": " + why);
        return false;
    }
    return true;
}

bool SimSession::capture_audio(std::string& error) {
    if (!game.options.wait_for_sound_groups) {
        error =
            "the game loads its sound in the background, so its capture would differ from run "
            "to run";
        return false;
    }
    game.audio.start_capture();
    return true;
}

bool SimSession::write_audio(const std::string& path, std::string& error) {
    return game.audio.write_capture(path, error);
}

bool sim_render_sound(const std::string& name, const std::string& path, std::string& error) {
    AudioSystem audio;
    audio.bank().register_decoder(
        ".mus", [](std::string_view bytes, std::string& err) { return render_music(bytes, err); });
    if (!audio.load_assets(find_asset_dir())) {
        error = "cannot read the sound assets";
        return false;
    }
    if (audio.sound_id(name) < 0) {
        error = "no sound named " + name;
        return false;
    }
    constexpr double kSeconds = 120;
    // A track that loops plays until something stops it: it fills the whole
    // time, whatever the length of its loop. Each cycle is at least one
    // sample long, so this many always do. Effects keep the bank's own
    // measure: a loop's first pass and a few cycles, enough to judge the seam.
    int cycles = 3;
    const int id = audio.sound_id(name);
    if (audio.bank().is_music(id)) {
        const std::shared_ptr<const PcmBuffer> pcm = audio.bank().get(id);
        // One cycle per sample of the time, plus one: at 44100 samples a second that is 120 x
        // 44100 + 1 = 5292001, which still fits an int. A negative loop_end means no loop, and the
        // default stays.
        if (pcm && pcm->loop_end >= 0) cycles = int(kSeconds * pcm->sample_rate) + 1;
    }
    const std::vector<float> stereo = render_sound(audio.bank(), name, kSeconds, cycles);
    if (stereo.empty()) {
        error = name + " has no sound data";
        return false;
    }
    std::string why;
    if (!wav_write_stereo_file(path, stereo, kSampleRate, why)) {
        error = why.empty() ? "cannot write " + path : why;
        return false;
    }
    return true;
}

}  // namespace zk
