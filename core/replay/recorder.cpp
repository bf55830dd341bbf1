/*
 * Records a run while it is played and turns it into a finished replay. run_started puts the
 * starting state in the header, record passes each frame's input through the input stream, and
 * after_frame takes state hashes and sees when the run is over. Ending has two steps: run_ended
 * only notes a reason, and finish closes the record and hands it to store for writing. A run
 * started inside a frame waits until before_room_change announces its first room. The free
 * functions dump, hash and compare game state, and save or restore the persistent instances.
 */
#include "core/replay/recorder.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/timer/run_timer.h"
#include "persistence/save_format.h"

namespace zk {

void replay_state_dump(const Game& g, nlohmann::json& out) {
    g.dump_state(out);
}

// The hash is taken over the dump's text. nlohmann::json keeps object keys sorted, so the order in
// which fields were added does not change it, but a renamed or added field does.
uint64_t replay_state_hash(const Game& g) {
    nlohmann::json j;
    replay_state_dump(g, j);
    return replay_hash(j.dump());
}

nlohmann::json replay_keyed_dump(const nlohmann::json& dump) {
    // A merge patch replaces an array as a whole. With the instances as an object keyed by id, a
    // patch can name only the ones that changed.
    nlohmann::json out = dump;
    nlohmann::json keyed = nlohmann::json::object();
    if (dump.contains("instances"))
        for (const nlohmann::json& i : dump["instances"]) {
            char key[16];
            // The zeros keep text order equal to number order: 9 and 10 become 0000000009 and
            // 0000000010, while plain "10" would sort before "9".
            std::snprintf(key, sizeof key, "%010lld", i.value("id", 0LL));
            keyed[key] = i;
        }
    out["instances"] = std::move(keyed);
    return out;
}

nlohmann::json replay_dump_patch(const nlohmann::json& from, const nlohmann::json& to) {
    // Only two objects can be merged key by key; anything else, arrays included, is replaced
    // whole.
    if (!from.is_object() || !to.is_object()) return to;
    nlohmann::json patch = nlohmann::json::object();
    // Equal values are left out, and objects on both sides recurse so that only their changed keys
    // appear. From {a:1, b:2} to {a:1, c:3} the patch is {c:3, b:null}.
    for (auto it = to.begin(); it != to.end(); ++it) {
        auto old = from.find(it.key());
        if (old == from.end())
            patch[it.key()] = it.value();
        else if (*old != it.value())
            patch[it.key()] = old->is_object() && it.value().is_object()
                                  ? replay_dump_patch(*old, it.value())
                                  : it.value();
    }
    // A merge patch removes a key by giving it null, so keys that are gone from the new dump must
    // be named here.
    for (auto it = from.begin(); it != from.end(); ++it)
        if (!to.contains(it.key())) patch[it.key()] = nullptr;
    return patch;
}

namespace {

// Copies an instance's fields into a JSON object, one key per field name. The references are not
// const because ReadFields assigns through the same interface.
class WriteFields final : public FieldVisitor {
  public:
    explicit WriteFields(nlohmann::json& j) : j_(j) {}
    void field(const char* n, double& v) override { j_[n] = v; }
    void field(const char* n, int& v) override { j_[n] = v; }
    void field(const char* n, bool& v) override { j_[n] = v; }
    void field(const char* n, std::string& v) override { j_[n] = v; }
    void field(const char* n, std::vector<double>& v) override { j_[n] = v; }
    void field(const char* n, std::vector<int>& v) override { j_[n] = v; }
    void field(const char* n, std::vector<std::string>& v) override { j_[n] = v; }
    // A sprite is kept by name, since its pointer means nothing in another process; no sprite
    // becomes null.
    void sprite_field(const char* n, const Sprite*& v) override {
        j_[n] = v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
    }

