// FTP File Transfer against a real FTP server on loopback (Debian's
// pyftpdlib, started here with a temporary root), and against a scripted
// server of our own that sends multi-line, split and coalesced replies.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "parts/arraymath/arraymath_fixture.h"
#include "parts/comm/comm_parts.h"
#include "support/confined_files.h"
#include "support/net_client.h"
#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

using vxtest::MathDesk;
namespace fs = std::filesystem;

// Declared for posix_spawn, so the server process gets this process's environment.
extern char** environ;

namespace {

// Binary reads keep CR and LF bytes as they are, so the transferred bytes are compared exactly.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
// Truncates any earlier content and writes the bytes unchanged.
void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// Binds port 0 so the system picks a free port, and prints that port with a flush so the parent
// can read it before serve_forever blocks; the single user is rooted at argv[1].
constexpr const char* kServerScript = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
a = DummyAuthorizer()
a.add_user('user', 'secret', sys.argv[1], perm='elradfmw')
FTPHandler.authorizer = a
s = FTPServer(('127.0.0.1', 0), FTPHandler)
print(s.address[1], flush=True)
s.serve_forever()
)";

// A pyftpdlib server serving root, for the life of the object.
struct RealFtpServer {
  pid_t pid = -1;
  uint16_t port = 0;
  // The child's stdout is the pipe's write end and the child closes the read end; the parent then
  // closes its own write end, so if the child dies before printing, the read loop sees end of file
  // instead of hanging.
  explicit RealFtpServer(const fs::path& root) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    const std::string rootText = root.string();
    char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>("-c"),
                    const_cast<char*>(kServerScript), const_cast<char*>(rootText.c_str()), nullptr};
    // If the spawn fails, pid is -1, the line stays empty and atoi gives port 0, which the first
    // test rejects.
    if (posix_spawn(&pid, "/usr/bin/python3", &fa, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port = static_cast<uint16_t>(std::atoi(line.c_str()));
  }
  // Waiting reaps the child; as a member of FtpDesk the server is destroyed before the MathDesk
  // base, so it stops before the base is torn down.
  ~RealFtpServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

struct FtpDesk : MathDesk {
  fs::path root;
  RealFtpServer server;
  // root is declared before server, so it is built first and the folder exists when the server
  // starts on it; the FTP code is then pointed at that server's port with a 5000 ms timeout.
  FtpDesk() : root(Root(folder.path())), server(root) {
    FtpSetControlPort(server.port);
    NetSetTimeoutMs(5000);
  }
  // create_directories does nothing if the folder is already there.
  static fs::path Root(const fs::path& base) {
    fs::create_directories(base / "server");
    return base / "server";
  }
  int Transfer(int direction, const char* password, const char* remote, const fs::path& local, const char* type) {
    return FtpTransfer(direction, "127.0.0.1", "user", password, remote, local.string().c_str(), type);
  }
};

// Bytes k * 7 mod 256; since 7 and 256 share no factor, the first 256 cover every byte value,
// including 0, CR and LF; k = 2 gives 14.
std::string AllBytes(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += static_cast<char>(k * 7 % 256);
  return s;
}

TEST(FtpTransfer, PutAndGetBinaryAndTextAgainstARealServer) {
  FtpDesk d;
  ASSERT_GT(d.server.port, 0);
  const fs::path local = d.folder.path() / "out.bin";
  // Trailing CR LF and LF show whether binary mode changes line ends in either direction.
  const std::string bytes = AllBytes(1001) + "\r\n\n";
  WriteAll(local, bytes);
  EXPECT_EQ(d.Transfer(1, "secret", "up.bin", local, "I"), FTP_OK);
  EXPECT_EQ(ReadAll(d.root / "up.bin"), bytes);
  const fs::path back = d.folder.path() / "back.bin";
  EXPECT_EQ(d.Transfer(0, "secret", "up.bin", back, "I"), FTP_OK);
  EXPECT_EQ(ReadAll(back), bytes);
  // Text mode: this system's line ends here, the network's on the wire.
  WriteAll(local, "one\ntwo\n");
  // The server's copy still has bare LF: converted to the network's line ends on the wire, back to
  // this system's on arrival.
  EXPECT_EQ(d.Transfer(1, "secret", "text.txt", local, "A"), FTP_OK);
  EXPECT_EQ(ReadAll(d.root / "text.txt"), "one\ntwo\n");
  EXPECT_EQ(d.Transfer(0, "secret", "text.txt", back, "A"), FTP_OK);
  EXPECT_EQ(ReadAll(back), "one\ntwo\n");
  // An empty file goes out as no data at all.
  WriteAll(local, "");
  EXPECT_EQ(d.Transfer(1, "secret", "empty", local, "I"), FTP_OK);
  EXPECT_TRUE(fs::exists(d.root / "empty"));
  EXPECT_EQ(fs::file_size(d.root / "empty"), 0u);
}

// A wrong password and a missing remote file both fail before anything is written locally.
TEST(FtpTransfer, FailuresLeaveNoPartialFile) {
  FtpDesk d;
  const fs::path local = d.folder.path() / "got.bin";
  EXPECT_EQ(d.Transfer(0, "wrong", "x", local, "I"), FTP_FAILED);
  EXPECT_FALSE(fs::exists(local));
  EXPECT_EQ(d.Transfer(0, "secret", "missing.bin", local, "I"), FTP_FAILED);
  EXPECT_FALSE(fs::exists(local));
  // No leftover with .part in its name remains after either failure.
  for (const auto& e : fs::directory_iterator(d.folder.path()))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
  // A file that was there before a failed get keeps its bytes.
  WriteAll(local, "kept");
  EXPECT_EQ(d.Transfer(0, "secret", "missing.bin", local, "I"), FTP_FAILED);
  EXPECT_EQ(ReadAll(local), "kept");
  // A missing local file fails an upload, and type E fails a get.
  EXPECT_EQ(d.Transfer(1, "secret", "r", d.folder.path() / "no-such-file", "I"), FTP_FAILED);
  EXPECT_EQ(d.Transfer(0, "secret", "r", local, "E"), FTP_FAILED);
}

// The strobe is run once at 0.0 so the following 5.0 is a rising edge; term[2] reads as Done and
// term[1] as Error.
TEST(FtpTransfer, ThePartFetchesOnARisingStrobe) {
  FtpDesk d;
  WriteAll(d.root / "remote.dat", "payload");
  const int i = FtpFileTransferCreateWith(d.win(), "127.0.0.1", "user", "secret", "remote.dat", "fetched.dat", 1);
  d.Drop(i, 300, 300);
  d.Wire(i, 0, d.AddSource(0.0));
  d.Run(i);
  d.Set(i, 0, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[2].value, 5.0);
  EXPECT_EQ(d[i].term[1].value, 0.0);
  EXPECT_EQ(ReadAll(d.folder.path() / "fetched.dat"), "payload");
  // A wrong password: Error, and Done back to 0.0.
  std::snprintf(d[i].text2, PART_TEXT_SIZE, "user\twrong");
  // Back to 0.0 and run, so the next 5.0 is a new rising edge; a strobe that stays high does not
  // start another transfer.
  d.Set(i, 0, 0.0);
  d.Run(i);
  d.Set(i, 0, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, 5.0);
  EXPECT_EQ(d[i].term[2].value, 0.0);
  // An empty remote field moves the local name up: refused before the network.
  std::snprintf(d[i].name, PART_TEXT_SIZE, "127.0.0.1\t\tfetched.dat");
  std::snprintf(d[i].text2, PART_TEXT_SIZE, "user\tsecret");
  d.Set(i, 0, 0.0);
  d.Run(i);
  d.Set(i, 0, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[1].value, 5.0);
}

// A server of our own for the replies a real one rarely sends: a multi-line
// greeting, a reply split over two packets, a completion coalesced with the
// preliminary reply, and a passive address that is not the peer's.
// byteDelayMs > 0: the file goes out one byte at a time, a slow peer.
void ScriptedServer(int listener, const std::string& file, int byteDelayMs = 0) {
  // Serves one control connection; accept blocks until FtpTransfer connects.
  const int c = accept(listener, nullptr, nullptr);
  // MSG_NOSIGNAL turns a send to a closed client into an error instead of a SIGPIPE that would end
  // the test process.
  auto say = [c](const std::string& s) { send(c, s.data(), s.size(), MSG_NOSIGNAL); };
  say("220-Welcome\r\n220-to the test\r\n220 ready\r\n");
  // Commands are buffered until a newline, since one recv can hold part of a line or several
  // lines.
  std::string pending;
  int data = -1;
  char buf[512];
  for (;;) {
    const ssize_t k = recv(c, buf, sizeof buf, 0);
    if (k <= 0) break;
    pending.append(buf, static_cast<size_t>(k));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      // rfind with position 0 is a prefix test.
      if (line.rfind("USER", 0) == 0) {
        say("331 password please\r\n");
      } else if (line.rfind("PASS", 0) == 0) {
        // The reply code is split over two sends 30 ms apart, so the client must join them; the
        // line starting with a space is a continuation, and only the final 230 line ends the
        // reply.
        say("23");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        say("0-Logged in\r\n 230 is not the end\r\n230 done\r\n");
      } else if (line.rfind("TYPE", 0) == 0) {
        say("200 ok\r\n");
      } else if (line.rfind("PASV", 0) == 0) {
        // The data listener takes a free loopback port, but the reply names another host; the get
        // can only succeed if the client connects to the control connection's address, with the
        // port as high and low bytes, e.g. 40000 sent as 156,64.
        data = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(data, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(data, 1);
        socklen_t len = sizeof a;
        getsockname(data, reinterpret_cast<sockaddr*>(&a), &len);
        const int port = ntohs(a.sin_port);
        say("227 Entering Passive Mode (10,9,8,7," + std::to_string(port / 256) + "," + std::to_string(port % 256) +
            ")\r\n");
      } else if (line.rfind("RETR", 0) == 0 && byteDelayMs > 0) {
        const int d = accept(data, nullptr, nullptr);
        say("150 sending\r\n");
        for (char b : file) {
          if (send(d, &b, 1, MSG_NOSIGNAL) != 1) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(byteDelayMs));
        }
        close(d);
        close(data);
        say("226 complete\r\n");
      } else if (line.rfind("RETR", 0) == 0) {
        // The whole file is sent and both sockets closed before 150 and 226 go out in a single
        // send, so the client gets both replies at once.
        const int d = accept(data, nullptr, nullptr);
        send(d, file.data(), file.size(), MSG_NOSIGNAL);
        close(d);
        close(data);
        say("150 sending\r\n226 complete\r\n");
      } else if (line.rfind("QUIT", 0) == 0) {
        say("221 bye\r\n");
        close(c);
        return;
      }
    }
  }
  close(c);
}

