/*
 * Times a run in frames, cuts it into room, boss and floor splits, keeps personal bests in small
 * text files and reports progress to a split tool. run_started resets the run's state, after_frame
 * counts and splits while it is running, and run_ended books the result and only marks it for
 * storing; after_frame or quit then writes the files. A story run adds its frames to a total held
 * per save slot, and the tool is sent that total plus the current run. The parsers skip lines they
 * can't read, so a damaged file costs only those entries.
 */
#include "core/timer/run_timer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "core/replay/recorder.h"
#include "platform/line_feed.h"

namespace zk {

// [SECTION] Text forms

const char* split_kind_name(SplitKind k) {
    switch (k) {
        case SplitKind::Room:
            return "room";
        case SplitKind::Boss:
            return "boss";
        case SplitKind::Floor:
            return "floor";
    }
    return "room";
}

namespace {

// Compares against split_kind_name, so the word read is the word written. A new kind needs its
// case there and a place in this list, or its saved splits are dropped on loading. `out` stays
// untouched when nothing matches.
bool split_kind_from(std::string_view s, SplitKind& out) {
    for (SplitKind k : {SplitKind::Room, SplitKind::Boss, SplitKind::Floor})
        if (s == split_kind_name(k)) {
            out = k;
            return true;
        }
    return false;
}

template <class T>
bool number(std::string_view s, T& out) {
    // The whole word must be the number: "12x" stops at the x and is refused, as are a value too
    // big for T and a minus sign for an unsigned T. Callers use `out` only after true.
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The words of a line, # and what follows it left out; the rest of the line
// after `keep_rest` words comes whole as one more (names hold spaces).
std::vector<std::string_view> words(std::string_view line, size_t keep_rest = 0) {
    // With keep_rest set the # is left in, since a room or boss name may hold one.
    if (size_t hash = line.find('#'); hash != std::string_view::npos && keep_rest == 0)
        line = line.substr(0, hash);
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size()) break;
        // With keep_rest 4, "split 3 boss 5400 Big Bat" gives "split", "3", "boss", "5400" and
        // "Big Bat".
        if (keep_rest && out.size() == keep_rest) {
            std::string_view rest = line.substr(i);
            while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' '))
                rest.remove_suffix(1);
            out.push_back(rest);
            break;
        }
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

template <class F>
void each_line(std::string_view text, F f) {
    size_t at = 0;
    int n = 0;
    // The <= lets an empty text, or the end after a last newline, come through as one empty line;
    // the callbacks pass over those. Line numbers start at 1.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        f(text.substr(at, end - at), ++n);
        if (end == text.size()) break;
        at = end + 1;
    }
}

}  // namespace

// Starts from the defaults and changes only what a good line names, so a bad line leaves its
// option as it was and adds a message with its line number. `problems` may be null.
RunTimerOptions run_timer_parse_options(std::string_view text, std::vector<std::string>* problems) {
    RunTimerOptions o;
    each_line(text, [&](std::string_view line, int n) {
        const std::vector<std::string_view> w = words(line);
        if (w.empty()) return;
        auto bad = [&](const char* why) {
            if (problems)
                problems->push_back("speedrun.txt line " + std::to_string(n) + ": " + why);
        };
        int v = 0;
        if (w.size() != 2 || !number(w[1], v)) return bad("wants a name and a number");
        if (w[0] == "show_timer" && (v == 0 || v == 1))
            o.show_timer = v == 1;
        else if (w[0] == "event_feed" && (v == 0 || v == 1))
            o.event_feed = v == 1;
        else if (w[0] == "event_feed_port" && v > 0 && v < 65536)
            o.event_feed_port = v;
        else
            bad("unknown option or value");
    });
    return o;
}

std::string run_timer_options_text(const RunTimerOptions& o) {
    return "# Zarkenly's speedrun options (1 on, 0 off)\n"
           "# the run's time on the HUD\n"
           "show_timer " +
           std::to_string(o.show_timer ? 1 : 0) +
           "\n"
           "# send the runs to a split tool on this machine (LiveSplit's server)\n"
           "event_feed " +
           std::to_string(o.event_feed ? 1 : 0) + "\nevent_feed_port " +
           std::to_string(o.event_feed_port) + "\n";
}

