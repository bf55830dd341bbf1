#include "core/game.h"

#include <nlohmann/json.hpp>

#include "engine/assets/files.h"
#include "engine/music/music.h"
#include "stage/tile_layer.h"
#include "engine/render/sprite.h"

namespace zk {

Game::Game(Platform& p, GameOptions opts)
    : platform(p), world(opts.seed ? opts.seed : p.random_seed()), options(std::move(opts)) {
    world.owner = this;
    world.log = [this](const std::string& s) { log(s); };
    asset_dir = options.asset_dir.empty() ? find_asset_dir() : options.asset_dir;
    std::vector<std::string> problems;
    room_order = RoomOrder::from_file(asset_dir + "/rooms/order.txt", &problems);
    for (auto& pr : problems) log(pr);
    rooms = std::make_unique<RoomLibrary>(room_order.names(), asset_dir + "/rooms");
    rooms->log = [this](const std::string& s) { log(s); };
    world.set_room_source(rooms.get());
    sprites.load_folder(asset_dir + "/sprites");
    for (auto& pr : sprites.problems()) log(pr);
    world.sprite_lookup = [this](const std::string& n) { return sprites.find(n); };
    world.on_room_created = [this](World& w, const RoomDef* def) {
        if (def && !def->terrain.empty()) {
            auto* tiles = w.create<objTileLayer>(0, 0);
            tiles->paint(*def, sprites);
        }
    };
    view_surface.create(world.view.width, world.view.height);
    renderer.set_base_target(&view_surface);
    // Music tracks are scores rendered on the bank's worker threads.
    audio.bank().register_decoder(".mus", [](std::string_view bytes, std::string& error) {
        return render_music(bytes, error);
    });
    audio.load_assets(asset_dir);
}

Game::~Game() = default;

void Game::log(const std::string& line) { debug_log.push_back(line); }

void Game::start() { world.start_room(0); }

void Game::frame() {
    InputFrame in = platform.poll_input();
    world.run_frame(in);
    draw();
    world.end_frame();
    audio.mix_game_frame(audio_frame_);
    platform.queue_audio(audio_frame_.data(), int(audio_frame_.size() / 2));
    ++frames_run_;
}

void Game::draw() {
    if (view_surface.width() != world.view.width || view_surface.height() != world.view.height)
        view_surface.create(world.view.width, world.view.height);
    renderer.set_base_target(&view_surface);
    renderer.reset_state();
    // Rooms are lit later by their light layer; what is not painted stays
    // the castle's night.
    view_surface.clear(Colour(10, 9, 20));
    renderer.set_camera(world.view.x, world.view.y);
    world.draw_room(renderer);
    renderer.reset_state();
    renderer.set_camera(0, 0);
    world.draw_display(renderer);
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
        e["sprite"] = inst->sprite() ? nlohmann::json(inst->sprite()->name) : nlohmann::json(nullptr);
        e["frame"] = inst->image_index;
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
    int f = global.floor_current;
    if (f < 0 || f >= global.floor_count) {
        log("start_floor_now: no floor selected");
        return;
    }
    // Until the game flow draws rooms, enter the floor's first listed room.
    if (!global.floor_room[f].empty()) world.start_room(global.floor_room[f].front());
}

}  // namespace zk