// A listening socket on loopback whose port FtpTransfer will call.
int ListenForFtp() {
  // Port 0 lets the system pick; getsockname reads the chosen port back for FtpSetControlPort.
  const int l = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(l, 1);
  socklen_t len = sizeof a;
  getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
  FtpSetControlPort(ntohs(a.sin_port));
  return l;
}

TEST(FtpTransfer, OddButValidRepliesAreRead) {
  MathDesk d;
  const int l = ListenForFtp();
  NetSetTimeoutMs(3000);
  const std::string file = AllBytes(2500);
  // The server thread ends after QUIT or a closed connection, so join returns once the transfer is
  // over.
  std::thread server(ScriptedServer, l, file, 0);
  const fs::path local = d.folder.path() / "scripted.bin";
  EXPECT_EQ(FtpTransfer(0, "127.0.0.1", "u", "p", "f", local.string().c_str(), "I"), FTP_OK);
  server.join();
  close(l);
  EXPECT_EQ(ReadAll(local), file);
}

// A server that keeps sending, one byte at a time, never holds the program
// past the session's deadline: the get fails and leaves no file.
TEST(FtpTransfer, ASlowServerMeetsTheSessionDeadline) {
  MathDesk d;
  const int l = ListenForFtp();
  NetSetTimeoutMs(3000);
  const int before = NetTransferTimeoutMs();
  // 40 bytes at 100 ms apiece take at least 4 s, well past the 800 ms session deadline, though
  // each byte arrives within the 3000 ms timeout.
  NetSetTransferTimeoutMs(800);
  std::thread server(ScriptedServer, l, std::string(40, 'x'), 100);
  const fs::path local = d.folder.path() / "slow.bin";
  EXPECT_EQ(FtpTransfer(0, "127.0.0.1", "u", "p", "f", local.string().c_str(), "I"), FTP_FAILED);
  server.join();
  close(l);
  // Restores the earlier deadline for the tests that follow.
  NetSetTransferTimeoutMs(before);
  EXPECT_FALSE(fs::exists(local));
  // Neither the file nor any temporary name containing it remains.
  for (const auto& e : fs::directory_iterator(d.folder.path()))
    EXPECT_EQ(e.path().filename().string().find("slow.bin"), std::string::npos) << e.path();
}