// Lines that do not parse are passed over without a message. The order matters: a split is taken
// only when its floor's line came before it, and a second line for the same floor replaces the
// first along with its splits.
PersonalBests run_timer_parse_bests(std::string_view text) {
    PersonalBests b;
    each_line(text, [&](std::string_view line, int) {
        if (line.empty() || line[0] == '#') return;
        const std::vector<std::string_view> head = words(line, 1);
        if (head.empty()) return;
        if (head[0] == "floor") {
            const std::vector<std::string_view> w = words(line);
            int id = 0;
            uint32_t frames = 0;
            if (w.size() == 3 && number(w[1], id) && number(w[2], frames) && frames > 0)
                b.floors[id] = FloorBest{frames, {}};
        } else if (head[0] == "split") {
            // split FLOOR KIND FRAME NAME...
            const std::vector<std::string_view> w = words(line, 4);
            int id = 0;
            uint32_t frame = 0;
            SplitKind k;
            if (w.size() >= 4 && number(w[1], id) && split_kind_from(w[2], k) &&
                number(w[3], frame) && b.floors.count(id))
                b.floors[id].splits.push_back(
                    {k, w.size() > 4 ? std::string(w[4]) : std::string(), frame});
        } else if (head[0] == "story") {
            const std::vector<std::string_view> w = words(line);
            uint32_t frames = 0;
            if (w.size() == 2 && number(w[1], frames)) b.story = frames;
        } else if (head[0] == "story_slot") {
            const std::vector<std::string_view> w = words(line);
            int slot = 0;
            uint64_t frames = 0;
            if (w.size() == 3 && number(w[1], slot) && number(w[2], frames) && slot >= 0 &&
                slot < Globals::kSlots)
                b.story_slots[slot] = frames;
        }
    });
    return b;
}

// Writes what run_timer_parse_bests reads. Each floor line has to go out before its splits, and
// the name has to stay last because it may hold spaces. A story best of 0 means none yet and is
// left out.
std::string run_timer_bests_text(const PersonalBests& b) {
    std::ostringstream out;
    out << "# Zarkenly's personal bests, in frames (60 a second)\n"
           "# floor ID FRAMES, then the splits of that run: split ID KIND FRAME NAME\n";
    for (const auto& [id, best] : b.floors) {
        out << "floor " << id << " " << best.frames << "\n";
        for (const RunSplit& s : best.splits)
            out << "split " << id << " " << split_kind_name(s.kind) << " " << s.frame << " "
                << s.name << "\n";
    }
    out << "# the whole story, every tower floor in one story slot\n";
    if (b.story > 0) out << "story " << b.story << "\n";
    out << "# each story slot's time so far\n";
    for (const auto& [slot, frames] : b.story_slots)
        out << "story_slot " << slot << " " << frames << "\n";
    return out.str();
}

// Cuts off rather than rounds: 3725 frames are 6208 hundredths, shown as "1:02.08". Hours appear
// only once there are some.
std::string run_time_text(uint64_t frames) {
    const uint64_t hundredths = frames * 100 / 60;
    const uint64_t s = hundredths / 100, m = s / 60, h = m / 60;
    char buf[48];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%llu:%02llu:%02llu.%02llu", (unsigned long long)h,
                      (unsigned long long)(m % 60), (unsigned long long)(s % 60),
                      (unsigned long long)(hundredths % 100));
    else
        std::snprintf(buf, sizeof buf, "%llu:%02llu.%02llu", (unsigned long long)m,
                      (unsigned long long)(s % 60), (unsigned long long)(hundredths % 100));
    return buf;
}

// The split tool's form, with hours always there and milliseconds: 3725 frames become
// "0:01:02.083".
std::string run_time_feed_text(uint64_t frames) {
    const uint64_t ms = frames * 1000 / 60;
    const uint64_t s = ms / 1000, m = s / 60, h = m / 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%llu:%02llu:%02llu.%03llu", (unsigned long long)h,
                  (unsigned long long)(m % 60), (unsigned long long)(s % 60),
                  (unsigned long long)(ms % 1000));
    return buf;
}

// [SECTION] Files

