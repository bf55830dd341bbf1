#include "play/sim_hooks.h"

#include "core/floors/floor_registry.h"
#include "engine/assets/files.h"
#include "engine/music/music.h"
#include "engine/render/png.h"

namespace zk {

bool SimSession::set_room_after_boot(const std::string& arg, std::string& error) {
    if (arg.find('/') != std::string::npos || arg.find(".room") != std::string::npos) {
        std::vector<std::string> errors;
        if (!game.rooms->load_file(arg, room_file_, errors)) {
            error = "cannot read room file " + arg;
            return false;
        }
        if (!errors.empty()) {
            error = arg + " " + errors.front();
            return false;
        }
        room_from_file_ = true;
        return true;
    }
    room_index_ = game.room_index(arg);
    if (room_index_ < 0) {
        error = "no room named " + arg + " in the room order";
        return false;
    }
    return true;
}

bool SimSession::booted() const {
    return game.booted();
}

void SimSession::before_frame() {
    if (!pending_start_ || !booted()) return;
    if (start_floor_after_boot < 0 && room_index_ < 0 && !room_from_file_) {
        pending_start_ = false;
        return;
    }
    pending_start_ = false;
    if (room_from_file_) {
        game.world.start_room_def(room_file_, -1);
    } else if (room_index_ >= 0) {
        game.world.start_room(room_index_);
    } else {
        game_set_floor(game.global, start_floor_after_boot);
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
    std::string why;
    if (!render_sound_to_wav(audio.bank(), name, path, 120, &why)) {
        error = why.empty() ? "cannot render " + name + " to " + path : why;
        return false;
    }
    return true;
}

}  // namespace zk