  private:
    nlohmann::json& j_;
};

// The other half of WriteFields: the same fields() walk, but each value is taken from the JSON. A
// field that is missing there keeps the value it has.
class ReadFields final : public FieldVisitor {
  public:
    ReadFields(const nlohmann::json& j, Game& g) : j_(j), g_(g) {}
    template <class T>
    void take(const char* n, T& v) {
        auto it = j_.find(n);
        if (it == j_.end()) return;
        // get throws when the stored type does not fit. The assignment comes after it, so v then
        // keeps its old value and the remaining fields are still read.
        try {
            v = it->template get<T>();
        } catch (const nlohmann::json::exception&) {
        }
    }
    void field(const char* n, double& v) override { take(n, v); }
    void field(const char* n, int& v) override { take(n, v); }
    void field(const char* n, bool& v) override { take(n, v); }
    void field(const char* n, std::string& v) override { take(n, v); }
    void field(const char* n, std::vector<double>& v) override { take(n, v); }
    void field(const char* n, std::vector<int>& v) override { take(n, v); }
    void field(const char* n, std::vector<std::string>& v) override { take(n, v); }
    void sprite_field(const char* n, const Sprite*& v) override {
        auto it = j_.find(n);
        if (it == j_.end()) return;
        // The stored name is looked up among this game's sprites; null, or anything else that is
        // not a string, clears the field.
        v = it->is_string() ? g_.sprites.find(it->get<std::string>()) : nullptr;
    }

  private:
    const nlohmann::json& j_;
    Game& g_;
};

}  // namespace

std::string replay_lasting_state(const Game& g) {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& inst : g.world.all_instances()) {
        if (!inst->alive() || !inst->persistent) continue;
        nlohmann::json e;
        // The kind is stored beside the id so that restoring can tell whether the id still belongs
        // to the same sort of instance.
        e["kind"] = inst->kind->name;
        nlohmann::json f = nlohmann::json::object();
        WriteFields wf(f);
        inst->fields(wf);
        e["fields"] = std::move(f);
        e["timer"] = inst->timer;
        all[std::to_string(inst->id)] = std::move(e);
    }
    return all.dump();
}

void replay_restore_lasting(Game& g, const std::string& lasting) {
    // With exceptions turned off, text that does not parse gives a discarded value. That is not an
    // object, so the next line leaves the game untouched.
    const nlohmann::json all = nlohmann::json::parse(lasting, nullptr, false);
    if (!all.is_object()) return;
    for (const auto& inst : g.world.all_instances()) {
        if (!inst->alive() || !inst->persistent) continue;
        // Nothing is created or removed here: only living persistent instances whose id and kind
        // both match an entry are changed.
        auto it = all.find(std::to_string(inst->id));
        if (it == all.end() || !it->is_object() || it->value("kind", "") != inst->kind->name)
            continue;
        if (auto f = it->find("fields"); f != it->end() && f->is_object()) {
            ReadFields rf(*f, g);
            inst->fields(rf);
        }
        // Timers go back only when the stored array has as many entries as the instance, so the
        // indexes mean the same on both sides; entries that are not integers are skipped.
        if (auto t = it->find("timer");
            t != it->end() && t->is_array() && t->size() == inst->timer.size())
            for (size_t n = 0; n < inst->timer.size(); ++n)
                if ((*t)[n].is_number_integer()) inst->timer[n] = (*t)[n].get<int>();
    }
}

ReplayRecorder& replay_recorder(Game& g) {
    if (!g.replay_recorder) g.replay_recorder = std::make_unique<ReplayRecorder>();
    return *g.replay_recorder;
}

void replay_run_started(Game& g, int fade) {
    replay_recorder(g).run_started(g, fade);
    // The timer times playback too: it only watches.
    run_timer(g).run_started(g);
}

// Tests the members instead of calling replay_recorder, so that ending a run does not create a
// recorder or a timer.
void replay_run_ended(Game& g, const std::string& reason) {
    if (g.replay_recorder) g.replay_recorder->run_ended(reason);
    if (g.speedrun_timer) g.speedrun_timer->run_ended(g, reason);
}