namespace {

constexpr const char* kOptionsFile = "speedrun.txt";
constexpr const char* kBestsFile = "splits/personal-bests.txt";
constexpr const char* kLastRunFile = "splits/last-run.txt";
// Frames between two setgametime lines while the time runs.
constexpr uint64_t kFeedInterval = 6;
// Frames between two tries to reach the split tool.
constexpr int kFeedRetryFrames = 180;

// A replay played back is timed (the HUD shows it) but is no run of the
// player's: it sets no best and leaves the files alone.
bool playing_back(const Game& g) {
    return g.replay_recorder && !g.replay_recorder->enabled;
}

bool can_write(Game& g) {
    return !g.platform.save_dir().empty() && g.platform.saving_off_reason().empty();
}

// No save folder, no file and a failed read all give an empty text, which the parsers turn into
// default options and no bests.
std::string read_text(Game& g, const char* name) {
    if (g.platform.save_dir().empty()) return {};
    std::vector<uint8_t> bytes;
    std::string error;
    if (g.platform.read_save_file(name, bytes, error) != FileState::Ok) return {};
    return std::string(bytes.begin(), bytes.end());
}

void write_text(Game& g, const char* name, const std::string& text) {
    std::string error;
    if (!g.platform.write_save_file(name, std::vector<uint8_t>(text.begin(), text.end()), {},
                                    error))
        g.log(std::string("run timer: cannot write ") + name + (error.empty() ? "" : ": " + error));
}

}  // namespace

void RunTimer::load(Game& g) {
    // The files are read once per timer, so edits made while the game runs are not seen. The entry
    // points that need options or bests call this first, and run_started does so before a run can
    // end and store them.
    if (loaded_) return;
    loaded_ = true;
    std::vector<std::string> problems;
    options_ = run_timer_parse_options(read_text(g, kOptionsFile), &problems);
    for (const std::string& p : problems)
        g.log("run timer: " + p);
    bests_ = run_timer_parse_bests(read_text(g, kBestsFile));
}

const RunTimerOptions& RunTimer::options(Game& g) {
    load(g);
    return options_;
}

void RunTimer::set_options(Game& g, const RunTimerOptions& o) {
    // Loading first matters: a later first load would replace the options set here with those of
    // the file. The new options hold for this session even when they cannot be written.
    load(g);
    options_ = o;
    if (can_write(g)) write_text(g, kOptionsFile, run_timer_options_text(o));
}

const PersonalBests& RunTimer::bests(Game& g) {
    load(g);
    return bests_;
}

void RunTimer::store(Game& g) {
    // Cleared before anything can fail or return, so a playback or a failed write is dropped
    // instead of being tried again each frame.
    store_pending_ = false;
    if (!can_write(g) || playing_back(g)) return;
    std::ostringstream last;
    last << "# The last run: floor " << floor_id_ << ", " << ending_ << ", " << frames_
         << " frames (" << run_time_text(frames_) << ")\n";
    // A helped run says so; it set no best.
    if (assist_.any()) last << "# assisted: " << run_assist_summary(assist_) << "\n";
    last << "# KIND FRAME NAME\n";
    for (const RunSplit& s : splits_)
        last << split_kind_name(s.kind) << " " << s.frame << " " << s.name << "\n";
    write_text(g, kLastRunFile, last.str());
    write_text(g, kBestsFile, run_timer_bests_text(bests_));
    // The options file is there for the player to find and edit.
    std::vector<uint8_t> had;
    // Written only when the file is missing; one that is there but cannot be read is left alone,
    // so the player's edits are not replaced by defaults.
    std::string error;
    if (g.platform.read_save_file(kOptionsFile, had, error) == FileState::Missing)
        write_text(g, kOptionsFile, run_timer_options_text(options_));
}

// [SECTION] The run

bool RunTimer::is_run_room(const Game& g, int room) const {
    const Globals& G = g.global;
    if (room < 0) return false;
    if (std::find(G.floor_current_list.begin(), G.floor_current_list.end(), room) !=
        G.floor_current_list.end())
        return true;
    // The floor's boss room is kept apart from the list of its rooms, so it is looked up on its
    // own.
    const int f = G.floor_current;
    return f >= 0 && f < int(G.floor_boss.size()) && G.floor_boss[size_t(f)] == room;
}

