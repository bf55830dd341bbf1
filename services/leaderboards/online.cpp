/*
 * Posts finished runs with their replays to an online board and downloads its lists, all driven
 * from frame_started. post() only notes the score; a later frame picks up the recorded replay,
 * puts the run in a queue that is saved to disk, and sends the queue's front, one post at a time,
 * until the service has settled it. download() sends its request at once and keeps the ticket;
 * when the answer is due and has come, entries_of turns it into entry text or a failure and the
 * mailbox hands it on. The transport is only polled by ticket, so a frame blocks only where
 * waits() allows it.
 */
#include "services/leaderboards/online.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <nlohmann/json.hpp>

#include "core/game.h"
#include "core/game_flow/daily_run.h"
#include "core/replay/recorder.h"
#include "core/replay/replay.h"

namespace zk {

using nlohmann::json;

// [SECTION] Transports

namespace {
LeaderboardTransportFactory& factory_slot() {
    // A local static is made on first use, so a transport that registers itself while another
    // file's globals are being set up finds the slot ready, whatever the order of the files.
    static LeaderboardTransportFactory f = nullptr;
    return f;
}
}  // namespace

// Returns true only so that the call can initialise a global constant, which is how a transport
// registers itself at start-up.
bool leaderboard_set_transport_factory(LeaderboardTransportFactory f) {
    factory_slot() = f;
    return true;
}

LeaderboardTransportFactory leaderboard_transport_factory() {
    return factory_slot();
}

// [SECTION] Text helpers

namespace {

// Standard base64 with padding: three bytes become four characters, and a rest of one or two bytes
// is filled up with "==" or "=". The bytes of "Man" give "TWFu", those of "M" alone "TQ==".
std::string base64(std::span<const uint8_t> b) {
    static constexpr char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((b.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap round for an input
    // of no bytes or one.
    for (; i + 2 < b.size(); i += 3) {
        const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out += k[(v >> s) & 63];
    }
    if (i + 1 == b.size()) {
        const uint32_t v = uint32_t(b[i]) << 16;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == b.size()) {
        const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += k[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// One part of a path: everything but letters, digits and "-._~" escaped.
std::string path_part(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char is not allowed in isalnum and would index
    // outside kHex. An e with an acute accent, C3 A9 in UTF-8, becomes "%C3%A9", and a slash in a
    // name becomes "%2F", so the name stays one part of the path.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A failure is a JSON object where a list of entries is expected, which is how the reader tells
// the two apart. The replace handler swaps invalid UTF-8 for a replacement character; without it
// dump would throw on such a reason.
std::string failure(const std::string& why) {
    return json{{"error", why}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The service's own words on a failed request, or the status.
std::string reason_of(const HttpAnswer& a) {
    if (a.status == 0)
        return "the service cannot be reached" + (a.error.empty() ? "" : ": " + a.error);
    // Parsed without exceptions: a body that is not JSON gives a discarded value, fails is_object
    // and falls through to the plain status text.
    const json j = json::parse(a.body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_string())
        return j["error"].get<std::string>().substr(0, 200);
    return "the service answered " + std::to_string(a.status);
}

// The numbers are written low byte first whatever the machine's own order, so 0x1234 goes out as
// 34 12. Reader::take puts them together the same way.
void put_u16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void put_u32(std::vector<uint8_t>& o, uint32_t v) {
    for (int b = 0; b < 4; ++b)
        o.push_back(uint8_t(v >> (8 * b)));
}
void put_u64(std::vector<uint8_t>& o, uint64_t v) {
    for (int b = 0; b < 8; ++b)
        o.push_back(uint8_t(v >> (8 * b)));
}

// Reads little-endian values, never past the end.
struct Reader {
    std::span<const uint8_t> b;
    size_t pos = 0;
    // Once a read fails, ok stays false and later reads give 0 or an empty span, so a caller can
    // read a whole record and check once at the end. pos never passes the size, which keeps
    // b.size() - pos from wrapping.
    bool ok = true;
    // n is a count of bytes, 8 at most, as that is what the result can hold.
    uint64_t take(int n) {
        if (!ok || b.size() - pos < size_t(n)) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(b[pos + size_t(i)]) << (8 * i);
        pos += size_t(n);
        return v;
    }
    std::span<const uint8_t> bytes(size_t n) {
        if (!ok || b.size() - pos < n) {
            ok = false;
            return {};
        }
        auto s = b.subspan(pos, n);
        pos += n;
        return s;
    }
};

uint64_t hash_of(std::span<const uint8_t> body) {
    return replay_hash(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
}

// rfind from position 0 matches only at the start, and what follows the six characters of "daily-"
// must be a valid day.
bool board_name_ok(const std::string& b) {
    return b == "challenge" || (b.rfind("daily-", 0) == 0 && utc_day_valid(b.substr(6)));
}

}  // namespace

// [SECTION] The retry queue

size_t RunQueueFile::size_of(const QueuedRun& r) {
    // Must agree with write(): 4 bytes of length and 8 of hash, then the body with its own length
    // fields. Board "challenge", player "Player" and a replay of 1000 bytes make 12 + 11 + 8 + 8 +
    // 1000 = 1039. enqueue measures the file with this before it is written.
    return 12 + 2 + r.board.size() + 2 + r.player.size() + 4 + 4 + r.replay.size();
}

// The header is 8 bytes: four of magic, two of version, two of count. Each run then carries its
// own length and hash, so read() can step over a damaged one and still find the next.
std::vector<uint8_t> RunQueueFile::write(const std::vector<QueuedRun>& runs) {
    std::vector<uint8_t> out{'Z', 'K', 'L', 'Q'};
    put_u16(out, kVersion);
    put_u16(out, uint32_t(runs.size()));
    for (const QueuedRun& r : runs) {
        std::vector<uint8_t> body;
        put_u16(body, uint32_t(r.board.size()));
        body.insert(body.end(), r.board.begin(), r.board.end());
        put_u16(body, uint32_t(r.player.size()));
        body.insert(body.end(), r.player.begin(), r.player.end());
        put_u32(body, uint32_t(r.score));
        put_u32(body, uint32_t(r.replay.size()));
        body.insert(body.end(), r.replay.begin(), r.replay.end());
        put_u32(out, uint32_t(body.size()));
        put_u64(out, hash_of(body));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

std::vector<QueuedRun> RunQueueFile::read(std::span<const uint8_t> bytes, int& dropped,
                                          std::string& problem) {
    dropped = 0;
    problem.clear();
    std::vector<QueuedRun> runs;
    Reader r{bytes};
    const auto magic = r.bytes(4);
    const uint64_t version = r.take(2), count = r.take(2);
    // r.ok is tested first, so the magic is compared only when all its bytes were there. With a
    // bad header the count means nothing, and the whole file counts as one loss.
    if (!r.ok || std::memcmp(magic.data(), "ZKLQ", 4) != 0 || version != kVersion) {
        dropped = 1;
        problem = "not a queue file of this version";
        return runs;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t length = r.take(4), hash = r.take(8);
        const auto body = r.bytes(size_t(length));
        if (!r.ok) {
            // Cut off: nothing after this can be framed.
            dropped += int(count - i);
            problem = "the file is cut off";
            return runs;
        }
        // A second reader over this body alone keeps a wrong inner length from running into the
        // next run.
        Reader b{body};
        QueuedRun q;
        const auto board = b.bytes(size_t(b.take(2)));
        q.board.assign(board.begin(), board.end());
        const auto player = b.bytes(size_t(b.take(2)));
        q.player.assign(player.begin(), player.end());
        // Goes back through a signed 32-bit value so that a negative score comes out as it was
        // written.
        q.score = int(int32_t(uint32_t(b.take(4))));
        const auto replay = b.bytes(size_t(b.take(4)));
        q.replay.assign(replay.begin(), replay.end());
        // The body must hash right, be used up exactly and name a known board, a player and a
        // replay; runs beyond kMaxRuns are dropped too. The frame itself was whole, so reading
        // goes on with the next run.
        if (hash != hash_of(body) || !b.ok || b.pos != body.size() || !board_name_ok(q.board) ||
            q.player.empty() || q.replay.empty() || int(runs.size()) >= kMaxRuns) {
            ++dropped;
            problem = "a run in it is damaged";
            continue;
        }
        runs.push_back(std::move(q));
    }
    if (r.pos != bytes.size()) {
        ++dropped;
        problem = "bytes after its last run";
    }
    return runs;
}

// [SECTION] Answers

std::string OnlineLeaderboard::entries_of(LeaderboardList list, const std::string& player,
                                          const HttpAnswer& a) {
    // Turns the service's answer into the text the mailbox carries: an encoded list on success, or
    // a failure object.
    const json j = a.status == 200 ? json::parse(a.body, nullptr, false) : json();
    // This 404 is a success with no rows, told from other 404s by the service's reason beginning
    // with "no run". The rest of them fall through to the failure below.
    if (a.status == 404 &&
        (list == LeaderboardList::AroundPlayer || list == LeaderboardList::Friends) &&
        reason_of(a).rfind("no run", 0) == 0)
        return "[]";  // the player has no run on the board yet
    if (a.status != 200) return failure(reason_of(a));
    if (!j.is_object()) return failure("the service's answer is not a JSON object");
    auto row = [](const json& e, LeaderboardEntry& out) {
        if (!e.is_object()) return false;
        const auto rank = e.find("rank"), name = e.find("player"), score = e.find("score");
        if (rank == e.end() || name == e.end() || score == e.end() || !rank->is_number_integer() ||
            !name->is_string() || !score->is_number_integer())
            return false;
        // Read as 64-bit values so that the range is checked before narrowing: a score of
        // 3000000000 fails here instead of turning into another number.
        const auto rk = rank->get<long long>(), sc = score->get<long long>();
        if (rk < 1 || rk > INT32_MAX || sc < INT32_MIN || sc > INT32_MAX) return false;
        out = {int(rk), name->get<std::string>(), int(sc)};
        return true;
    };
    std::vector<LeaderboardEntry> rows;
    if (list == LeaderboardList::Friends) {
        // No friends on our own board: the player's best alone.
        LeaderboardEntry e;
        if (!j.contains("best") || !row(j["best"], e))
            return failure("the service's answer holds no entry");
        rows.push_back(e);
        return leaderboard_encode_entries(rows);
    }
    if (!j.contains("entries") || !j["entries"].is_array())
        return failure("the service's answer holds no list");
    for (const json& e : j["entries"]) {
        LeaderboardEntry r;
        if (!row(e, r)) return failure("an entry of the service's answer is not whole");
        // Rows past the hundredth are not kept but are still checked, so one broken entry anywhere
        // fails the whole answer.
        if (rows.size() < 100) rows.push_back(r);
    }
    if (list == LeaderboardList::AroundPlayer) {
        // The service answers as many ranks above as below; the board
        // shows four above and five below.
        const auto me = std::find_if(rows.begin(), rows.end(),
                                     [&](const LeaderboardEntry& e) { return e.name == player; });
        // When the player's name is not among the rows, they are passed on as they came.
        if (me != rows.end()) {
            const long at = long(me - rows.begin());
            const long first = std::max(0L, at - kAbove);
            // Both ends are held inside the list. With 11 rows and the player at index 5, rows 1
            // to 10 stay; with the player at index 0, rows 0 to 5.
            const long last = std::min(long(rows.size()) - 1, at + kBelow);
            rows = std::vector<LeaderboardEntry>(rows.begin() + first, rows.begin() + last + 1);
        }
    } else if (int(rows.size()) > kTopCount) {
        rows.resize(size_t(kTopCount));
    }
    return leaderboard_encode_entries(rows);
}

// The board follows from the seed in the replay, not from what the game says was played. A replay
// that does not parse, a bad date or a seed of neither day gives the Challenge board.
std::string OnlineLeaderboard::board_of(std::span<const uint8_t> replay, const std::string& today) {
    Replay r;
    std::string error;
    if (!utc_day_valid(today) || !replay_parse(replay, r, error)) return kBoard;
    // Yesterday counts as well, for a Daily run begun before midnight UTC and finished after it.
    for (const std::string& day : {today, utc_day_before(today)})
        if (!day.empty() && r.header.seed == challenge_daily_seed(day))
            return challenge_daily_board(day);
    return kBoard;
}

// [SECTION] The provider

OnlineLeaderboard::OnlineLeaderboard(std::unique_ptr<LeaderboardTransport> transport,
                                     std::string player_name)
    : transport_(std::move(transport)), player_(std::move(player_name)) {}

// When this is true, frame_started blocks for up to kWaitMs at each transport wait, so an answer
// that comes within that time is taken on the frame that looked for it.
bool OnlineLeaderboard::waits(const Game& g) const {
    // The same choice as for the sound: the desktop never waits.
    return g.options.wait_for_sound_groups;
}

// Sends nothing yet. It notes the score with the number of runs finished so far, and frame_started
// knows the replay is ready when that number has grown.
void OnlineLeaderboard::post(Game& g, int score) {
    ReplayRecorder& rec = replay_recorder(g);
    // A run played back (the service checking one, a replay watched) is
    // no new run to post.
    if (!rec.enabled || !rec.recording()) {
        g.log("leaderboard: Challenge score " + std::to_string(score) +
              " not posted (no replay of the run is being recorded)");
        return;
    }
    // The replay is written once the run's last frame is over; the post
    // goes then, from the start of a later frame.
    pending_ = {true, score, rec.runs_finished(), int(g.frames_run())};
    g.log("leaderboard: Challenge score " + std::to_string(score) + " to be posted to " +
          transport_->address() + " with its replay");
}

// The request id returned is what the mailbox's answer will carry; the ticket is the transport's
// own number for the same download. Both are kept together until the answer is passed on.
int OnlineLeaderboard::download(Game& g, LeaderboardList list) {
    std::string path;
    const std::string me = path_part(player_);
    switch (list) {
        case LeaderboardList::Top:
            path = "/boards/challenge/top?limit=" + std::to_string(kTopCount);
            break;
        case LeaderboardList::AroundPlayer:
            // The radius is the larger of the two sides, five, so that enough rows come for below;
            // entries_of trims the extra one above.
            path = "/boards/challenge/around/" + me + "?radius=" + std::to_string(kBelow);
            break;
        case LeaderboardList::Friends:
            path = "/boards/challenge/players/" + me;
            break;
        case LeaderboardList::DailyTop: {
            const std::string today = g.platform.utc_date();
            // Fails before a request number is taken or anything is sent.
            if (!utc_day_valid(today)) return -1;
            path = "/boards/" + challenge_daily_board(today) +
                   "/top?limit=" + std::to_string(kTopCount);
            break;
        }
    }
    Download d;
    d.request = next_request(g);
    d.ticket = transport_->send("GET", path, "");
    d.list = list;
    // This is the earliest frame, not a promise: a download asked for on frame 1000 is first
    // looked at on 1030, and an answer that takes longer is passed on when it comes.
    d.due = int(g.frames_run()) + kAnswerFrames;
    downloads_.push_back(d);
    return d.request;
}

// Affects downloads only; the queued runs and the post on its way go on. The tickets are kept
// because the HTTP transport holds a finished answer until someone takes it.
void OnlineLeaderboard::cancel(Game& g) {
    LeaderboardProvider::cancel(g);
    // Their answers are taken when they come and thrown away.
    for (const Download& d : downloads_)
        abandoned_.push_back(d.ticket);
    downloads_.clear();
}

void OnlineLeaderboard::frame_started(Game& g) {
    const int now = int(g.frames_run());
    // Must come before a run can be queued: load_queue replaces the whole queue, and would lose a
    // run added ahead of it.
    if (!queue_loaded_) load_queue(g);

    // A finished run waiting for its replay.
    if (pending_.waiting) {
        ReplayRecorder& rec = replay_recorder(g);
        // Both tests are needed: until the count has grown, last_run may still be the replay of an
        // earlier run, which would go out with this run's score.
        if (rec.runs_finished() > pending_.runs_before && !rec.last_run().empty()) {
            pending_.waiting = false;
            QueuedRun run;
            run.board = board_of(rec.last_run(), g.platform.utc_date());
            run.player = player_;
            run.score = pending_.score;
            run.replay = rec.last_run();
            enqueue(g, std::move(run));
            // A new run goes at once, whatever the last attempt met.
            next_try_ = now;
            retry_wait_ = kRetryFirst;
        } else if (now - pending_.asked > kFinishFrames) {
            // Waiting ends after kFinishFrames, so a replay that turns up much later is not
            // matched to this score.
            pending_.waiting = false;
            g.log("leaderboard: Challenge score " + std::to_string(pending_.score) +
                  " not posted (its replay was never written)");
        }
    }

    // Answers, each on its frame or later.
    for (auto it = abandoned_.begin(); it != abandoned_.end();) {
        HttpAnswer a;
        it = transport_->take(*it, a) ? abandoned_.erase(it) : it + 1;
    }
    for (auto it = downloads_.begin(); it != downloads_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        // The wait may also end by running out of time; take below decides whether there is an
        // answer.
        if (waits(g)) transport_->wait(it->ticket, kWaitMs);
        HttpAnswer a;
        if (!transport_->take(it->ticket, a)) {
            ++it;
            continue;
        }
        LeaderboardAnswer ans;
        ans.request = it->request;
        ans.entries = entries_of(it->list, player_, a);
        std::vector<LeaderboardEntry> rows;
        // Decoded again only to see whether the text is a list, for the log. The answer is handed
        // on either way, so the screen hears of a failure too.
        if (!leaderboard_decode_entries(ans.entries, rows))
            g.log("leaderboard: download " + std::to_string(it->request) +
                  " failed: " + reason_of(a));
        // The frames of delay have already passed by now; answer_later would add them a second
        // time.
        answer_now(g, std::move(ans));
        it = downloads_.erase(it);
    }

    // The post on its way, then the next one.
    if (post_ticket_) {
        if (waits(g)) transport_->wait(post_ticket_, kWaitMs);
        HttpAnswer a;
        if (transport_->take(post_ticket_, a)) {
            post_ticket_ = 0;
            post_answered(g, a);
        }
    }
    // One post at a time, so the run being answered is the front of the queue. After a settled
    // post next_try_ is this frame, and the next run can leave at once.
    if (!post_ticket_ && !queue_.empty() && now >= next_try_) {
        send_next(g);
        if (waits(g)) {
            transport_->wait(post_ticket_, kWaitMs);
            HttpAnswer a;
            if (transport_->take(post_ticket_, a)) {
                post_ticket_ = 0;
                post_answered(g, a);
            }
        }
    }
}

// The queue must not be empty. The run stays at the front, and in the file, until post_answered
// has a final answer for it, so closing the game in between does not lose it.
void OnlineLeaderboard::send_next(Game& g) {
    const QueuedRun& run = queue_.front();
    // JSON cannot hold the replay's raw bytes, hence base64, which makes them a third longer.
    const json body{{"player", run.player},
                    {"score", run.score},
                    {"board", run.board},
                    {"replay", base64(run.replay)}};
    post_ticket_ = transport_->send("POST", "/runs",
                                    body.dump(-1, ' ', false, json::error_handler_t::replace));
    g.log("leaderboard: posting the run of " + run.player + " (score " + std::to_string(run.score) +
          ") to " + run.board + " at " + transport_->address());
}

void OnlineLeaderboard::post_answered(Game& g, const HttpAnswer& a) {
    if (queue_.empty()) return;
    const QueuedRun run = queue_.front();
    const std::string what =
        "the run of " + run.player + " (score " + std::to_string(run.score) + ") on " + run.board;
    const int now = int(g.frames_run());
    // These answers are final: accepted, already known, or refused in a way that sending the same
    // run again would not change. Anything else, including status 0 for no answer, leaves the run
    // queued.
    const bool done =
        a.status == 201 || a.status == 409 || a.status == 400 || a.status == 413 || a.status == 422;
    if (!done) {
        // Away, busy, or something between: the run waits for a later try.
        next_try_ = now + retry_wait_;
        g.log("leaderboard: the service is unavailable (" + reason_of(a) + "); " + what +
              " stays queued, next try in " + std::to_string(retry_wait_ / 60) + " s");
        // Doubled after the log line, which therefore names the wait now in force. The waits go
        // kRetryFirst, twice that, four times that, up to kRetryMost.
        retry_wait_ = std::min(retry_wait_ * 2, kRetryMost);
        return;
    }
    if (a.status == 201) {
        const json j = json::parse(a.body, nullptr, false);
        std::string best;
        // The best rank is only for the log; a body without it still counts as ranked.
        if (j.is_object() && j.contains("best") && j["best"].is_object()) {
            const json& b = j["best"];
            best = ", best rank " + std::to_string(b.value("rank", 0LL)) + " with " +
                   std::to_string(b.value("score", 0LL));
        }
        g.log("leaderboard: " + what + " is ranked (score checked by the service" + best + ")");
    } else if (a.status == 409) {
        g.log("leaderboard: " + what + " was posted before; it counts once");
    } else {
        g.log("leaderboard: the service refused " + what + ": " + reason_of(a));
    }
    // The front is still the run that was sent, since enqueue leaves it alone while a post is on
    // its way. Saving afterwards keeps the next start from sending it again.
    queue_.erase(queue_.begin());
    retry_wait_ = kRetryFirst;
    next_try_ = now;
    save_queue(g);
}

void OnlineLeaderboard::enqueue(Game& g, QueuedRun run) {
    const size_t size = RunQueueFile::size_of(run);
    // The 8 is the file's header. A run that cannot fit even alone is turned away before it pushes
    // others out for nothing.
    if (size + 8 > RunQueueFile::kMaxBytes) {
        g.log("leaderboard: the run (score " + std::to_string(run.score) +
              ") is too large to post (" + std::to_string(run.replay.size()) + " bytes)");
        return;
    }
    // The size of the file with the new run in it, worked out anew after each run dropped.
    auto total = [&] {
        size_t t = 8 + size;
        for (const QueuedRun& q : queue_)
            t += RunQueueFile::size_of(q);
        return t;
    };
    // The oldest runs give way; never the one on its way to the service.
    const size_t keep_first = post_ticket_ ? 1 : 0;
    // With a post on its way the oldest run that may go is at index 1, otherwise at 0.
    while (queue_.size() > keep_first &&
           (int(queue_.size()) >= RunQueueFile::kMaxRuns || total() > RunQueueFile::kMaxBytes)) {
        const QueuedRun& old = queue_[keep_first];
        g.log("leaderboard: the queue is full; the oldest waiting run (score " +
              std::to_string(old.score) + " on " + old.board + ") is dropped");
        queue_.erase(queue_.begin() + long(keep_first));
    }
    if (int(queue_.size()) >= RunQueueFile::kMaxRuns) {
        g.log("leaderboard: the queue is full; the run (score " + std::to_string(run.score) +
              ") is not posted");
        return;
    }
    queue_.push_back(std::move(run));
    // Saved before the run is first sent, so it is tried again at the next start if the game
    // closes before an answer.
    save_queue(g);
}

void OnlineLeaderboard::load_queue(Game& g) {
    // Set before reading, so a file that cannot be read is tried once and not on every frame.
    queue_loaded_ = true;
    next_try_ = int(g.frames_run());
    std::vector<uint8_t> bytes;
    std::string error;
    const FileState st = g.platform.read_save_file(RunQueueFile::kFileName, bytes, error);
    // No file is the ordinary case of nothing waiting, and is not logged.
    if (st == FileState::Missing) return;
    if (st == FileState::Failed) {
        g.log(std::string("leaderboard: ") + RunQueueFile::kFileName + " not read (" + error +
              "); no run waits for a retry");
        return;
    }
    int dropped = 0;
    std::string problem;
    queue_ = RunQueueFile::read(bytes, dropped, problem);
    if (dropped > 0) {
        // Kept aside for whoever wants to look, and the good runs written
        // back, so the damage is met once.
        std::string werr;
        // The copy is written from the bytes already read, before save_queue replaces the damaged
        // file with the good runs.
        g.platform.write_save_file(std::string(RunQueueFile::kFileName) + ".bad", bytes, {}, werr);
        g.log(std::string("leaderboard: ") + RunQueueFile::kFileName + " was damaged (" + problem +
              "): " + std::to_string(queue_.size()) + " runs kept, " + std::to_string(dropped) +
              " dropped; the damaged file is kept as " + RunQueueFile::kFileName + ".bad");
        save_queue(g);
    }
    if (!queue_.empty())
        g.log("leaderboard: " + std::to_string(queue_.size()) + " runs wait to be posted");
}

// Writes the whole queue each time. A failure is only logged: the runs stay in memory and are
// still posted while the game is open.
void OnlineLeaderboard::save_queue(Game& g) {
    std::string error;
    if (!g.platform.write_save_file(RunQueueFile::kFileName, RunQueueFile::write(queue_), {},
                                    error))
        g.log(std::string("leaderboard: ") + RunQueueFile::kFileName + " not written" +
              (error.empty() ? "" : ": " + error));
}

}  // namespace zk
