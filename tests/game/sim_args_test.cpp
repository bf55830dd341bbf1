// The runner's arguments, case by case: what it refuses (exit 2, one line
// on standard error, printable whatever the argument or file held), what it
// reads at most, and what it leaves behind.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string sim() {
    return std::string(ZK_BINARY_DIR) + "/zarkenly-sim";
}

// mkdtemp fills in the XXXXXX in place, so it needs a writable buffer. Every successful call makes
// a new folder; a failed one is recorded and falls back to the shared temporary folder.
std::string scratch() {
    std::string tmpl = testing::TempDir() + "/zk-simargs-XXXXXX";
    char* d = mkdtemp(tmpl.data());
    EXPECT_NE(d, nullptr);
    return d ? std::string(d) : testing::TempDir();
}

// A file that cannot be opened reads as an empty string, so callers see missing text rather than
// an error.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct SimRun {
    int status;
    std::string err;
};

// No run may wait on its input: a FIFO must be refused, not read, so every
// run is cut off by `timeout` (exit 124 then fails the case).
SimRun run_sim(const std::string& args) {
    const std::string errfile = scratch() + "/err.txt";
    // The shell parses args, which lets a case build raw bytes with $(printf ...). Only standard
    // error is captured.
    const int rc = std::system(("timeout 60 " + sim() + " " + args + " 2>" + errfile).c_str());
    // std::system returns a wait status, not an exit code; -1 marks a shell that did not exit
    // normally.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(errfile)};
}

bool valid_utf8_without_controls(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7f) return false;
        // The lead byte gives the sequence length: 0xe2 means 3 bytes. 0x80 to 0xc1 cannot start a
        // character and give 0. A raw 0xff counts as 4 and then fails unless three continuation
        // bytes follow.
        const int n = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        // This must come before the loop below, which would otherwise index past the end of a
        // cut-off sequence.
        if (n == 0 || i + size_t(n) > s.size()) return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xc0) != 0x80) return false;
        i += size_t(n);
    }
    return true;
}

TEST(SimArgs, RefusedArgumentsExitTwoWithOnePrintableLine) {
    const std::string dir = scratch();
    const std::string file = dir + "/plain.txt";
    std::ofstream(file) << "not a folder\n";
    const std::string fifo = dir + "/fifo";
    // Opening a FIFO to read normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(dir + "/a-folder.room");
    const std::string raw = dir + "/raw.txt";
    {
        std::ofstream f(raw, std::ios::binary);
        f << "1 right down\n2 right ";
        // The explicit length of 4 is needed because << would stop at the zero byte.
        f.write("\xff\x00\x01z", 4);
        f << "\n";
    }
    // A file one byte over the limit the runner reads.
    const std::string huge = dir + "/huge.txt";
    {
        std::ofstream f(huge, std::ios::binary);
        // 1048576 + 1 bytes in a single line of '#', which an input script takes as a comment, so
        // as a script only its size is wrong.
        f << std::string((size_t(1) << 20) + 1, '#');
    }

    struct Case {
        std::string args;
        std::string says;  // part of the one line on standard error
    };
    // The first two ids are 2^32 + 101 and 2^64 + 101: cut to 32 or 64 bits, both would become the
    // real floor 101. In the last two cases the doubled backslashes expect escapes spelled out as
    // text, not the bytes themselves. An argument cannot hold a zero byte, so only the file case
    // covers that one.
    const Case cases[] = {
        {"--floor 4294967397", "wants a floor id, got '4294967397'"},
        {"--floor 18446744073709551717", "wants a floor id"},
        {"--floor -1", "wants a floor id"},
        {"--floor 3", "no floor with id 3"},
        {"--save-dir " + file, "is not a folder"},
        {"--save-dir " + dir + "/missing", "is missing"},
        {"--input /dev/zero", "not a file but a device"},
        {"--input " + fifo, "not a file but a FIFO"},
        {"--input " + dir, "not a file but a folder"},
        {"--input " + huge, "is larger than 1048576 bytes"},
        {"--input /no/such/file", "no such file"},
        {"--room /dev/zero", "not a file but a device"},
        {"--room " + fifo + ".room", "no such file"},
        {"--room " + dir, "is a folder"},
        {"--room " + dir + "/a-folder.room", "is a folder"},
        {"--room " + huge, "is larger than"},
        {"--input " + raw, "got '\\xff\\x00\\x01z'"},
        {"--platform \"$(printf 'am\\377iga\\001')\"", "got 'am\\xffiga\\x01'"},
    };
    for (const Case& c : cases) {
        const SimRun r = run_sim(c.args);
        // A run cut off by timeout gives 124 here, so a hang fails the case just as a wrong exit
        // status does.
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(valid_utf8_without_controls(r.err)) << c.args;
    }
}

TEST(SimArgs, ARunWithoutASaveFolderRemovesTheOneItMade) {
    const SimRun r = run_sim("--frames 3");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string key = "log: saves go to ";
    const size_t at = r.err.find(key);
    ASSERT_NE(at, std::string::npos) << r.err;
    const size_t end = r.err.find(", removed at exit", at);
    ASSERT_NE(end, std::string::npos) << r.err;
    // The path is what stands between the key and ", removed at exit".
    const std::string made = r.err.substr(at + key.size(), end - at - key.size());
    // Checked before the folder's absence, since a wrongly cut path would not exist either and the
    // next check would pass for nothing.
    EXPECT_EQ(made.rfind("/tmp/zarkenly-sim-", 0), 0u) << made;
    EXPECT_FALSE(fs::exists(made)) << made;
}

TEST(SimArgs, ABrokenSaveIsHeardOnStandardError) {
    const std::string dir = scratch();
    std::ofstream(dir + "/profile0.dat", std::ios::binary) << "this is not a save file";
    const SimRun r = run_sim("--frames 10 --save-dir " + dir);
    // A broken save must not stop the run: it is reported, kept under another name, and the game
    // plays on.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("log: Load: profile0.dat: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kept as profile0.dat.damaged-"), std::string::npos) << r.err;
    // The suffix is spelled out, so the runner must name the kept file alike on every run.
    EXPECT_TRUE(fs::exists(dir + "/profile0.dat.damaged-20260101"));

    // Runs on the folder the first run left behind; with --quiet even the line about where saves
    // go must be absent.
    const SimRun quiet = run_sim("--quiet --frames 10 --save-dir " + dir);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
}

}  // namespace
}  // namespace zk
