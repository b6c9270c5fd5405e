/*
 * One background thread takes connections one at a time, so replies go out strictly in turn. The
 * constructor binds and listens before it starts that thread, so a client can connect as soon as
 * the object exists. The reply table is left unchanged after construction and needs no lock, while
 * the request list is shared with the test's own thread and is guarded by the mutex. The
 * destructor sets the stop flag and waits for the loop to see it.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: answers GET requests from a fixed table and records the
// paths it was asked for.
#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorvel::testing {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    explicit LocalHttpServer(std::map<std::string, Reply> replies) : replies_(std::move(replies)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one back
        // into address.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot start the test HTTP server");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        // Joining comes before the close, so the loop cannot poll or accept on a descriptor that
        // is already closed.
        thread_.join();
        ::close(listener_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd wait{listener_, POLLIN, 0};
            // The 50 ms limit makes an idle loop come back to look at stop_; without it the
            // destructor could wait for ever.
            if (::poll(&wait, 1, 50) <= 0) continue;
            int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            answer(connection);
            ::close(connection);
        }
    }

    void answer(int connection) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::read(connection, buffer, sizeof buffer);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // For "GET /a.svg HTTP/1.1" start is 4 and the next space is at 10, so the path is the 6
        // characters "/a.svg".
        std::size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        {
            // Recorded before the reply is sent, so a client that has its answer finds its path in
            // requests(), even after a 404.
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
        }
        auto found = replies_.find(path);
        Reply reply = found != replies_.end() ? found->second : Reply{404, "not here"};
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error") +
                               "\r\nContent-Type: image/svg+xml\r\nContent-Length: " +
                               std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        std::size_t done = 0;
        // send may take only part of the response, so the loop goes on from the first byte not yet
        // sent.
        while (done < response.size()) {
            // A client that hangs up early (curl refusing an answer too large) is no signal to us.
            ssize_t n = ::send(connection, response.data() + done, response.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    std::map<std::string, Reply> replies_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

} // namespace quorvel::testing
