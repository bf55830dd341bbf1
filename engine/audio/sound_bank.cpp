/*
 * Keeps a table of named sounds and turns each into a shared PCM buffer, on demand through get()
 * or ahead of time through queued groups and prefetches. These paths meet in load_entry(), which
 * holds the entry's own mutex, so different sounds can load side by side. Queued work goes to a
 * loader thread started on first use, or runs in the caller when kLoaderThread is false. Finished
 * groups come back through poll_notices(), and messages wait in a list until flush_log() passes
 * them to the sink.
 */
#include "engine/audio/sound_bank.h"

#include <tuple>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/audio/sfx.h"
#include "engine/audio/wav.h"

namespace zk {

namespace {

double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Returns nullopt only when the file cannot be opened; an empty file gives an empty string.
// load_entry_locked() relies on the difference: nullopt means try the next extension, anything
// else ends the search.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    return std::move(ss).str();
}

}  // namespace

SoundBank::SoundBank() {
    register_decoder(".sfx", [](std::string_view b, std::string& e) { return sfx_decode(b, e); });
    register_decoder(".wav", [](std::string_view b, std::string& e) { return wav_decode(b, e); });
}

SoundBank::~SoundBank() {
    {
        // quit_ is set under the mutex so the loader cannot miss it between testing its wait
        // condition and going to sleep. The loader finishes the job in hand and leaves the rest of
        // the queue undone.
        std::lock_guard lock(queue_mu_);
        quit_ = true;
    }
    queue_cv_.notify_all();
    if (loader_.joinable()) loader_.join();
}

// [SECTION] the table

void SoundBank::set_log(AudioLogSink sink) {
    std::lock_guard lock(log_mu_);
    sink_ = std::move(sink);
}

void SoundBank::add_search_dir(std::string dir) {
    std::lock_guard lock(table_mu_);
    dirs_.push_back(std::move(dir));
}

void SoundBank::register_decoder(std::string ext, SoundDecoder decoder) {
    assert(!ext.empty() && ext[0] == '.' && decoder);
    std::lock_guard lock(table_mu_);
    // Replacing in place keeps the extension's position, and with it its priority in the search.
    for (auto& [e, d] : decoders_) {
        if (e == ext) {
            d = std::move(decoder);
            return;
        }
    }
    decoders_.emplace_back(std::move(ext), std::move(decoder));
}

int SoundBank::add_sound(std::string name, int group, bool music) {
    std::lock_guard lock(table_mu_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->name == name) {
            entries_[i]->group = group;
            entries_[i]->music = music;
            return int(i);
        }
    }
    auto e = std::make_unique<Entry>();
    e->name = std::move(name);
    e->group = group;
    e->music = music;
    entries_.push_back(std::move(e));
    return int(entries_.size() - 1);
}

int SoundBank::add_sound_data(std::string name, int group, PcmBuffer pcm, bool music) {
    int id = add_sound(std::move(name), group, music);
    Entry* e = entry(id);
    std::lock_guard lock(e->load_mu);
    e->pcm = std::make_shared<const PcmBuffer>(std::move(pcm));
    e->done.store(true, std::memory_order_release);
    return id;
}

// Each line is cut at '#', split into words and checked; a rejected line is counted and skipped.
// For example 'sndHit 2 music # boss' adds sndHit to group 2 as music. A repeated name also counts
// as bad, yet its group and flag still replace the earlier ones.
int SoundBank::load_manifest(std::string_view text, std::string_view origin) {
    int bad = 0, line_no = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        ++line_no;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string name, group_text, flag, extra;
        if (!(words >> name)) continue;
        words >> group_text >> flag >> extra;
        int group = -1;
        try {
            size_t used = 0;
            // stoi stops at the first non-digit, so '2x' gives 2 with used == 1, and comparing
            // used with the length 2 turns it into -1. An empty or overflowing number throws and
            // ends up as -1 too.
            group = std::stoi(group_text, &used);
            if (used != group_text.size()) group = -1;
        } catch (...) {
            group = -1;
        }
        const bool flag_ok = flag.empty() || flag == "music";
        if (group < 0 || !flag_ok || !extra.empty() || name.size() < 4 ||
            name.rfind("snd", 0) != 0) {
            ++bad;
            report_once(std::string(origin) + ":" + std::to_string(line_no),
                        std::string(origin) + " line " + std::to_string(line_no) +
                            ": expected 'sndName GROUP [music]', got '" + line + "'");
            continue;
        }
        if (find(name) >= 0) {
            ++bad;
            report_once(std::string(origin) + ":" + std::to_string(line_no),
                        std::string(origin) + " line " + std::to_string(line_no) + ": " + name +
                            " is listed again; this line wins");
        }
        add_sound(name, group, flag == "music");
    }
    return bad;
}

