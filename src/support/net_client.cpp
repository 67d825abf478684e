#include "support/net_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/blocking_wait.h"
#include "support/confined_files.h"
#include "support/safe_save.h"
#include "support/say_once.h"

namespace {

int g_timeoutMs = 15000;
int g_transferTimeoutMs = 60000;
int64_t g_sessionDeadline = 0;  // end of the FTP session under way; 0 for none
uint16_t g_ftpPort = 21;
// One connection of a handle: the address it is connected to and the one
// it should be (a Socket Connect whose address was edited moves it at the
// next exchange).
struct Connection {
  bool used = false;
  int fd = -1;
  std::string host, wantHost;
  uint16_t port = 0, wantPort = 0;
};
std::vector<Connection> g_sockets;  // handle k + 1 -> connection

// A wait's deadline, brought forward to the end of the FTP session.
int64_t Clamp(int64_t deadline) {
  return g_sessionDeadline && g_sessionDeadline < deadline ? g_sessionDeadline : deadline;
}
bool SessionOver() { return g_sessionDeadline && WaitClockMs() >= g_sessionDeadline; }

// Waits until fd is ready for events or the deadline passes, repainting in
// between.
bool WaitFd(int fd, short events, int64_t deadline) {
  deadline = Clamp(deadline);
  for (;;) {
    pollfd p{fd, events, 0};
    const int64_t left = deadline - WaitClockMs();
    const int slice = left < 25 ? (left > 0 ? static_cast<int>(left) : 0) : 25;
    const int r = poll(&p, 1, slice);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
    if (WaitClockMs() >= deadline) return false;
    WaitRepaint();
  }
}

// Resolves host on a worker (the resolver cannot be given a deadline).
struct Resolved {
  addrinfo* list = nullptr;
  ~Resolved() {
    if (list) freeaddrinfo(list);
  }
};
std::shared_ptr<Resolved> Resolve(const char* host, uint16_t port) {
  auto out = std::make_shared<Resolved>();
  auto work = std::make_shared<Resolved>();
  const std::string name = host, service = std::to_string(port);
  const bool ended = RunWhileRepainting(
      [work, name, service] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        if (getaddrinfo(name.c_str(), service.c_str(), &hints, &work->list) != 0) work->list = nullptr;
      },
      g_timeoutMs);
  if (!ended || !work->list) return nullptr;
  return work;
}

// A non-blocking connection to one address; -1 on failure.
int ConnectTo(const sockaddr* addr, socklen_t len, int64_t deadline) {
  const int fd = socket(addr->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, addr, len) == 0) return fd;
  if (errno == EINPROGRESS && WaitFd(fd, POLLOUT, deadline)) {
    int err = 0;
    socklen_t el = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0) return fd;
  }
  close(fd);
  return -1;
}

// The first address of the list that takes a connection; -1 when none.
int ConnectAny(const addrinfo* list, int64_t deadline) {
  for (const addrinfo* a = list; a; a = a->ai_next) {
    const int fd = ConnectTo(a->ai_addr, a->ai_addrlen, deadline);
    if (fd >= 0) return fd;
  }
  return -1;
}

