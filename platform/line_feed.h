#pragma once
// [SECTION] A line feed to a tool on this machine
// A TCP client to 127.0.0.1:PORT that sends lines of text and never blocks
// the frame: it connects in the background (a non-blocking connect looked at
// once a frame), sends what it can, keeps the rest for the next frame, and
// after a refused or lost connection tries again some frames later. Lines
// waiting while there is no connection are kept up to a limit (the oldest
// go first). What the other side sends is read and dropped.
//
// It sits beside the platform interface, the one place OS calls live, and
// is the same on every platform that has sockets (none elsewhere: lines are
// dropped). The run timer's event feed uses it (LiveSplit's server listens on a port
// of its own and reads one command per line).
#include <deque>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#define ZK_LINE_FEED_SOCKETS 1
#else
#define ZK_LINE_FEED_SOCKETS 0
#endif

namespace zk {

class LineFeedClient {
  public:
    static constexpr size_t kMaxWaitingLines = 256;

    // `retry_frames`: pumps between two tries to connect.
    LineFeedClient(int port, int retry_frames) : port_(port), retry_frames_(retry_frames) {}
    ~LineFeedClient() { close_socket(); }
    LineFeedClient(const LineFeedClient&) = delete;
    LineFeedClient& operator=(const LineFeedClient&) = delete;

    void send(const std::string& line) {
        waiting_.push_back(line);
        while (waiting_.size() > kMaxWaitingLines)
            waiting_.pop_front();
        pump();
    }

    bool connected() const { return state_ == State::Connected; }
    size_t waiting() const { return waiting_.size(); }

    // Once a frame: moves the connection on and sends what waits.
    void pump() {
#if ZK_LINE_FEED_SOCKETS
        if (state_ == State::Idle) {
            if (wait_ > 0) {
                --wait_;
                return;
            }
            start_connect();
        }
        if (state_ == State::Connecting) {
            pollfd p{fd_, POLLOUT, 0};
            const int r = ::poll(&p, 1, 0);
            if (r == 0) return;
            int err = 0;
            socklen_t len = sizeof err;
            if (r < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
                fail();
                return;
            }
            state_ = State::Connected;
        }
        if (state_ != State::Connected) return;
        char drop[256];
        while (true) {
            const ssize_t n = ::recv(fd_, drop, sizeof drop, MSG_DONTWAIT);
            if (n > 0) continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                fail();
                return;
            }
            break;
        }
        while (!waiting_.empty()) {
            std::string& line = waiting_.front();
            const ssize_t n =
                ::send(fd_, line.data() + sent_, line.size() - sent_, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK) fail();
                return;
            }
            sent_ += size_t(n);
            if (sent_ < line.size()) return;
            sent_ = 0;
            waiting_.pop_front();
        }
#endif
    }

  private:
    enum class State { Idle, Connecting, Connected };

#if ZK_LINE_FEED_SOCKETS
    void start_connect() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return fail();
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            state_ = State::Connected;
        else if (errno == EINPROGRESS)
            state_ = State::Connecting;
        else
            fail();
    }
#endif
    void fail() {
        close_socket();
        // A line cut half-way is sent again whole.
        sent_ = 0;
        wait_ = retry_frames_;
    }
    void close_socket() {
#if ZK_LINE_FEED_SOCKETS
        if (fd_ >= 0) ::close(fd_);
#endif
        fd_ = -1;
        state_ = State::Idle;
    }

    int port_;
    int retry_frames_;
    int wait_ = 0;
    int fd_ = -1;
    State state_ = State::Idle;
    size_t sent_ = 0;
    std::deque<std::string> waiting_;
};

}  // namespace zk