void ReplayRecorder::run_started(Game& g, int fade) {
    if (!enabled) return;
    // A run still open is finished before the reset below, which would otherwise throw away its
    // header and frames.
    if (active_) finish(g, "new game");
    const Globals& G = g.global;
    replay_ = Replay{};
    stream_ = ReplayInputStream{};
    ending_.clear();
    ReplayHeader& h = replay_.header;
    h.game_version = std::string(kGameVersion);
    // A seed set by seed_next_run counts for one run: zero means none was set, and it is cleared
    // right after use.
    h.seed = next_seed_ ? next_seed_ : g.options.seed;
    next_seed_ = 0;
    h.rng_state = g.world.rng.state();
    h.rng_stream = g.world.rng.stream();
    h.start_frame = g.frames_run();
    h.start_world_frame = g.world.frame_number();
    {
        // The id the next instance gets is only seen through a snapshot.
        WorldSnapshot snap;
        g.world.save_state(snap);
        h.start_next_id = snap.next_id;
    }
    h.floor_id = G.floor_current >= 0 && G.floor_current < G.floor_count
                     ? G.floor_id[size_t(G.floor_current)]
                     : -1;
    h.save_slot = G.save_current;
    h.mode = G.save_current >= 0 && G.save_current < Globals::kSlots
                 ? G.save_mode[size_t(G.save_current)]
                 : 0;
    h.fade = fade;
    h.runtime_type = g.platform.runtime_type();
    h.system_language = g.platform.system_language();
    h.language = G.language;
    h.display_width = g.platform.display_width();
    h.display_height = g.platform.display_height();
    // Profile and settings are held as save-format bytes, a copy from the start of the run that
    // later changes in play do not touch.
    h.profile = system_save_profile_bytes(G);
    h.config = system_save_config_bytes(G);
    // game_start makes them the run's right after this.
    h.assist = run_assist_of(g.preferences);
    menu_room_ = g.room_index("rmMenu");
    left_menu_ = false;
    // A run started in play (a menu's button, a cutscene, a retry: inside a
    // frame) is recorded from its first frame in its first room, since the
    // frames before belong to the room it was started in. One started
    // between frames (the sim's --floor, right after boot) is recorded from
    // the next frame, which playback plays the same way.
    h.from_first_room = *g.world.current_phase() != '\0';
    in_room_ = !h.from_first_room;
    entering_ = false;
    active_ = true;
}

void ReplayRecorder::run_ended(const std::string& reason) {
    // The first reason wins. Nothing is written yet, because the frame is still running;
    // after_frame finishes the run once the state has settled.
    if (active_ && ending_.empty()) ending_ = reason;
}

void ReplayRecorder::before_room_change(Game& g) {
    if (room_change_hook) room_change_hook(g);
    if (!active_ || in_room_) return;
    entering_ = true;
    // Read before the change is made, so it is the id the first instance made from here on will
    // get. Once in_room_ is set, later room changes no longer reach this line.
    replay_.header.room_next_id = g.world.next_id();
}

InputFrame ReplayRecorder::record(const InputFrame& in) {
    if (!active_ || !in_room_) return in;
    // At the limit the run gets an ending instead of another frame, since replay_parse refuses a
    // replay with more than kReplayMaxFrames.
    if (stream_.frames() >= kReplayMaxFrames) {
        run_ended("too long");
        return in;
    }
    return stream_.append(in);
}

void ReplayRecorder::after_frame(Game& g) {
    if (!active_) return;
    if (!in_room_) {
        if (!ending_.empty()) {
            finish(g, ending_);  // ended before its first room: no frames
            return;
        }
        // Still in the room the run was started in: these frames are not part of the replay.
        if (!entering_) return;
        // The run's first room is entered: what the frames before it left
        // in the state goes into the header, and its frames start here.
        entering_ = false;
        in_room_ = true;
        ReplayHeader& h = replay_.header;
        h.start_frame = g.frames_run();
        h.start_world_frame = g.world.frame_number();
        h.room_rng_state = g.world.rng.state();
        h.room_rng_stream = g.world.rng.stream();
        h.room_input.clear();
        replay_encode_input(g.world.input.current(), h.room_input);
        h.lasting = replay_lasting_state(g);
        // The frame that entered the room is not recorded itself; its input is kept in room_input,
        // and frame 0 is the one after it.
        return;
    }
    if (stream_.frames() == 0) return;
    const uint32_t f = stream_.frames() - 1;
    // The first recorded frame is number 0 and is hashed, then each multiple of the interval.
    if (f % replay_.checkpoint_interval == 0)
        replay_.checkpoints.push_back({f, replay_state_hash(g)});
    // A run started from the menu plays its first frames there, under the
    // closing doors: only coming back to the menu once it has left ends it.
    if (g.world.room() != menu_room_)
        left_menu_ = true;
    else if (ending_.empty() && menu_room_ >= 0 && left_menu_)
        ending_ = "exit";
    if (!ending_.empty()) finish(g, ending_);
}