bool SoundBank::load_assets(const std::string& asset_dir) {
    add_search_dir(asset_dir + "/sounds");
    add_search_dir(asset_dir + "/music");
    const std::string path = asset_dir + "/sounds/bank.txt";
    auto text = read_file(path);
    if (!text) {
        report_once(path, "sound manifest " + path + " cannot be read; no sounds");
        return false;
    }
    load_manifest(*text, path);
    return true;
}

SoundBank::Entry* SoundBank::entry(int id) const {
    std::lock_guard lock(table_mu_);
    if (id < 0 || size_t(id) >= entries_.size()) return nullptr;
    return entries_[size_t(id)].get();  // entries never move or go away
}

int SoundBank::find(std::string_view name) const {
    std::lock_guard lock(table_mu_);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->name == name) return int(i);
    return -1;
}

int SoundBank::count() const {
    std::lock_guard lock(table_mu_);
    return int(entries_.size());
}

std::string SoundBank::name(int id) const {
    Entry* e = entry(id);
    return e ? e->name : std::string();
}

int SoundBank::group(int id) const {
    Entry* e = entry(id);
    return e ? e->group : -1;
}

bool SoundBank::is_music(int id) const {
    Entry* e = entry(id);
    return e && e->music;
}

std::vector<int> SoundBank::sounds_in_group(int group) const {
    std::lock_guard lock(table_mu_);
    std::vector<int> out;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->group == group) out.push_back(int(i));
    return out;
}

// [SECTION] loading