bool SendAll(int fd, const char* data, size_t n, int64_t deadline) {
  while (n > 0) {
    if (SessionOver()) return false;
    const ssize_t k = send(fd, data, n, MSG_NOSIGNAL);
    if (k > 0) {
      data += k;
      n -= static_cast<size_t>(k);
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFd(fd, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

// One receive of at most n bytes: the count, 0 at the peer's close, -1 on a
// failure or at the deadline.
ssize_t RecvSome(int fd, char* buf, size_t n, int64_t deadline) {
  for (;;) {
    // A peer that keeps sending slowly meets the session's end here.
    if (SessionOver()) return -1;
    const ssize_t k = recv(fd, buf, n, 0);
    if (k >= 0) return k;
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFd(fd, POLLIN, deadline)) continue;
    return -1;
  }
}

Connection* ConnectionOf(int handle) {
  if (handle < 1 || handle > static_cast<int>(g_sockets.size())) return nullptr;
  Connection& c = g_sockets[static_cast<size_t>(handle - 1)];
  return c.used ? &c : nullptr;
}

int AddSocket(int fd, const char* host, uint16_t port) {
  size_t k = 0;
  while (k < g_sockets.size() && g_sockets[k].used) ++k;
  if (k == g_sockets.size()) g_sockets.emplace_back();
  g_sockets[k] = Connection{true, fd, host, host, port, port};
  return static_cast<int>(k) + 1;
}

// A TCP connection to host and port; -1 on any failure.
int OpenConnection(const char* host, uint16_t port) {
  auto addrs = Resolve(host, port);
  if (!addrs) return -1;
  return ConnectAny(addrs->list, WaitClockMs() + g_timeoutMs);
}

// The decimal number at the start of text (blanks skipped, optional sign).
int LeadingInt(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

}  // namespace

void SocketStartup() {}

void NetSetTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 1; }
void NetSetTransferTimeoutMs(int ms) { g_transferTimeoutMs = ms > 0 ? ms : 1; }
int NetTransferTimeoutMs() { return g_transferTimeoutMs; }
void FtpSetControlPort(uint16_t port) { g_ftpPort = port; }

void NetResetForTests() {
  SocketCloseAll();
  g_sockets.clear();
  g_timeoutMs = 15000;
  g_transferTimeoutMs = 60000;
  g_sessionDeadline = 0;
  g_ftpPort = 21;
}

int SocketConnect(uint16_t port, const char* host) {
  if (!host || !*host) return 0;
  SocketStartup();
  const int fd = OpenConnection(host, port);
  return fd < 0 ? 0 : AddSocket(fd, host, port);
}

void SocketRetarget(int handle, uint16_t port, const char* host) {
  Connection* c = ConnectionOf(handle);
  if (!c || !host || !*host) return;
  c->wantHost = host;
  c->wantPort = port;
}

void SocketClose(int handle) {
  Connection* c = ConnectionOf(handle);
  if (!c) return;
  if (c->fd >= 0) close(c->fd);
  *c = Connection{};
}

void SocketCloseAll() {
  for (size_t k = 0; k < g_sockets.size(); ++k) SocketClose(static_cast<int>(k) + 1);
}

int SocketOpenCount() {
  int n = 0;
  for (const Connection& c : g_sockets) n += c.used ? 1 : 0;
  return n;
}

int SocketExchange(int handle, const char* text, char* reply, int size) {
  if (!text || !*text) return -1;
  if (size < 10) return -2;
  const size_t len = std::strlen(text);
  if (len + 2 > static_cast<size_t>(size)) return -3;
  reply[0] = '\0';
  Connection* c = ConnectionOf(handle);
  if (!c) return -1;
  if (c->wantHost != c->host || c->wantPort != c->port) {
    // The address was changed: leave the old peer and try the new one; a
    // failure tries again at the next exchange.
    if (c->fd >= 0) close(c->fd);
    c->fd = -1;
    const std::string host = c->wantHost;
    const uint16_t port = c->wantPort;
    const int fd = OpenConnection(host.c_str(), port);
    c = ConnectionOf(handle);  // looked up again after the wait
    if (!c) {
      if (fd >= 0) close(fd);
      return -1;
    }
    if (fd < 0) return -1;
    *c = Connection{true, fd, host, host, port, port};
  }
  if (c->fd < 0) return -1;
  const int fd = c->fd;
  std::string line(text, len);
  line += '\n';
  const int64_t deadline = WaitClockMs() + g_timeoutMs;
  if (!SendAll(fd, line.data(), line.size(), deadline)) return -1;
  // One receive: a reply without a line end is taken as it came, and the
  // rest of one that arrives in pieces begins the next exchange's reply.
  const ssize_t k = RecvSome(fd, reply, static_cast<size_t>(size), deadline);
  if (k < 0) return -1;
  reply[k] = '\0';
  return static_cast<int>(k);
}

int FtpParsePasvReply(const char* reply, int numbers[6]) {
  const char* s = reply;
  while (*s == '(') ++s;
  const char* open = std::strchr(s, '(');
  if (!*s) return 10;
  // Without a "(" the text is one token and no number follows it.
  if (!open) return 20;
  s = open + 1;
  for (int n = 0; n < 6; ++n) {
    while (*s == ',') ++s;
    if (!*s) return 20 + n;
    numbers[n] = LeadingInt(s);
    while (*s && *s != ',') ++s;
  }
  return 0;
}

namespace {

// One FTP control connection with its unread bytes.
struct FtpSession {
  int ctl = -1;
  std::string pending;
  sockaddr_storage peer{};
  socklen_t peerLen = 0;
  ~FtpSession() {
    if (ctl >= 0) close(ctl);
  }
};

constexpr size_t kMaxReplyLine = 4096;

// One line of the control connection without its line end; false at a
// failure, the peer's close or the deadline.
bool ReadLine(FtpSession& s, std::string& line, int64_t deadline) {
  for (;;) {
    const size_t nl = s.pending.find('\n');
    if (nl != std::string::npos) {
      line.assign(s.pending, 0, nl);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      s.pending.erase(0, nl + 1);
      return true;
    }
    if (s.pending.size() > kMaxReplyLine) return false;
    char buf[512];
    const ssize_t k = RecvSome(s.ctl, buf, sizeof buf, deadline);
    if (k <= 0) return false;
    s.pending.append(buf, static_cast<size_t>(k));
  }
}

bool ThreeDigits(const std::string& l) {
  return l.size() >= 3 && l[0] >= '1' && l[0] <= '5' && l[1] >= '0' && l[1] <= '9' && l[2] >= '0' && l[2] <= '9';
}

// One complete reply (a multi-line reply "ddd-" ... "ddd " counts as one);
// its code, or 0 when none could be read. The last line goes to *text.
int ReadReply(FtpSession& s, std::string* text = nullptr, int timeoutMs = -1) {
  const int64_t deadline = WaitClockMs() + (timeoutMs > 0 ? timeoutMs : g_timeoutMs);
  std::string line;
  if (!ReadLine(s, line, deadline) || !ThreeDigits(line)) return 0;
  const int code = LeadingInt(line.c_str());
  if (line.size() > 3 && line[3] == '-') {
    const std::string end = line.substr(0, 3);
    for (int lines = 0;; ++lines) {
      if (lines > 1000 || !ReadLine(s, line, deadline)) return 0;
      if (line.compare(0, 3, end) == 0 && (line.size() == 3 || line[3] == ' ')) break;
    }
  }
  if (text) *text = line;
  return code;
}

bool SafeArgument(const char* text) {
  const size_t n = std::strlen(text);
  if (n > 250) return false;
  for (size_t k = 0; k < n; ++k)
    if (text[k] == '\r' || text[k] == '\n') return false;
  return true;
}

bool Command(FtpSession& s, const char* verb, const char* arg) {
  std::string line = verb;
  if (arg) {
    line += ' ';
    line += arg;
  }
  line += "\r\n";
  return SendAll(s.ctl, line.data(), line.size(), WaitClockMs() + g_timeoutMs);
}

// The data connection: the control peer's address with the passive port
// (an address in the reply that is not the peer's is not followed).
int OpenData(FtpSession& s, const int numbers[6]) {
  for (int k = 0; k < 6; ++k)
    if (numbers[k] < 0 || numbers[k] > 255) return -1;
  const uint16_t port = static_cast<uint16_t>(numbers[4] * 256 + numbers[5]);
  sockaddr_storage addr = s.peer;
  if (addr.ss_family == AF_INET) reinterpret_cast<sockaddr_in&>(addr).sin_port = htons(port);
  else if (addr.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6&>(addr).sin6_port = htons(port);
  else return -1;
  return ConnectTo(reinterpret_cast<sockaddr*>(&addr), s.peerLen, WaitClockMs() + g_timeoutMs);
}

struct Fd {
  int fd = -1;
  ~Fd() { Reset(); }
  void Reset() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};
struct File {
  FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
  bool Close() {
    const bool ok = f && std::fclose(f) == 0;
    f = nullptr;
    return ok;
  }
};

// The session's deadline for every wait, cleared on every way out.
struct SessionDeadline {
  explicit SessionDeadline(int ms) { g_sessionDeadline = WaitClockMs() + ms; }
  ~SessionDeadline() { g_sessionDeadline = 0; }
  SessionDeadline(const SessionDeadline&) = delete;
  SessionDeadline& operator=(const SessionDeadline&) = delete;
};

bool Put(FtpSession& s, int data, bool text, const char* remoteName, const std::string& localName) {
  File in;
  in.f = ConfinedFopen("", localName, "rb");
  if (!in.f) return false;
  if (!Command(s, "STOR", remoteName)) return false;
  const int code = ReadReply(s);
  if (code != 150 && code != 125) return false;
  char chunk[1000];
  size_t used = 0;
  int c = 0;
  auto flush = [&] {
    const bool ok = SendAll(data, chunk, used, WaitClockMs() + g_timeoutMs);
    used = 0;
    return ok;
  };
  while ((c = std::fgetc(in.f)) != EOF) {
    // Text mode sends the network's line ends.
    if (text && c == '\n') {
      chunk[used++] = '\r';
      if (used == sizeof chunk && !flush()) return false;
    }
    chunk[used++] = static_cast<char>(c);
    if (used == sizeof chunk && !flush()) return false;
  }
  if (used && !flush()) return false;
  in.Close();
  return true;
}

// A get writes a temporary file beside the local one (created as every
// save's is) and renames it only after the server confirmed the transfer.
bool Get(FtpSession& s, Fd& data, bool text, const char* remoteName, const std::string& localName) {
  SafeSave out;
  if (!SafeSaveBeginIn(&out, "", localName)) return false;
  struct Abandon {
    SafeSave* save;
    ~Abandon() { SafeSaveAbandon(save); }
  } abandon{&out};
  if (!Command(s, "RETR", remoteName)) return false;
  const int code = ReadReply(s);
  if (code != 150 && code != 125) return false;
  char chunk[1000];
  bool pendingCr = false;
  for (;;) {
    const ssize_t k = RecvSome(data.fd, chunk, sizeof chunk, WaitClockMs() + g_timeoutMs);
    if (k < 0) return false;
    if (k == 0) break;
    if (!text) {
      if (std::fwrite(chunk, 1, static_cast<size_t>(k), out.file) != static_cast<size_t>(k)) return false;
      continue;
    }
    // Text mode keeps this system's line ends: CR LF becomes LF.
    for (ssize_t j = 0; j < k; ++j) {
      const char ch = chunk[j];
      if (pendingCr && ch != '\n' && std::fputc('\r', out.file) == EOF) return false;
      pendingCr = ch == '\r';
      if (!pendingCr && std::fputc(ch, out.file) == EOF) return false;
    }
  }
  if (pendingCr && std::fputc('\r', out.file) == EOF) return false;
  if (!SafeSaveClose(&out)) return false;
  data.Reset();
  const int done = ReadReply(s);
  if (done != 226 && done != 250) return false;
  return SafeSaveCommit(&out);
}

// A local name that a link on its way (or a pipe in its place) keeps from
// being read or written is refused, and said, before anything is sent.
bool LocalNameRefused(int direction, const std::string& local) {
  std::string leaf;
  const int fd = direction == 1 ? ConfinedOpen("", local, O_RDONLY) : ConfinedOpenParent("", local, &leaf);
  const int err = errno;
  if (fd >= 0) {
    close(fd);
    return false;
  }
  if (ConfinedRefusedByLink(err)) FileRefusedOnce(local, kConfinedLinkReason);
  return ConfinedRefusedByLink(err) || ConfinedRefusedAsSpecial(err);
}

}  // namespace

int FtpTransfer(int direction, const char* host, const char* account, const char* password,
                const char* remoteName, const char* localName, const char* type) {
  if (std::strlen(host) < 5) return FTP_SHORT_HOST;
  if (!*account) return FTP_NO_ACCOUNT;
  if (!*password) return FTP_NO_PASSWORD;
  if (!*remoteName) return FTP_NO_REMOTE_NAME;
  if (!*localName) return FTP_NO_LOCAL_NAME;
  if (!*type) return FTP_NO_TYPE;
  // Texts that would end a command line early, or not fit one, are refused
  // before anything is sent.
  for (const char* t : {account, password, remoteName, type})
    if (!SafeArgument(t)) return FTP_FAILED;
  // The local file lies inside the start-up folder (the current folder).
  std::string local;
  if (std::strlen(localName) > 1000 || !ConfinedRelativeName("", localName, &local)) return FTP_FAILED;
  if (LocalNameRefused(direction, local)) return FTP_FAILED;

  const SessionDeadline whole(g_transferTimeoutMs);
  SocketStartup();
  auto addrs = Resolve(host, g_ftpPort);
  if (!addrs) return FTP_UNKNOWN_HOST;
  FtpSession s;
  s.ctl = ConnectAny(addrs->list, WaitClockMs() + g_timeoutMs);
  if (s.ctl < 0) return FTP_NO_CONNECTION;
  s.peerLen = sizeof s.peer;
  if (getpeername(s.ctl, reinterpret_cast<sockaddr*>(&s.peer), &s.peerLen) != 0) return FTP_NO_CONNECTION;

  auto session = [&]() -> bool {
    int code = ReadReply(s);
    if (code == 120) code = ReadReply(s);
    if (code != 220) return false;
    if (!Command(s, "USER", account)) return false;
    code = ReadReply(s);
    if (code != 331 && code != 332) return false;
    if (code == 331) {
      if (!Command(s, "PASS", password) || ReadReply(s) != 230) return false;
    }
    if (!Command(s, "TYPE", type) || ReadReply(s) != 200) return false;
    std::string pasv;
    if (!Command(s, "PASV", nullptr) || ReadReply(s, &pasv) != 227) return false;
    int numbers[6] = {};
    if (FtpParsePasvReply(pasv.c_str(), numbers) != 0) return false;
    Fd data;
    data.fd = OpenData(s, numbers);
    if (data.fd < 0) return false;
    const bool text = type[0] == 'A';
    if (type[0] != 'A' && type[0] != 'I') return false;
    if (direction == 1) {
      if (!Put(s, data.fd, text, remoteName, local)) return false;
      data.Reset();  // closing the data connection ends the file
      const int done = ReadReply(s);
      return done == 226 || done == 250;
    }
    return Get(s, data, text, remoteName, local);
  };
  const bool ok = session();
  g_sessionDeadline = 0;
  // Both endings leave politely; the answer to QUIT is not looked at.
  if (Command(s, "QUIT", nullptr)) ReadReply(s, nullptr, 2000);
  return ok ? FTP_OK : FTP_FAILED;
}
