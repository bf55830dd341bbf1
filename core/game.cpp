#include "core/game.h"

#include <nlohmann/json.hpp>

#include "core/camera.h"
#include "core/floors/stand_in_rooms.h"
#include "core/game_flow/game_flow.h"
#include "core/replay/recorder.h"
#include "core/services.h"
#include "core/timer/run_timer.h"
#include "engine/assets/files.h"
#include "engine/music/music.h"
#include "engine/render/sprite.h"
#include "persistence/save_system.h"

namespace zk {

namespace {
std::map<std::string, GamePluginFn>& plugins() {
    static std::map<std::string, GamePluginFn> p;
    return p;
}
}  // namespace

bool add_game_plugin(const char* name, GamePluginFn install) {
    plugins()[name] = install;
    return true;
}

Game::Game(Platform& p, GameOptions opts)
    : platform(p),
      world(opts.seed ? opts.seed : p.random_seed()),
      options(std::move(opts)),
      storage(p) {
    world.owner = this;
    world.log = [this](const std::string& s) { log(s); };
    asset_dir = options.asset_dir.empty() ? find_asset_dir() : options.asset_dir;
    std::vector<std::string> problems;
    room_order = RoomOrder::from_file(asset_dir + "/rooms/order.txt", &problems);
    for (auto& pr : problems)
        log(pr);
    // Rooms not designed yet are loaded as playable stand-ins.
    rooms = std::make_unique<StandInRooms>(room_order.names(), asset_dir + "/rooms", global);
    rooms->log = [this](const std::string& s) { log(s); };
    world.set_room_source(rooms.get());
    sprites.load_folder(asset_dir + "/sprites");
    for (auto& pr : sprites.problems())
        log(pr);
    world.sprite_lookup = [this](const std::string& n) { return sprites.find(n); };
    view_surface.create(world.view.width, world.view.height);
    renderer.set_base_target(&view_surface);
    // Music tracks are scores rendered on the bank's worker threads.
    audio.bank().register_decoder(".mus", [](std::string_view bytes, std::string& error) {
        return render_music(bytes, error);
    });
    audio.bank().set_log([this](std::string_view line) { log(std::string(line)); });
    // In real play a track still rendering must not stall the frame that
    // starts it; headless runs take it at once, frame for frame.
    audio.set_defer_music(!options.wait_for_sound_groups);
    if (!audio.load_assets(asset_dir))
        log("cannot read the sound bank in " + asset_dir + "/sounds");
    for (const auto& [name, install] : plugins())
        install(*this);
}

Game::~Game() {
    // The game closing ends the run being recorded.
    if (replay_recorder) replay_recorder->finish(*this, "quit");
    if (speedrun_timer) speedrun_timer->quit(*this);
}

void Game::log(const std::string& line) {
    debug_log.push_back(line);
}

void Game::start() {
    world.start_room(0);
}

FrameOutput Game::frame(const InputFrame& input) {
    // The player's bindings first, so a run's record holds the game's keys.
    InputFrame in = input;
    bindings_frame(*this, in);
    // A run being recorded runs on its record, read back.
    if (replay_recorder) in = replay_recorder->record(in);
    {
        bool& back = in.keys[size_t(Key::Backspace)];
        back = (back && backspace_key_enabled) ||
               (escape_as_backspace && in.keys[size_t(Key::Escape)]);
    }
    // Answers of the background loader arrive here, once per frame, and are
    // read by whoever waits for them during this frame's steps.
    sound_notices = audio.poll_notices();
    // So do the platform services' (a leaderboard's answers).
    if (services) services->frame_started(*this);
    if (!player_notices.empty() && present_notices) present_notices(*this);
    world.run_frame(in);
    draw();
    const int pending_room = world.pending_room();
    if (pending_room >= 0 && replay_recorder) replay_recorder->before_room_change(*this);
    world.end_frame();
    audio.mix_game_frame(audio_frame_);
    ++frames_run_;
    if (replay_recorder) replay_recorder->after_frame(*this);
    if (speedrun_timer) speedrun_timer->after_frame(*this, pending_room);
    FrameOutput out;
    out.picture = &view_surface.image();
    out.sound = audio_frame_.data();
    out.sound_frames = int(audio_frame_.size() / 2);
    return out;
}

void Game::draw() {
    if (view_surface.width() != world.view.width || view_surface.height() != world.view.height)
        view_surface.create(world.view.width, world.view.height);
    renderer.set_base_target(&view_surface);
    reset_draw_state();
    // Rooms are lit later by their light layer; what is not painted stays
    // the castle's night.
    // (Skipped when an opaque tile layer covers the whole view.)
    renderer.clear_base_later(Colour(10, 9, 20));
    // A softened screen shake moves only the drawn view: the state's view
    // is put back as soon as the room is drawn.
    ViewDrawShift shift;
    world.broadcast(shift);
    const double state_x = world.view.x, state_y = world.view.y;
    // What follows the view while it is drawn (the fixed buttons) is put
    // back with it, so the picture never reaches the state.
    struct Placed {
        Instance* i;
        double x, y;
    };
    std::vector<Placed> placed;
    if (shift.dx != 0 || shift.dy != 0) {
        for (const auto& i : world.all_instances())
            placed.push_back({i.get(), double(i->x), double(i->y)});
        world.view.x += shift.dx;
        world.view.y += shift.dy;
    }
    renderer.set_camera(world.view.x, world.view.y);
    world.draw_room(renderer);
    world.view.x = state_x;
    world.view.y = state_y;
    for (const Placed& p : placed) {
        if (double(p.i->x) != p.x) p.i->x = p.x;
        if (double(p.i->y) != p.y) p.i->y = p.y;
    }
    reset_draw_state();
    renderer.set_camera(0, 0);
    world.draw_display(renderer);
    bindings_draw(*this, renderer);
    renderer.finish_base_clear();
}

namespace {

class JsonFields final : public FieldVisitor {
  public:
    explicit JsonFields(nlohmann::json& j) : j_(j) {}
    void field(const char* n, double& v) override { j_[n] = v; }
    void field(const char* n, int& v) override { j_[n] = v; }
    void field(const char* n, bool& v) override { j_[n] = v; }
    void field(const char* n, std::string& v) override { j_[n] = v; }
    void field(const char* n, std::vector<double>& v) override { j_[n] = v; }
    void field(const char* n, std::vector<int>& v) override { j_[n] = v; }
    void field(const char* n, std::vector<std::string>& v) override { j_[n] = v; }
    void sprite_field(const char* n, const Sprite*& v) override {
        j_[n] = v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
    }