void ReplayRecorder::finish(Game& g, const std::string& reason) {
    if (!active_) return;
    active_ = false;
    in_room_ = entering_ = false;
    // A run without frames is dropped: it does not count in runs_finished_, and replay_parse would
    // refuse its file.
    if (stream_.frames() == 0) return;  // ended before a frame ran
    Replay r = std::move(replay_);
    replay_ = Replay{};
    r.header.end_reason = reason;
    r.frame_count = stream_.frames();
    // The last frame needs a hash, but not twice, since checkpoint frames must strictly rise. With
    // an interval of 60, 601 frames end on frame 600, already hashed; 602 frames get an extra hash
    // for 601.
    const uint32_t last = r.frame_count - 1;
    // The state now is the state after the last frame.
    if (r.checkpoints.empty() || r.checkpoints.back().frame != last)
        r.checkpoints.push_back({last, replay_state_hash(g)});
    r.inputs = stream_.bytes();
    stream_ = ReplayInputStream{};
    store(g, r);
}

void ReplayRecorder::abandon(Game&, const std::string&) {
    if (!active_) return;
    active_ = false;
    in_room_ = entering_ = false;
    replay_ = Replay{};
    stream_ = ReplayInputStream{};
}

void ReplayRecorder::store(Game& g, const Replay& r) {
    // Set before anything can return, so last_run() and runs_finished() work even when nothing can
    // be saved.
    last_bytes_ = replay_write(r);
    last_path_.clear();
    ++runs_finished_;
    Platform& p = g.platform;
    if (p.save_dir().empty() || !p.saving_off_reason().empty()) return;
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string error;
        if (p.write_save_file(name, bytes, {}, error)) return true;
        g.log("replay: cannot write " + name + (error.empty() ? "" : ": " + error));
        return false;
    };
    // Which of the recent files is next: a counter beside them.
    const std::string index_name = "replays/index.txt";
    uint64_t counter = 0;
    std::vector<uint8_t> index;
    std::string error;
    if (p.read_save_file(index_name, index, error) == FileState::Ok) {
        // Reads the leading digits and stops at the newline. The bound on counter ends the loop
        // long before 64 bits could overflow; without a readable index the count starts at 0.
        for (uint8_t c : index) {
            if (c < '0' || c > '9' || counter > 1000000000000ULL) break;
            counter = counter * 10 + uint64_t(c - '0');
        }
    }
    char name[64];
    // The remainder picks the file to write over: with 20 kept runs, counter 23 gives recent-03.
    std::snprintf(name, sizeof name, "replays/recent-%02d.zkr", int(counter % kReplayRecentRuns));
    if (write(name, last_bytes_)) {
        last_path_ = name;
        g.log("replay: run kept as " + last_path_ + " (" + std::to_string(r.frame_count) +
              " frames, " + r.header.end_reason + ")");
        // The counter moves on only after the run itself was written, so a failed write leaves the
        // same name next in turn.
        const std::string next = std::to_string(counter + 1) + "\n";
        write(index_name, std::vector<uint8_t>(next.begin(), next.end()));
    }
    // A floor's best: its fastest clear.
    // A helped clear is kept with the recent runs, never as the floor's best.
    if (r.header.end_reason != "clear" || r.header.floor_id < 0 || r.header.assist.any()) return;
    const std::string best = "replays/best-" + std::to_string(r.header.floor_id) + ".zkr";
    // The kept file stays only if it reads, parses, comes from this game version, is a clear and
    // is no longer in frames than the new run. A tie keeps the old one; a file that fails one of
    // these tests is replaced.
    std::vector<uint8_t> old;
    Replay kept;
    std::string why;
    if (p.read_save_file(best, old, error) == FileState::Ok && replay_parse(old, kept, why) &&
        replay_check_version(kept, why) && kept.header.end_reason == "clear" &&
        kept.frame_count <= r.frame_count)
        return;
    if (write(best, last_bytes_)) g.log("replay: the floor's best run is now " + best);
}

}  // namespace zk