std::shared_ptr<const PcmBuffer> SoundBank::loaded(int id) const {
    Entry* e = entry(id);
    if (!e || !e->done.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard lock(e->load_mu);  // music may be let go at any moment
    return e->pcm;
}

std::shared_ptr<const PcmBuffer> SoundBank::get(int id) {
    Entry* e = entry(id);
    if (!e) return nullptr;
    e->last_used.store(++use_clock_, std::memory_order_relaxed);
    {
        std::lock_guard lock(e->load_mu);
        // pcm may be null here: done also covers a sound whose load failed, and that is not tried
        // again. The lock keeps trim_music() from resetting pcm during the copy.
        if (e->done.load(std::memory_order_acquire)) return e->pcm;
    }
    return load_entry(*e);
}

std::shared_ptr<const PcmBuffer> SoundBank::load_entry(Entry& e) {
    std::shared_ptr<const PcmBuffer> out;
    {
        std::lock_guard lock(e.load_mu);  // a second caller waits for the first one's result
        out = load_entry_locked(e);
    }
    // Trimming waits until load_mu is released, because trim_music() locks every music entry, this
    // one included, and std::mutex cannot be locked twice by one thread. The copy in out keeps the
    // buffer alive.
    if (e.music && out) trim_music(&e);
    return out;
}

// Called with e.load_mu held. It walks the folders in order and, within each, the extensions in
// order; the first file that opens settles the outcome, so a broken sndHit.sfx leaves the sound
// silent even if sndHit.wav exists. done is set on failure as well, which keeps a missing file
// from being searched for on each request.
std::shared_ptr<const PcmBuffer> SoundBank::load_entry_locked(Entry& e) {
    if (e.done.load(std::memory_order_acquire)) return e.pcm;
    std::vector<std::string> dirs;
    std::vector<std::pair<std::string, SoundDecoder>> decoders;
    {
        std::lock_guard tl(table_mu_);
        // Copies let table_mu_ go before the slow reading and decoding, so lookups of other sounds
        // aren't held up.
        dirs = dirs_;
        decoders = decoders_;
    }
    std::shared_ptr<const PcmBuffer> result;
    bool found = false;
    for (const auto& dir : dirs) {
        for (const auto& [ext, decode] : decoders) {
            const std::string path = dir + "/" + e.name + ext;
            auto bytes = read_file(path);
            if (!bytes) continue;
            found = true;
            std::string error;
            std::optional<PcmBuffer> pcm;
            try {
                pcm = decode(*bytes, error);
            } catch (const std::exception& ex) {
                error = std::string("decoder failed: ") + ex.what();
            }
            if (pcm && pcm->frames() > 0) {
                result = std::make_shared<const PcmBuffer>(std::move(*pcm));
                if (!error.empty()) report_once(path, path + ": " + error);
            } else {
                report_once(path, path + ": " + (error.empty() ? "no sound in it" : error) + "; " +
                                      e.name + " stays silent");
            }
            break;
        }
        if (found) break;
    }
    if (!found) {
        std::string exts;
        for (const auto& d : decoders)
            exts += (exts.empty() ? "" : "|") + d.first;
        report_once("nofile:" + e.name,
                    e.name + ": no data file (" + e.name + "{" + exts + "}) in the sound folders");
    }
    e.pcm = std::move(result);
    e.done.store(true, std::memory_order_release);
    // Music loaded as part of a group has no stamp yet. Left at 0 it would sort as the oldest and
    // be the first dropped, before tracks played long ago.
    if (e.music && e.last_used.load(std::memory_order_relaxed) == 0)
        e.last_used.store(++use_clock_, std::memory_order_relaxed);
    return e.pcm;
}

int SoundBank::resident_music() const {
    std::lock_guard tl(table_mu_);
    int n = 0;
    for (const auto& e : entries_) {
        if (!e->music) continue;
        std::lock_guard l(e->load_mu);
        n += e->pcm != nullptr;
    }
    return n;
}

// Drops the least recently used music until at most kResidentMusic buffers remain. With five in
// memory it lets two go, oldest first, passing over keep and tracks in use, so the count can stay
// above the limit.
void SoundBank::trim_music(const Entry* keep) {
    std::vector<Entry*> music;
    {
        // The pointers are collected first so table_mu_ is free before a load_mu is taken;
        // load_entry_locked() holds a load_mu while it takes table_mu_, and nesting them the other
        // way round here could deadlock.
        std::lock_guard tl(table_mu_);
        for (const auto& e : entries_)
            if (e->music) music.push_back(e.get());
    }
    std::sort(music.begin(), music.end(), [](const Entry* a, const Entry* b) {
        return a->last_used.load(std::memory_order_relaxed) <
               b->last_used.load(std::memory_order_relaxed);
    });
    int resident = 0;
    for (Entry* e : music) {
        std::lock_guard l(e->load_mu);
        resident += e->pcm != nullptr;
    }
    for (Entry* e : music) {
        if (resident <= kResidentMusic) break;
        if (e == keep) continue;
        std::unique_lock l(e->load_mu, std::try_to_lock);
        if (!l.owns_lock() || !e->pcm) continue;
        if (e->pcm.use_count() > 1) continue;  // a voice is playing it
        e->pcm.reset();
        // Clearing done makes the next get() decode the track again.
        e->done.store(false, std::memory_order_release);
        --resident;
    }
}

void SoundBank::mark_used(int id) {
    if (Entry* e = entry(id)) e->last_used.store(++use_clock_, std::memory_order_relaxed);
}

void SoundBank::prefetch(int id) {
    Entry* e = entry(id);
    if (!e || e->done.load(std::memory_order_acquire)) return;
    e->last_used.store(++use_clock_, std::memory_order_relaxed);
    {
        std::lock_guard lock(queue_mu_);
        prefetch_.push_back(id);
        if (kLoaderThread && !loader_.joinable()) loader_ = std::thread([this] { loader_main(); });
        queue_cv_.notify_all();
    }
    if (!kLoaderThread) drain_here();
}

void SoundBank::load_group_async(int group) {
    queue_group(group);
    if (!kLoaderThread) drain_here();
}

// Gives one notice per call for a group already loaded, but only one in total for calls made while
// it is waiting or loading. Loaded groups are also in queued_or_done_, so they must be tested
// first or a repeat request would get no answer.
void SoundBank::queue_group(int group) {
    std::lock_guard lock(queue_mu_);
    if (loaded_groups_.count(group)) {
        // Already in memory: answer at once so a caller waiting for the
        // notice is not left waiting.
        BankNotice n;
        n.group = group;
        n.loaded = 0;
        for (int id : sounds_in_group(group))
            n.loaded += loaded(id) != nullptr;
        notices_.push_back(n);
        return;
    }
    if (queued_or_done_.count(group)) return;  // one notice will come
    queued_or_done_.insert(group);
    queue_.emplace_back(group, now_seconds());
    if (kLoaderThread && !loader_.joinable()) loader_ = std::thread([this] { loader_main(); });
    queue_cv_.notify_all();
}

void SoundBank::drain_here() {
    // Without threads the work queued is done by the caller, in order.
    for (;;) {
        int id = -1, group = 0;
        double queued_at = 0;
        {
            std::lock_guard lock(queue_mu_);
            if (!prefetch_.empty()) {
                id = prefetch_.front();
                prefetch_.pop_front();
            } else if (!queue_.empty()) {
                std::tie(group, queued_at) = queue_.front();
                queue_.pop_front();
            } else {
                return;
            }
        }
        if (id >= 0) {
            if (Entry* e = entry(id)) load_entry(*e);
        } else {
            load_group_now(group, queued_at);
        }
    }
}

void SoundBank::load_all_groups_async() {
    std::set<int> groups;
    {
        std::lock_guard lock(table_mu_);
        for (const auto& e : entries_)
            groups.insert(e->group);
    }
    // std::set yields the groups in ascending order. The fresh test avoids the immediate repeat
    // notice queue_group() posts for a loaded group, and its lock must end before
    // load_group_async(), which takes the same mutex.
    for (int g : groups) {
        bool fresh;
        {
            std::lock_guard lock(queue_mu_);
            fresh = !queued_or_done_.count(g);
        }
        if (fresh) load_group_async(g);
    }
}

void SoundBank::loader_main() {
    std::unique_lock lock(queue_mu_);
    for (;;) {
        queue_cv_.wait(lock, [&] { return quit_ || !queue_.empty() || !prefetch_.empty(); });
        if (quit_) return;
        // Single sounds go first, and the continue below tests for them again before each group; a
        // group already being loaded is not interrupted.
        if (!prefetch_.empty()) {
            int id = prefetch_.front();
            prefetch_.pop_front();
            busy_ = true;
            lock.unlock();
            if (Entry* e = entry(id)) load_entry(*e);
            lock.lock();
            busy_ = !queue_.empty() || !prefetch_.empty();
            queue_cv_.notify_all();
            continue;
        }
        auto [group, queued_at] = queue_.front();
        queue_.pop_front();
        // busy_ is raised before the lock is released; otherwise wait_idle() could find both
        // queues empty while the job just popped is still running.
        busy_ = true;
        lock.unlock();
        load_group_now(group, queued_at);
        lock.lock();
        busy_ = !queue_.empty() || !prefetch_.empty();
        queue_cv_.notify_all();
    }
}

void SoundBank::load_group_now(int group, double queued_at) {
    const std::vector<int> ids = sounds_in_group(group);
    // Rendering is independent per sound: spread it over the cores.
    const unsigned hw = kLoaderThread ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
    // The calling thread is one of the workers, hence the loop from 1: three sounds on an
    // eight-core machine give three workers and start two threads.
    const size_t workers = std::min<size_t>({ids.size(), size_t(hw), 8});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < ids.size();) {
            if (Entry* e = entry(ids[i])) load_entry(*e);
        }
    };
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();

    BankNotice n;
    n.group = group;
    for (int id : ids)
        (loaded(id) ? n.loaded : n.failed) += 1;
    n.seconds = now_seconds() - queued_at;
    std::lock_guard lock(queue_mu_);
    loaded_groups_.insert(group);
    notices_.push_back(n);
}