void RunTimer::run_started(Game& g) {
    load(g);
    // A run still going is closed before any field changes, so its frames go to its own slot. Its
    // files must be written here too, because store reads the floor, frames and splits that are
    // reset below.
    if (running_) run_ended(g, "new game");
    if (store_pending_) store(g);
    const Globals& G = g.global;
    const int f = G.floor_current;
    floor_id_ = f >= 0 && f < G.floor_count ? G.floor_id[size_t(f)] : -1;
    slot_ = G.save_current >= 0 && G.save_current < Globals::kSlots ? G.save_current : -1;
    const auto& tower = G.floor_stage_list;
    // True only when the floor was found in the tower list, so the list is known not to be empty
    // where front() is called below.
    story_floor_ = slot_ >= 0 && std::find(tower.begin(), tower.end(), f) != tower.end();
    last_story_floor_ = story_floor_ && !tower.empty() && tower.back() == f;
    // A story slot just begun (no time played in it yet) starts its clock.
    bool fresh_story = false;
    if (story_floor_ && tower.front() == f && G.save_status_time[size_t(slot_)] == 0 &&
        !playing_back(g)) {
        bests_.story_slots[slot_] = 0;
        fresh_story = true;
    }
    running_ = true;
    // False until a room change leads into one of the floor's rooms, so whatever room the run
    // begins in before that makes no split.
    in_run_room_ = false;
    room_ = g.world.room();
    last_best_ = false;
    // game_start makes the preferences' assists the run's right after this.
    assist_ = run_assist_of(g.preferences);
    ending_.clear();
    frames_ = 0;
    splits_.clear();
    bosses_split_.clear();
    // A story's runs make one time for the split tool; any other run is one.
    const uint64_t base = story_floor_ ? bests_.story_slots[slot_] : 0;
    // Later floors of a story skip these lines, so the tool's attempt goes on from the slot's
    // total. Pausing the tool's game time stops it from running by itself; it then moves only by
    // the setgametime lines.
    if (!story_floor_ || fresh_story) {
        feed(g, "reset");
        feed(g, "initgametime");
        feed(g, "starttimer");
        feed(g, "pausegametime");
    }
    feed(g, "setgametime " + run_time_feed_text(base));
    last_feed_time_ = base;
}

void RunTimer::run_ended(Game& g, const std::string& reason) {
    // Makes a second call for the same run harmless: its frames are added to the slot once, and
    // the first reason stands.
    if (!running_) return;
    running_ = false;
    ending_ = reason;
    // Taken before the slot's total grows below; read afterwards, it would count this run's frames
    // twice in the time sent.
    const uint64_t base = story_floor_ ? bests_.story_slots[slot_] : 0;
    if (reason == "clear" && floor_id_ >= 0) {
        const Globals& G = g.global;
        const int f = G.floor_current;
        const std::string caption =
            f >= 0 && f < int(G.floor_caption.size()) ? G.floor_caption[size_t(f)] : "";
        // Added before the best is saved, so the stored splits end with the floor itself.
        splits_.push_back({SplitKind::Floor, caption, uint32_t(frames_)});
        feed(g, "setgametime " + run_time_feed_text(base + frames_));
        feed(g, "split");
        // Only a strictly shorter time replaces a best, so a tie keeps the older run and its
        // splits. Playbacks and helped runs never get here.
        auto it = bests_.floors.find(floor_id_);
        if (!playing_back(g) && !assist_.any() &&
            (it == bests_.floors.end() || frames_ < it->second.frames)) {
            bests_.floors[floor_id_] = FloorBest{uint32_t(frames_), splits_};
            last_best_ = true;
        }
    }
    // The slot's time grows however the run ended, so failed and broken-off tries count towards
    // the story. With 10000 frames in the slot, a run of 2000 makes 12000, which beats a story
    // best of 12500. Clearing the last tower floor then erases the slot's total.
    if (story_floor_ && !playing_back(g)) {
        uint64_t& story = bests_.story_slots[slot_];
        story += frames_;
        if (reason == "clear" && last_story_floor_) {
            if (!assist_.any() && (bests_.story == 0 || story < bests_.story))
                bests_.story = uint32_t(story);
            bests_.story_slots.erase(slot_);
        }
    }
    store_pending_ = true;
}