// The local file of either direction lies inside the start-up folder, as
// for every file part: a refused name fails before the network, on the
// error stream and the Error output, without a box.
TEST(FtpTransfer, TheLocalNameStaysInTheStartUpFolderBothWays) {
  FtpDesk d;
  // A sibling of the start-up folder, with the process id in its name so parallel runs keep apart.
  const fs::path outside = d.folder.path().parent_path() / ("vx_ftp_outside_" + std::to_string(getpid()));
  fs::create_directories(outside);
  WriteAll(outside / "secret", "secret");
  WriteAll(d.root / "remote.dat", "payload");
  // linked looks like a folder inside the start-up folder but leads outside it.
  ASSERT_EQ(symlink(outside.c_str(), (d.folder.path() / "linked").c_str()), 0);
  const struct {
    int direction;
    std::string local;
  } cases[] = {
      {0, "../escape.dat"},
      {0, (outside / "got.dat").string()},
      {0, "linked/got.dat"},
      {1, (outside / "secret").string()},
      {1, "..\\" + outside.filename().string() + "\\secret"},
      {1, "linked/secret"},
  };
  const int i = FtpFileTransferCreateWith(d.win(), "127.0.0.1", "user", "secret", "remote.dat", "x", 1);
  d.Drop(i, 300, 300);
  d.Wire(i, 0, d.AddSource(0.0));
  // Messages are cleared and stderr captured, so the checks below see only what these refusals
  // produce.
  xvt_test_clear_messages();
  testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.local);
    // The remote name differs by direction, so an upload that got through would show as up.dat on
    // the server.
    std::snprintf(d[i].name, PART_TEXT_SIZE, "127.0.0.1\t%s\t%s", c.direction ? "up.dat" : "remote.dat",
                  c.local.c_str());
    d[i].choice = c.direction;
    d.Set(i, 0, 0.0);
    d.Run(i);
    d.Set(i, 0, 5.0);
    d.Run(i);
    // Every case reports Error and not Done.
    EXPECT_EQ(d[i].term[1].value, 5.0);
    EXPECT_EQ(d[i].term[2].value, 0.0);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("outside the start-up folder"), std::string::npos) << said;
  // A name through the link is refused with the link reason and not only as outside.
  for (const char* linked : {"linked/got.dat", "linked/secret"})
    EXPECT_NE(said.find(std::string("The file ") + linked + " is not opened: " + kConfinedLinkReason), std::string::npos)
        << said;
  EXPECT_TRUE(xvt_test_messages().empty());
  // Nothing reached the server and nothing was written outside the start-up folder.
  EXPECT_FALSE(fs::exists(d.root / "up.dat"));
  EXPECT_FALSE(fs::exists(d.folder.path().parent_path() / "escape.dat"));
  EXPECT_FALSE(fs::exists(outside / "got.dat"));
  fs::remove_all(outside);
  // An absolute name inside the start-up folder is taken.
  std::snprintf(d[i].name, PART_TEXT_SIZE, "127.0.0.1\tremote.dat\t%s", (d.folder.path() / "in.dat").c_str());
  d[i].choice = 0;
  d.Set(i, 0, 0.0);
  d.Run(i);
  d.Set(i, 0, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[2].value, 5.0);
  EXPECT_EQ(ReadAll(d.folder.path() / "in.dat"), "payload");
}