  private:
    nlohmann::json& j_;
};

}  // namespace

void Game::dump_state(nlohmann::json& out) const {
    out = nlohmann::json::object();
    out["frame"] = frames_run_ == 0 ? 0 : frames_run_ - 1;
    out["room"] = world.room_name();
    out["room_index"] = world.room();
    nlohmann::json g;
    global.to_json(g);
    out["globals"] = std::move(g);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& inst : world.all_instances()) {
        if (!inst->alive()) continue;
        nlohmann::json e;
        e["id"] = inst->id;
        e["kind"] = inst->kind->name;
        e["x"] = inst->x.get();
        e["y"] = inst->y.get();
        e["depth"] = inst->depth;
        e["visible"] = inst->visible;
        e["active"] = inst->active();
        e["sprite"] =
            inst->sprite() ? nlohmann::json(inst->sprite()->name) : nlohmann::json(nullptr);
        e["frame"] = inst->image_index;
        // Motion beside the fields, so patterns can be checked from outside.
        e["speed"] = inst->speed();
        e["direction"] = inst->direction();
        e["hspeed"] = inst->hspeed;
        e["vspeed"] = inst->vspeed;
        e["friction"] = inst->friction;
        e["gravity"] = inst->gravity;
        nlohmann::json f = nlohmann::json::object();
        JsonFields jf(f);
        inst->fields(jf);
        e["fields"] = std::move(f);
        list.push_back(std::move(e));
    }
    out["instances"] = std::move(list);
}

}  // namespace zk

