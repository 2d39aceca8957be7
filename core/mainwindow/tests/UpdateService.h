// A small update service of a test on 127.0.0.1, on a port the system picks: it
// answers each path it is given with its body (any other with 404), records every
// request, and can trickle one path slowly until the client goes.
#pragma once
#include "vcl/Win.h"

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qorn::testing {

class TUpdateService {
 public:
  TUpdateService() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    int len = sizeof(addr);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(listener_, 16);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TUpdateService() {
    stopping_ = true;
    closesocket(listener_);
    thread_.join();
    for (auto& t : clients_) t.join();
    WSACleanup();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The path's body from now on ("/update/update3.php" answers whatever query follows).
  void Serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    bodies_[path] = body;
  }
  // The path trickles a body of `size` bytes, 1000 bytes each 20 ms.
  void Trickle(const std::string& path, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    trickle_ = path;
    trickleSize_ = size;
  }
  std::atomic<int> trickled{0};     // blocks of the slow path sent
  std::atomic<bool> trickleEnded{false};

  struct TRequest {
    std::string target;  // the path with its query
    std::string head;    // the request line and headers
  };
  std::vector<TRequest> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // How often a path was asked for (query aside).
  int Count(const std::string& path) {
    int n = 0;
    for (const TRequest& r : Requests())
      if (r.target.substr(0, r.target.find('?')) == path) ++n;
    return n;
  }

 private:
  void Serve() {
    for (;;) {
      SOCKET s = accept(listener_, nullptr, nullptr);
      if (s == INVALID_SOCKET) return;
      clients_.emplace_back([this, s] { Answer(s); });
    }
  }
  static bool SendAll(SOCKET s, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      const int n = send(s, data.data() + done, static_cast<int>(data.size() - done), 0);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  void Answer(SOCKET s) {
    // A client that stops reading a long reply (one refused as too large) must not
    // hold this thread, and so the service's end, in a send that never returns.
    const DWORD sendTimeoutMs = 10000;
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendTimeoutMs), sizeof(sendTimeoutMs));
    std::string in;
    char buf[4096];
    std::size_t headEnd;
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
      const int n = recv(s, buf, sizeof(buf), 0);
      if (n <= 0) return (void)closesocket(s);
      in.append(buf, static_cast<std::size_t>(n));
    }
    TRequest request;
    request.head = in.substr(0, headEnd);
    const std::string line = request.head.substr(0, request.head.find("\r\n"));
    const std::size_t from = line.find(' ') + 1;
    request.target = line.substr(from, line.rfind(" HTTP/") - from);
    const std::string path = request.target.substr(0, request.target.find('?'));
    std::string body;
    bool found = false, slow = false;
    std::size_t slowSize = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      if (auto at = bodies_.find(path); at != bodies_.end()) body = at->second, found = true;
      if (path == trickle_) slow = true, slowSize = trickleSize_;
    }
    const std::string ok = "HTTP/1.0 200 OK\r\nConnection: close\r\n";
    if (slow) {
      SendAll(s, ok + "Content-Length: " + std::to_string(slowSize) + "\r\n\r\n");
      for (std::size_t sent = 0; sent < slowSize && !stopping_; sent += 1000) {
        if (!SendAll(s, std::string(1000, 's'))) break;
        ++trickled;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      trickleEnded = true;
    } else if (found) {
      SendAll(s, ok + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    } else {
      const std::string page = "<html>Not Found</html>";
      SendAll(s, "HTTP/1.0 404 Not Found\r\nConnection: close\r\nContent-Length: " + std::to_string(page.size()) +
                     "\r\n\r\n" + page);
    }
    shutdown(s, SD_BOTH);
    closesocket(s);
  }

  SOCKET listener_;
  int port_ = 0;
  std::thread thread_;
  std::vector<std::thread> clients_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::string trickle_;
  std::size_t trickleSize_ = 0;
  std::vector<TRequest> requests_;
};

}  // namespace qorn::testing