// A fetched file gets the permissions of every file the program writes.
TEST(FtpTransfer, FetchedFilesTakeTheUsualPermissions) {
  FtpDesk d;
  WriteAll(d.root / "remote.dat", "payload");
  // umask returns the previous mask, kept for restoring; 022 expects 0644 and 027 expects 0640.
  const mode_t saved = umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
    umask(mask);
    const fs::path local = d.folder.path() / ("got" + std::to_string(mask));
    ASSERT_EQ(d.Transfer(0, "secret", "remote.dat", local, "I"), FTP_OK);
    struct stat st;
    ASSERT_EQ(stat(local.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
  // Restores the process mask for the tests that follow.
  umask(saved);
}

// Control 41 takes the password; the dialog must show it masked, and no message may contain it,
// though one must mention a password.
TEST(FtpTransfer, DialogKeepsThePasswordOutOfSight) {
  MathDesk d;
  xvt_test_script_dialog(2353, XvtDlgScript()
                                   .Choose(11, 1)
                                   .Text(21, "ftp.example.org")
                                   .Text(31, "me")
                                   .Text(41, "hunter2")
                                   .Text(51, "pub/file.txt")
                                   .Text(71, "file.txt")
                                   .Press(82)
                                   .Press(1));
  // With index -1 the dialog adds a new part, which is the last one in the workspace.
  ASSERT_TRUE(PartClassOf(FTPGET_TYPE).Dialog(d.win(), -1));
  const int i = d.ws.partCount - 1;
  d.Drop(i, 300, 300);
  EXPECT_STREQ(d[i].name, "ftp.example.org\tpub/file.txt\tfile.txt");
  EXPECT_STREQ(d[i].text2, "me\thunter2");
  EXPECT_EQ(d[i].choice, 1);
  EXPECT_EQ(d[i].choice2, 1);
  const XvtDlgSnapshot& shot = xvt_test_dialogs().back();
  EXPECT_EQ(shot.Find(41)->type, WC_MASKEDIT);
  bool noted = false;
  for (const XvtTestMessage& m : xvt_test_messages()) {
    EXPECT_EQ(m.text.find("hunter2"), std::string::npos);
    noted = noted || m.text.find("password") != std::string::npos;
  }
  EXPECT_TRUE(noted);
  // The dialog shows the fields of the part; OK unchanged writes the same texts.
  xvt_test_script_dialog(2353, XvtDlgScript().Press(1));
  EXPECT_TRUE(PartClassOf(FTPGET_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(xvt_test_dialogs().back().Find(51)->text, "pub/file.txt");
  EXPECT_STREQ(d[i].text2, "me\thunter2");
  // This button returns false and discards the host edit.
  xvt_test_script_dialog(2353, XvtDlgScript().Text(21, "changed").Press(2));
  EXPECT_FALSE(PartClassOf(FTPGET_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].name, "ftp.example.org\tpub/file.txt\tfile.txt");
  // This button returns true and removes the part, so the count drops back to i.
  xvt_test_script_dialog(2353, XvtDlgScript().Press(3));
  EXPECT_TRUE(PartClassOf(FTPGET_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, i);
}

}  // namespace
