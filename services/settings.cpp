/*
 * Turns the settings text in the save area into a ServiceSettings that starts from the defaults.
 * load fetches the bytes and logs the problems that parse collects; parse goes line by line and
 * lets valid_address judge an online board's address. A bad line costs only its own setting, since
 * a field is assigned after its value has passed the checks.
 */
#include "services/settings.h"

#include <cctype>

#include "core/game.h"

namespace zk {

namespace {

// Also takes off the carriage return of a Windows line end. The cast matters: isspace is undefined
// for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// False for an empty text, unlike std::all_of.
bool all_of(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

}  // namespace

ServiceSettings ServiceSettings::parse(std::string_view text, std::vector<std::string>& problems) {
    ServiceSettings out;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so a reported number matches the
        // line in the file.
        ++number;
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first "=", so a value may hold more of them. A "#" after the value belongs
        // to the value.
        const size_t eq = line.find('=');
        const std::string where = std::string(kFileName) + " line " + std::to_string(number);
        if (eq == std::string_view::npos) {
            problems.push_back(where + ": no \"=\"");
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (name == "leaderboard") {
            if (value == "local")
                out.leaderboard_unavailable = false;
            else if (value == "unavailable")
                out.leaderboard_unavailable = true;
            else if (valid_address(value)) {
                out.leaderboard_address = std::string(value);
                if (out.leaderboard_address.back() == '/') out.leaderboard_address.pop_back();
            } else
                problems.push_back(where +
                                   ": leaderboard is local, unavailable or http://HOST:PORT");
        } else if (name == "player_name") {
            // size() counts bytes, so a name with multi-byte UTF-8 letters reaches the limit
            // sooner.
            if (value.empty() || value.size() > 64)
                problems.push_back(where + ": player_name must be 1 to 64 characters");
            else
                out.player_name = std::string(value);
        } else if (name == "gameserver_id") {
            // Nine digits are at most 999999999, which fits 32 bits, so stoul cannot throw here.
            if (value.size() != 9 || !all_of(value, ::isdigit))
                problems.push_back(where + ": gameserver_id must be nine digits");
            else
                out.gameserver_id = uint32_t(std::stoul(std::string(value)));
        } else if (name == "gameserver_access_key") {
            if (value.size() != 8 || !all_of(value, ::isxdigit))
                problems.push_back(where + ": gameserver_access_key must be eight hex digits");
            else
                out.gameserver_access_key = std::string(value);
        } else {
            // Quotes the name and not the value, so a key under a misspelt name stays out of the
            // log.
            problems.push_back(where + ": no setting \"" + std::string(name) + "\"");
        }
    }
    return out;
}

bool ServiceSettings::valid_address(std::string_view a) {
    size_t at = 0;
    if (a.rfind("http://", 0) == 0)
        at = 7;
    else if (a.rfind("https://", 0) == 0)
        at = 8;
    else
        return false;
    if (a.size() > 200) return false;
    if (a.size() > at && a.back() == '/') a.remove_suffix(1);
    std::string_view rest = a.substr(at);
    const size_t colon = rest.find(':');
    const std::string_view host = rest.substr(0, colon);
    if (host.empty()) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = rest.substr(colon + 1);
    // At most five digits keep stoi in range; "70000" gets through here and fails the range test
    // below.
    if (port.empty() || port.size() > 5 || !all_of(port, ::isdigit)) return false;
    const int p = std::stoi(std::string(port));
    return p >= 1 && p <= 65535;
}

ServiceSettings ServiceSettings::load(Game& g) {
    std::vector<uint8_t> bytes;
    std::string error;
    const FileState state = g.storage.read_state(kFileName, bytes, error);
    if (state == FileState::Missing) return {};
    if (state == FileState::Failed) {
        g.log(std::string("services: ") + kFileName + " not read (" + error + "), defaults used");
        return {};
    }
    std::vector<std::string> problems;
    // The view borrows from bytes, which outlives the call; parse copies what it keeps.
    ServiceSettings s = parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), problems);
    for (const std::string& p : problems)
        g.log("services: " + p);
    return s;
}

}  // namespace zk