void RunTimer::abandon() {
    // Drops the run without a trace: no split, no best, and its frames are not added to the story
    // slot. A store still pending from an earlier run stays pending.
    running_ = false;
    in_run_room_ = false;
}

void RunTimer::quit(Game& g) {
    // Stores at once instead of waiting for the next after_frame, and also writes a run that had
    // ended before but was not yet stored.
    run_ended(g, "quit");
    if (store_pending_) store(g);
}

void RunTimer::boss_fell(Game& g, int instance_id, const std::string& name) {
    if (!running_) return;
    // A boss may be reported more than once; its instance id lets only the first report of a run
    // make a split.
    if (std::find(bosses_split_.begin(), bosses_split_.end(), instance_id) != bosses_split_.end())
        return;
    bosses_split_.push_back(instance_id);
    splits_.push_back({SplitKind::Boss, name, uint32_t(frames_)});
    const uint64_t base = story_floor_ ? bests_.story_slots[slot_] : 0;
    feed(g, "setgametime " + run_time_feed_text(base + frames_));
    feed(g, "split");
}

void RunTimer::after_frame(Game& g, int pending_room) {
    // The watcher is handed this timer and may end the run, so running_ is tested again after it.
    // An exit to the menu can end it too, hence the third test.
    if (running_ && watch) watch(g, *this);
    if (running_) {
        // The pause screen holds the time.
        if (!(paused && paused(g))) ++frames_;
        // Every exit from play goes to the menu.
        if (pending_room >= 0 && pending_room == g.room_index("rmMenu")) run_ended(g, "exit");
    }
    if (running_) {
        // A room change is due. The split belongs to the room being left, and only if that was one
        // of the run's; the room ahead is then judged for the next change.
        if (pending_room >= 0) {
            const uint64_t base = story_floor_ ? bests_.story_slots[slot_] : 0;
            if (in_run_room_) {
                const RoomSource* rooms = g.world.room_source();
                splits_.push_back({SplitKind::Room,
                                   rooms && room_ >= 0 ? rooms->room_name(room_) : std::string(),
                                   uint32_t(frames_)});
                feed(g, "setgametime " + run_time_feed_text(base + frames_));
                feed(g, "split");
                last_feed_time_ = base + frames_;
            }
            in_run_room_ = is_run_room(g, pending_room);
        }
        const uint64_t now = (story_floor_ ? bests_.story_slots[slot_] : 0) + frames_;
        // Limits the time lines to about ten a second: after one at frame 120 the next goes out at
        // 126. While paused the time stands still, so none are sent.
        if (now >= last_feed_time_ + kFeedInterval) {
            feed(g, "setgametime " + run_time_feed_text(now));
            last_feed_time_ = now;
        }
    }
    // Kept for the next frame, where it names the room being left. It has to come after the split
    // above.
    room_ = g.world.room();
    if (store_pending_) store(g);
    // The connection to the split tool, tried now and then while wanted.
    if (feed_) {
        // Switching the option off closes the connection at the end of the next frame; otherwise
        // the client gets its turn each frame, run or no run.
        if (!options_.event_feed)
            feed_.reset();
        else
            feed_->pump();
    }
}

void RunTimer::feed(Game& g, const std::string& line) {
    // Lines are collected here instead of sent, even with the event feed switched off.
    if (keep_feed_lines) {
        feed_lines.push_back(line + "\r\n");
        return;
    }
    if (!options_.event_feed) return;
    // The client is made with the first line to send, using the port set at that moment. A port
    // changed later counts only once the client is made anew.
    if (!feed_)
        feed_ = std::make_unique<LineFeedClient>(options_.event_feed_port, kFeedRetryFrames);
    feed_->send(line + "\r\n");
}

// Defined here, where line_feed.h is included, because destroying feed_ needs the full
// LineFeedClient type.
RunTimer::RunTimer() = default;
RunTimer::~RunTimer() = default;

// Made on first use and owned by the Game, so each Game has its own timer.
RunTimer& run_timer(Game& g) {
    if (!g.speedrun_timer) g.speedrun_timer = std::make_unique<RunTimer>();
    return *g.speedrun_timer;
}

}  // namespace zk
