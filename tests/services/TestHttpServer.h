#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1, on a free port, for one test: every request, of any
// method and path, goes to the test's handler on the server's own threads. Hold() makes requests
// wait unanswered until Release() (a server that never answers); the server stops, released,
// when it goes.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/HttpUrl.h"

namespace rs::test {

class TestHttpServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit TestHttpServer(Handler handler)
        : TestHttpServer(std::make_unique<httplib::Server>(), std::move(handler)) {}
    // HTTPS with the given certificate and key files.
    TestHttpServer(const std::string& certFile, const std::string& keyFile, Handler handler)
        : TestHttpServer(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()),
                         std::move(handler)) {}

    ~TestHttpServer() {
        Release();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    HttpUrl Address(const std::string& path = "/") const {
        std::string error;
        return *HttpUrl::Parse(Url(path), error);
    }

    // Requests that arrived so far, answered or not.
    int Requests() const { return requests_; }
    // Requests waiting in the handler (held) right now.
    int Waiting() const { return waiting_; }
    // Waits (a generous while) for `count` requests to have arrived.
    bool WaitForRequests(int count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return requests_ >= count; });
    }

    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

    // A port on 127.0.0.1 with nothing listening: connecting to it is refused at once.
    static int UnusedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

  private:
    TestHttpServer(std::unique_ptr<httplib::Server> server, Handler handler)
        : server_(std::move(server)), handler_(std::move(handler)) {
        secure_ = dynamic_cast<httplib::SSLServer*>(server_.get()) != nullptr;
        auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::unique_lock lock(mutex_);
                ++requests_;
                changed_.notify_all();
                ++waiting_;
                changed_.wait_for(lock, std::chrono::seconds(30), [&] { return !held_; });
                --waiting_;
            }
            handler_(request, response);
        };
        server_->Get(".*", serve);
        server_->Post(".*", serve);
        if (!server_->is_valid()) return;
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<httplib::Server> server_;
    Handler handler_;
    bool secure_ = false;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool held_ = false;
    std::atomic<int> requests_{0}, waiting_{0};
};

}  // namespace rs::test
