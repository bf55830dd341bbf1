#pragma once
// The sound bank: every sound by name (`snd...`), each in a numbered group,
// rendered or decoded into memory in the background.
//
// The table comes from a manifest (assets/sounds/bank.txt): one sound per
// line, "NAME GROUP [music]". A sound's data is the first file NAME.EXT found
// in the search folders, trying the registered extensions in order (".sfx"
// and ".wav" built in; others, such as the music synthesiser's, plug in with
// register_decoder()).
//
// load_group_async(g) queues group g for a background thread, which renders
// its sounds on several worker threads; poll_notices(), called once per game
// frame, hands back one notice per finished group. A sound asked for before
// its group has loaded is loaded on the spot (once) rather than left silent.
//
// The table (manifest, add_sound, decoders) is filled before the first load
// and fixed afterwards; lookups and loads may then come from any thread.
//
// Messages (a missing file, a bad line in a definition, an unknown name) are
// reported once each to the log sink, always on the thread that calls
// poll_notices() or flush_log(), never from a worker.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/pcm.h"

namespace zk {

using SoundDecoder =
    std::function<std::optional<PcmBuffer>(std::string_view bytes, std::string& error)>;
using AudioLogSink = std::function<void(std::string_view line)>;

struct BankNotice {
    int group = 0;
    int loaded = 0;      // sounds of the group now in memory
    int failed = 0;      // sounds that could not be read or decoded
    double seconds = 0;  // from the request to the end (wall time, for the log only)
};

class SoundBank {
  public:
    SoundBank();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    void set_log(AudioLogSink sink);
    void add_search_dir(std::string dir);
    // ext includes its dot: ".mus". A later registration of the same
    // extension replaces the earlier one.
    void register_decoder(std::string ext, SoundDecoder decoder);

    // Reads manifest text; returns the number of bad lines (each reported).
    int load_manifest(std::string_view text, std::string_view origin = "bank.txt");
    // The game's own set-up: search folders DIR/sounds and DIR/music and the
    // manifest DIR/sounds/bank.txt. False if the manifest cannot be read.
    bool load_assets(const std::string& asset_dir);

    // Adds (or, for a known name, regroups) a sound; returns its id.
    int add_sound(std::string name, int group, bool music = false);
    // A sound whose data comes from memory rather than a file (tools, tests).
    int add_sound_data(std::string name, int group, PcmBuffer pcm, bool music = false);

    int find(std::string_view name) const;  // -1 when unknown
    int count() const;
    std::string name(int id) const;
    int group(int id) const;
    bool is_music(int id) const;
    std::vector<int> sounds_in_group(int group) const;

    // The buffer if loaded, else null; never loads.
    std::shared_ptr<const PcmBuffer> loaded(int id) const;
    // The buffer, loading it now if it is not loaded yet. Null when the sound
    // is unknown or its data cannot be made (reported once).
    std::shared_ptr<const PcmBuffer> get(int id);

    // Starts loading one sound on the loader thread (a floor's music before
    // its first room needs it); nothing happens if it is loaded already.
    void prefetch(int id);
    // Music is large (a rendered track is tens of megabytes): at most this
    // many music buffers stay in memory; the least recently played one that
    // no voice is using goes first.
    static constexpr int kResidentMusic = 3;
    int resident_music() const;
    // Notes that a sound was just played (the least recently played music
    // is the first to go).
    void mark_used(int id);

    void load_group_async(int group);
    // Queues every group of the table not queued yet, lowest first: after
    // boot's group 1, the rest of the game's sounds in the background.
    void load_all_groups_async();
    bool group_loaded(int group) const;
    std::vector<BankNotice> poll_notices();
    // True once a group has been asked for (it may still be loading).
    bool group_requested(int group) const;
    // Blocks until every queued group has loaded (tools and tests only).
    void wait_idle();

    // Reports `message` once per `key` for the life of the bank.
    void report_once(const std::string& key, const std::string& message);
    void flush_log();

  private:
    struct Entry {
        std::string name;
        int group = 0;
        bool music = false;
        std::mutex load_mu;
        std::atomic<bool> done{false};  // tried; pcm is set if it worked
        std::shared_ptr<const PcmBuffer> pcm;
        std::atomic<uint64_t> last_used{0};  // use clock when last asked for
    };

    Entry* entry(int id) const;
    std::shared_ptr<const PcmBuffer> load_entry(Entry& e);
    std::shared_ptr<const PcmBuffer> load_entry_locked(Entry& e);
    void loader_main();
    void load_group_now(int group, double queued_at);
    void queue_group(int group);
    // A build without threads (the browser's) loads on the calling thread.
    void drain_here();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kLoaderThread = false;
#else
    static constexpr bool kLoaderThread = true;
#endif
    void trim_music(const Entry* keep);
    std::atomic<uint64_t> use_clock_{0};

    mutable std::mutex table_mu_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::string> dirs_;
    std::vector<std::pair<std::string, SoundDecoder>> decoders_;

    std::mutex log_mu_;
    AudioLogSink sink_;
    std::vector<std::string> pending_log_;
    std::set<std::string> reported_;

    mutable std::mutex queue_mu_;
    std::condition_variable queue_cv_;
    std::deque<std::pair<int, double>> queue_;  // group, request time
    std::deque<int> prefetch_;                  // single sounds
    std::set<int> queued_or_done_;
    std::set<int> loaded_groups_;
    std::vector<BankNotice> notices_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread loader_;
};

}  // namespace zk
