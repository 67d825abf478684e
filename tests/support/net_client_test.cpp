// The network client layer against real peers on loopback.
#include "support/net_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "support/blocking_wait.h"
#include "testsupport/peer_server.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_test.h"

using vxtest::PeerServer;

namespace {

TEST(NetClient, ExchangeSendsTheLineAndReadsTheAnswerToItsEnd) {
  // The client appends a newline to the text it sends, as received shows. The exchange returns the
  // 11 bytes of the answer including its CRLF, and the caller's text buffer is left unchanged.
  PeerServer peer([](const std::string& line) { return line == "ABCD" ? std::string("42.5 rest\r\n") : "?\n"; });
  const int s = SocketConnect(peer.port(), "127.0.0.1");
  ASSERT_GE(s, 1);
  char text[16] = "ABCD";
  char reply[513];
  EXPECT_EQ(SocketExchange(s, text, reply, 512), 11);
  EXPECT_STREQ(reply, "42.5 rest\r\n");
  EXPECT_STREQ(text, "ABCD");
  EXPECT_EQ(peer.received(), "ABCD\n");
  // Names resolve too, and the handles are our own small numbers.
  const int t = SocketConnect(peer.port(), "localhost");
  EXPECT_GE(t, 1);
  // Handles are positive numbers that the layer hands out, not descriptors. SocketCloseAll
  // invalidates every one, so a later exchange on s returns -1.
  EXPECT_NE(t, s);
  EXPECT_EQ(SocketOpenCount(), 2);
  SocketCloseAll();
  EXPECT_EQ(SocketOpenCount(), 0);
  EXPECT_EQ(SocketExchange(s, text, reply, 512), -1);  // closed handle
}

TEST(NetClient, RefusedUnknownAndSilentPeersFailWithinTheDeadline) {
  NetSetTimeoutMs(300);
  // Connect returns 0 on every failure shown here: a refused port, a name that cannot resolve, or
  // an empty host.
  EXPECT_EQ(SocketConnect(vxtest::ClosedPort(), "127.0.0.1"), 0);
  EXPECT_EQ(SocketConnect(80, "no-such-host.invalid"), 0);
  EXPECT_EQ(SocketConnect(80, ""), 0);

  PeerServer silent([](const std::string&) { return std::string(); });
  const int s = SocketConnect(silent.port(), "127.0.0.1");
  ASSERT_GE(s, 1);
  char reply[64];
  const int64_t start = WaitClockMs();
  EXPECT_EQ(SocketExchange(s, "PING", reply, 63), -1);
  const int64_t waited = WaitClockMs() - start;
  // Against a silent peer the exchange waits for roughly the 300 ms deadline; the test allows 250
  // to 3000 ms for scheduling.
  EXPECT_GE(waited, 250);
  EXPECT_LT(waited, 3000);
  SocketClose(s);

  // The second argument makes the peer close without answering. The exchange then returns 0, which
  // tells an orderly close apart from a timeout's -1.
  PeerServer closer([](const std::string&) { return std::string(); }, true);
  const int c = SocketConnect(closer.port(), "127.0.0.1");
  ASSERT_GE(c, 1);
  EXPECT_EQ(SocketExchange(c, "BYE", reply, 63), 0);
  SocketClose(c);
}

// The exchange takes one receive: an answer without a line end comes back
// at once, not at the deadline.
TEST(NetClient, ExchangeTakesOneReceiveWithOrWithoutALineEnd) {
  NetSetTimeoutMs(4000);
  PeerServer peer([](const std::string& line) { return line == "BARE" ? std::string("12.5") : "2\n"; });
  const int s = SocketConnect(peer.port(), "127.0.0.1");
  ASSERT_GE(s, 1);
  char reply[513];
  const int64_t start = WaitClockMs();
  // The reply has 4 bytes and no line end. A result in under 2000 ms, against a 4000 ms deadline,
  // shows the exchange did not wait for a newline.
  EXPECT_EQ(SocketExchange(s, "BARE", reply, 512), 4);
  EXPECT_STREQ(reply, "12.5");
  EXPECT_LT(WaitClockMs() - start, 2000);
  EXPECT_EQ(SocketExchange(s, "LINE", reply, 512), 2);
  EXPECT_STREQ(reply, "2\n");
  SocketClose(s);
}

// A peer that has gone away makes the next writes fail (EPIPE); that must
// end the exchange, not the process, even where SIGPIPE is not ignored.
TEST(NetClient, WritingToAClosedPeerDoesNotRaiseSigpipe) {
  // The default SIGPIPE action is installed for this block and the previous one restored
  // afterwards, so a write that raised the signal would kill the test process.
  struct sigaction dfl {}, old {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ASSERT_EQ(sigaction(SIGPIPE, &dfl, &old), 0);
  {
    PeerServer closer([](const std::string&) { return std::string(); }, true);
    const int s = SocketConnect(closer.port(), "127.0.0.1");
    ASSERT_GE(s, 1);
    char reply[64];
    const std::string big(400, 'x');
    int ends = 0;
    // Twenty 400-byte sends, 5 ms apart, keep writing after the peer has closed. Each exchange
    // must return 0 or less and the process must survive.
    for (int k = 0; k < 20; ++k) {
      ends += SocketExchange(s, big.c_str(), reply, 512) <= 0 ? 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ends, 20);
    SocketClose(s);
  }
  sigaction(SIGPIPE, &old, nullptr);
}

// A Socket Connect given a new address moves its connection at the next
// exchange, under the same handle.
TEST(NetClient, RetargetedHandleReconnectsAtTheNextExchange) {
  PeerServer a([](const std::string&) { return std::string("A\n"); });
  PeerServer b([](const std::string&) { return std::string("B\n"); });
  const int s = SocketConnect(a.port(), "127.0.0.1");
  ASSERT_GE(s, 1);
  char reply[64];
  ASSERT_EQ(SocketExchange(s, "X", reply, 63), 2);
  EXPECT_STREQ(reply, "A\n");
  // An empty host leaves the target unchanged, so the old connection still answers A.
  SocketRetarget(s, b.port(), "");  // no host: nothing changes
  ASSERT_EQ(SocketExchange(s, "X", reply, 63), 2);
  EXPECT_STREQ(reply, "A\n");
  SocketRetarget(s, b.port(), "localhost");
  ASSERT_EQ(SocketExchange(s, "X", reply, 63), 2);
  EXPECT_STREQ(reply, "B\n");
  // The retarget takes effect at the next exchange, which makes exactly one connection to b while
  // the open handle count stays at 1.
  EXPECT_EQ(b.connections(), 1);
  EXPECT_EQ(SocketOpenCount(), 1);
  // A new address where nothing listens fails the exchange and is tried
  // again at the next one.
  NetSetTimeoutMs(500);
  const uint16_t closed = vxtest::ClosedPort();
  SocketRetarget(s, closed, "127.0.0.1");
  EXPECT_EQ(SocketExchange(s, "X", reply, 63), -1);
  SocketRetarget(s, a.port(), "127.0.0.1");
  ASSERT_EQ(SocketExchange(s, "X", reply, 63), 2);
  EXPECT_STREQ(reply, "A\n");
  // The failed attempt leaves the handle usable. Retargeting back to a reconnects, which is a's
  // second connection.
  EXPECT_EQ(a.connections(), 2);
  SocketClose(s);
  EXPECT_EQ(SocketOpenCount(), 0);
}

TEST(NetClient, ExchangeRefusesBadArgumentsWithoutSending) {
  PeerServer peer([](const std::string&) { return std::string("x\n"); });
  const int s = SocketConnect(peer.port(), "127.0.0.1");
  char reply[600];
  // Bad arguments give distinct codes without sending: -1 for empty text, -2 for a reply size of
  // 9, and -3 for a 511-character text with a 512 reply. peer.received then shows only OK.
  EXPECT_EQ(SocketExchange(s, "", reply, 512), -1);
  EXPECT_EQ(SocketExchange(s, "GET", reply, 9), -2);
  const std::string longText(511, 'a');
  EXPECT_EQ(SocketExchange(s, longText.c_str(), reply, 512), -3);
  EXPECT_EQ(SocketExchange(s, "OK", reply, 512), 2);
  EXPECT_EQ(peer.received(), "OK\n");
  SocketClose(s);
}

// Six numbers in parentheses give 0, and empty fields are skipped, so 10,,20 reads 10 then 20.
// Fewer than six gives 23. No complete parenthesised list gives 20. An empty reply or a lone "("
// gives 10.
TEST(NetClient, PassiveRepliesAreParsedOrRefused) {
  struct Case {
    const char* reply;
    int result;
    int numbers[6];
  } cases[] = {
      {"227 Entering Passive Mode (127,0,0,1,4,1).", 0, {127, 0, 0, 1, 4, 1}},
      {"227 (10,,20,30,40,50,60)", 0, {10, 20, 30, 40, 50, 60}},
      {"227 Entering Passive Mode (1,2,3)", 23, {}},
      {"227 no numbers here", 20, {}},
      {"((1,2,3,4,5,6", 20, {}},
      {"", 10, {}},
      {"(", 10, {}},
  };
  for (const Case& c : cases) {
    int n[6] = {};
    EXPECT_EQ(FtpParsePasvReply(c.reply, n), c.result) << c.reply;
    if (c.result == 0) {
      for (int k = 0; k < 6; ++k) EXPECT_EQ(n[k], c.numbers[k]) << c.reply;
    }
  }
}

TEST(NetClient, FtpChecksItsFieldsBeforeTheNetwork) {
  struct Case {
    const char *host, *account, *password, *remote, *local, *type;
    int result;
  } cases[] = {
      {"abcd", "a", "p", "r", "l", "I", FTP_SHORT_HOST},
      {"127.0.0.1", "", "p", "r", "l", "I", FTP_NO_ACCOUNT},
      {"127.0.0.1", "anonymous", "", "r", "l", "I", FTP_NO_PASSWORD},
      {"127.0.0.1", "a", "p", "", "l", "I", FTP_NO_REMOTE_NAME},
      {"127.0.0.1", "a", "p", "r", "", "I", FTP_NO_LOCAL_NAME},
      {"127.0.0.1", "a", "p", "r", "l", "", FTP_NO_TYPE},
      // A name that would end the command line early is refused at once.
      {"127.0.0.1", "a", "p", "r\r\nDELE x", "l", "I", FTP_FAILED},
      {"127.0.0.1", "a\nPASS x", "p", "r", "l", "I", FTP_FAILED},
      // A local file outside the start-up folder.
      {"127.0.0.1", "a", "p", "r", "../l", "I", FTP_FAILED},
      {"127.0.0.1", "a", "p", "r", "/etc/passwd", "I", FTP_FAILED},
  };
  // The control port points at a closed port, so a case that got past the checks would end in
  // FTP_NO_CONNECTION. Each refused case must return its own code instead, including names with
  // line breaks and local paths outside the start-up folder.
  FtpSetControlPort(vxtest::ClosedPort());
  for (const Case& c : cases)
    EXPECT_EQ(FtpTransfer(0, c.host, c.account, c.password, c.remote, c.local, c.type), c.result) << c.remote << " " << c.local;
  // A call with every field valid passes the checks and fails only at the connection.
  EXPECT_EQ(FtpTransfer(0, "127.0.0.1", "a", "p", "r", "l", "I"), FTP_NO_CONNECTION);
}

// While the layer waits for a silent peer the windows are drawn, and
// nothing else of the program runs: a posted event and a timer wait for
// the end of the wait, in order.
struct WaitLog {
  int updates = 0, timers = 0, users = 0;
};
// The window handler can report only through this global, which each case resets.
WaitLog g_log;

int32_t WaitWindow(WINDOW, EVENT* ev) {
  if (ev->type == E_UPDATE) ++g_log.updates;
  if (ev->type == E_TIMER) ++g_log.timers;
  if (ev->type == E_USER) ++g_log.users;
  return 0;
}

TEST(NetClient, SilentPeersAreAwaitedWithWindowsRepaintedAndNothingElse) {
  xvt_test_start();
  NetSetTimeoutMs(400);
  // The exchange gives up after 400 ms. The FTP session is bounded by the 3000 ms transfer limit
  // while the silent peer sends nothing.
  NetSetTransferTimeoutMs(3000);
  PeerServer silent([](const std::string&) { return std::string(); });
  const int s = SocketConnect(silent.port(), "127.0.0.1");
  ASSERT_GE(s, 1);
  RCT r{0, 0, 200, 300};
  const WINDOW win = xvt_win_create(W_DOC, &r, "Waiting", 0, NULL_WIN, 0, EM_ALL, WaitWindow, nullptr);
  ASSERT_NE(win, NULL_WIN);
  // Pending events run first so that updates from creating the window are not counted during the
  // waits.
  xvt_test_run_events(20);
  struct Case {
    const char* name;
    std::function<void()> wait;
  } cases[] = {
      {"socket exchange",
       [&] {
         char reply[64];
         EXPECT_EQ(SocketExchange(s, "PING", reply, 63), -1);
       }},
      {"FTP session",
       [&] {
         FtpSetControlPort(silent.port());
         EXPECT_EQ(FtpTransfer(0, "127.0.0.1", "a", "p", "r", "l", "I"), FTP_FAILED);
       }},
  };
  for (const Case& c : cases) {
    g_log = WaitLog{};
    // Each case queues an update, a user event and a 10 ms timer before blocking. During the wait
    // only the update is handled; the user event and at least one timer arrive once events run
    // afterwards.
    xvt_dwin_invalidate_rect(win, nullptr);
    EVENT user;
    user.type = E_USER;
    xvt_win_post_event(win, &user);
    const int32_t timer = xvt_timer_create(win, 10);
    c.wait();
    EXPECT_GE(g_log.updates, 1) << c.name;
    EXPECT_EQ(g_log.timers, 0) << c.name;
    EXPECT_EQ(g_log.users, 0) << c.name;
    xvt_test_run_events(60);
    EXPECT_EQ(g_log.users, 1) << c.name;
    EXPECT_GE(g_log.timers, 1) << c.name;
    xvt_timer_destroy(timer);
  }
  xvt_vobj_destroy(win);
  SocketClose(s);
}

}  // namespace