namespace zk {

void Game::start_floor_now() {
    game_start(*this, kFadeNone);
}

void Game::request_sound_group(int group) {
    audio.load_group_async(group);
    if (options.wait_for_sound_groups) audio.bank().wait_idle();
}

namespace {

// The save system's notices as the player's; the lines go to the log.
void hand_over(Game& g, SaveLog& lines, SaveNotices& notices) {
    for (auto& l : lines)
        g.log(l);
    for (auto& n : notices) {
        PlayerNoticeKind kind = PlayerNoticeKind::SaveFailed;
        switch (n.kind) {
            case SaveNoticeKind::ProgressNotLoaded:
                kind = PlayerNoticeKind::ProgressNotLoaded;
                break;
            case SaveNoticeKind::BackupLoaded:
                kind = PlayerNoticeKind::BackupLoaded;
                break;
            case SaveNoticeKind::ProgressLeftInPlace:
                kind = PlayerNoticeKind::ProgressLeftInPlace;
                break;
            case SaveNoticeKind::SaveFailed:
                kind = PlayerNoticeKind::SaveFailed;
                break;
            case SaveNoticeKind::SavingOff:
                kind = PlayerNoticeKind::SavingOff;
                break;
        }
        g.player_notices.push_back({kind, n.value});
    }
}

}  // namespace

void Game::load_profile() {
    SaveLog lines;
    SaveNotices notices;
    system_load_profile(global, storage, &lines, &notices);
    hand_over(*this, lines, notices);
}

void Game::load_config() {
    SaveLog lines;
    SaveNotices notices;
    system_load_config(global, storage, &lines, &notices);
    hand_over(*this, lines, notices);
    std::vector<std::string> problems;
    preferences_load(preferences, storage, &problems);
    for (const std::string& p : problems)
        log("preferences: " + p);
    apply_volumes();
    platform.set_game_speed(preferences.game_speed);
}

void Game::apply_volumes() {
    audio.set_bus_volumes(preferences.music_volume / 10.0f, preferences.effects_volume / 10.0f);
}

bool Game::save_preferences() {
    std::string error;
    if (preferences_save(preferences, storage, &error)) return true;
    log("preferences: cannot write " + std::string(kPreferencesFile) +
        (error.empty() ? "" : ": " + error));
    return false;
}

bool Game::save_profile() {
    SaveLog lines;
    SaveNotices notices;
    const bool ok = system_save_profile(global, storage, &lines, &notices);
    hand_over(*this, lines, notices);
    return ok;
}

bool Game::save_config() {
    SaveLog lines;
    SaveNotices notices;
    const bool ok = system_save_config(global, storage, &lines, &notices);
    hand_over(*this, lines, notices);
    return ok;
}

bool Game::delete_save_slot(int slot) {
    SaveLog lines;
    SaveNotices notices;
    const bool ok = system_delete(global, storage, slot, &lines, &notices);
    hand_over(*this, lines, notices);
    return ok;
}

int Game::add_font(Font f) {
    fonts_.push_back(std::move(f));
    return int(fonts_.size()) - 1;
}

const Font* Game::font(int handle) const {
    if (handle < 0 || handle >= int(fonts_.size())) return nullptr;
    return &fonts_[size_t(handle)];
}

void Game::reset_draw_state() {
    renderer.reset_state();
    renderer.set_font(font(default_font));
    renderer.set_halign(default_halign);
    renderer.set_valign(default_valign);
}

}  // namespace zk

namespace zk {

void Game::save_state(GameSnapshot& out) const {
    world.save_state(out.world);
    out.global = global;
    out.frames_run = frames_run_;
}

void Game::load_state(const GameSnapshot& in) {
    // What follows a restored state is no run of play.
    if (replay_recorder) replay_recorder->abandon(*this, "a saved state was restored");
    if (speedrun_timer) speedrun_timer->abandon();
    audio.stop_all();
    world.load_state(in.world);
    global = in.global;
    frames_run_ = in.frames_run;
}

}  // namespace zk
