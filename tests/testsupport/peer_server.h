// A TCP peer on loopback for the network tests: it listens on a free port,
// takes connections one after another and answers every line it receives
// with what the test's function returns (sent as it is; empty: no answer).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vxtest {

class PeerServer {
 public:
  using Answer = std::function<std::string(const std::string& line)>;
  explicit PeerServer(Answer answer, bool closeAfterAnswer = false)
      : answer_(std::move(answer)), closeAfter_(closeAfterAnswer) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~PeerServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  uint16_t port() const { return port_; }
  // Every byte received so far, over all connections.
  std::string received() {
    std::lock_guard lock(m_);
    return received_;
  }
  int connections() const { return connections_; }
  // True while a client connection is open.
  bool clientOpen() const { return clientOpen_; }

 private:
  bool WaitIn(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void Serve() {
    while (WaitIn(fd_)) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      ++connections_;
      clientOpen_ = true;
      std::string pending;
      char buf[1024];
      while (WaitIn(c)) {
        const ssize_t k = recv(c, buf, sizeof buf, 0);
        if (k <= 0) break;
        {
          std::lock_guard lock(m_);
          received_.append(buf, static_cast<size_t>(k));
        }
        pending.append(buf, static_cast<size_t>(k));
        bool closeNow = false;
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
          const std::string line = pending.substr(0, nl);
          pending.erase(0, nl + 1);
          const std::string out = answer_(line);
          if (!out.empty()) send(c, out.data(), out.size(), MSG_NOSIGNAL);
          if (closeAfter_) closeNow = true;
        }
        if (closeNow) break;
      }
      close(c);
      clientOpen_ = false;
    }
  }
  Answer answer_;
  bool closeAfter_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<bool> clientOpen_{false};
  std::mutex m_;
  std::string received_;
};

// A port on loopback where nothing listens.
inline uint16_t ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

}  // namespace vxtest