bool SoundBank::group_loaded(int group) const {
    std::lock_guard lock(queue_mu_);
    return loaded_groups_.count(group) > 0;
}

std::vector<BankNotice> SoundBank::poll_notices() {
    std::vector<BankNotice> out;
    {
        std::lock_guard lock(queue_mu_);
        out.swap(notices_);
    }
    for (const BankNotice& n : out) {
        std::string line = "sound group " + std::to_string(n.group) +
                           " loaded: " + std::to_string(n.loaded) + " sounds";
        if (n.failed) line += ", " + std::to_string(n.failed) + " failed";
        if (n.seconds > 0) line += " in " + std::to_string(int(n.seconds * 1000)) + " ms";
        // The time is part of the key, so a group's first load is logged, while repeat notices
        // with seconds 0 share a key such as 'notice:2:0.000000' and are logged once.
        report_once("notice:" + std::to_string(n.group) + ":" + std::to_string(n.seconds), line);
    }
    flush_log();
    return out;
}

void SoundBank::wait_idle() {
    std::unique_lock lock(queue_mu_);
    queue_cv_.wait(lock, [&] { return queue_.empty() && prefetch_.empty() && !busy_; });
}

// [SECTION] the log

void SoundBank::report_once(const std::string& key, const std::string& message) {
    std::lock_guard lock(log_mu_);
    if (!reported_.insert(key).second) return;
    pending_log_.push_back(message);
}

void SoundBank::flush_log() {
    std::vector<std::string> lines;
    AudioLogSink sink;
    {
        std::lock_guard lock(log_mu_);
        lines.swap(pending_log_);
        // The sink is copied and called without log_mu_, so it may call report_once() itself
        // without deadlocking. If no sink is set, the lines just taken are dropped.
        sink = sink_;
    }
    if (!sink) return;
    for (const auto& l : lines)
        sink(l);
}

}  // namespace zk

namespace zk {

bool SoundBank::group_requested(int group) const {
    std::lock_guard<std::mutex> lock(queue_mu_);
    return queued_or_done_.count(group) > 0;
}

}  // namespace zk
