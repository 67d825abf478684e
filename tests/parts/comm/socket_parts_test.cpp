// Socket Connect and Socket Client in a circuit, talking to a peer on
// loopback; their dialogs' OK, Cancel and Delete paths.
#include <gtest/gtest.h>

#include <string>

#include "arrays/arraylist.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "parts/comm/comm_parts.h"
#include "support/blocking_wait.h"
#include "support/net_client.h"
#include "support/settings.h"
#include "testsupport/peer_server.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;
using vxtest::PeerServer;

namespace {

struct SocketDesk : MathDesk {
  int connect = -1, client = -1;
  // A Socket Connect to the port, its Connect input driven by a source, and
  // a Socket Client reading its socket output, Strobe driven by a source.
  void Build(uint16_t port, const char* host, const char* command, int mode) {
    connect = SocketConnectCreateWith(win(), host, port, 1);
    Drop(connect, 200, 200);
    Wire(connect, 0, AddSource(0.0));
    client = SocketClientCreateWith(win(), command, mode, 1);
    Drop(client, 500, 200);
    Wire(client, 0, AddSource(0.0));
    Wire(client, 5, connect, 3);
  }
  void Level(int part, double v) {
    Set(part, 0, v);
    Run(part);
  }
  void Strobe() {
    Level(client, 0.0);
    Level(client, 5.0);
  }
};

TEST(SocketParts, ConnectExchangeInEveryModeThenDisconnect) {
  PeerServer peer([](const std::string& line) {
    if (line == "NUM") return std::string("42.5 volts\r\n");
    if (line == "TXT") return std::string("twenty characters!!\n");
    if (line == "ARR") return std::string("1, 2,,3\r\n");
    if (line == "GETX") return std::string(",5\n");
    return std::string("?\n");
  });
  SocketDesk d;
  d.Build(peer.port(), "127.0.0.1", "NUM", 0);
  d.Level(d.connect, 5.0);
  EXPECT_EQ(d[d.connect].term[2].value, 5.0);
  EXPECT_EQ(d[d.connect].term[1].value, 0.0);
  EXPECT_GE(d[d.connect].term[3].value, 1.0);
  EXPECT_EQ(SocketOpenCount(), 1);

  d.Strobe();
  EXPECT_EQ(d[d.client].term[4].value, 42.5);
  EXPECT_EQ(d[d.client].term[3].value, 5.0);
  EXPECT_EQ(d[d.client].term[2].value, 0.0);

  std::snprintf(d[d.client].name, PART_TEXT_SIZE, "TXT");
  d[d.client].choice = 1;
  d.Strobe();
  int t = -1;
  ASSERT_TRUE(ArrayFind(d[d.client].term[4].value, &t));
  EXPECT_EQ(ArrayTypeCodeAt(t, 0), 't');  // 20 characters need Text 32
  EXPECT_STREQ(ArrayTextCell(t, 0, 0), "twenty characters!!\n");

  std::snprintf(d[d.client].name, PART_TEXT_SIZE, "ARR");
  d[d.client].choice = 2;
  d.Strobe();
  EXPECT_EQ(MathDesk::Cells(d[d.client].term[4].value), (std::vector<double>{1.0, 2.0, 3.0}));

  // The Command input's text follows the command text.
  std::snprintf(d[d.client].name, PART_TEXT_SIZE, "GET");
  const int32_t one = 1;
  const int x = ArrayNew(1, 1, &one, "s");
  std::snprintf(ArrayTextCell(x, 0, 0), 16, "X");
  d.Wire(d.client, 1, d.AddSource(ArrayRecordAt(x).id));
  d.Strobe();
  EXPECT_EQ(MathDesk::Cells(d[d.client].term[4].value), (std::vector<double>{0.0, 5.0}));
  EXPECT_NE(peer.received().find("GETX\n"), std::string::npos);

  // Holding Strobe high sends nothing more.
  const size_t sent = peer.received().size();
  d.Level(d.client, 5.0);
  EXPECT_EQ(peer.received().size(), sent);

  d.Level(d.connect, 0.0);
  EXPECT_EQ(d[d.connect].term[1].value, 0.0);
  EXPECT_EQ(d[d.connect].term[2].value, 0.0);
  EXPECT_EQ(d[d.connect].term[3].value, 0.0);
  EXPECT_EQ(SocketOpenCount(), 0);
}

TEST(SocketParts, FailuresAreReportedOnTheOutputs) {
  NetSetTimeoutMs(300);
  SocketDesk d;
  d.Build(vxtest::ClosedPort(), "127.0.0.1", "PING", 0);
  d.Level(d.connect, 5.0);  // refused
  EXPECT_EQ(d[d.connect].term[1].value, 5.0);
  EXPECT_EQ(d[d.connect].term[2].value, 0.0);
  EXPECT_EQ(d[d.connect].term[3].value, 0.0);
  // No connection on the socket input: Error, nothing else.
  d.Strobe();
  EXPECT_EQ(d[d.client].term[2].value, 5.0);
  EXPECT_EQ(d[d.client].term[3].value, 0.0);
  EXPECT_EQ(d[d.client].term[4].value, 0.0);

  // An empty host ignores the edge.
  SocketDesk e;
  e.Build(vxtest::ClosedPort(), "", "PING", 0);
  e[e.connect].term[1].value = 7.0;
  e[e.connect].hasValue = 1;
  e.Level(e.connect, 5.0);
  EXPECT_EQ(e[e.connect].term[1].value, 7.0);

  // A peer that never answers: Done with a zero Response after the deadline.
  PeerServer silent([](const std::string&) { return std::string(); });
  SocketDesk f;
  f.Build(silent.port(), "127.0.0.1", "PING", 0);
  f.Level(f.connect, 5.0);
  f.Strobe();
  EXPECT_EQ(f[f.client].term[3].value, 5.0);
  EXPECT_EQ(f[f.client].term[4].value, 0.0);
}

TEST(SocketParts, DeletingTheConnectPartClosesItsConnection) {
  PeerServer peer([](const std::string&) { return std::string("ok\n"); });
  SocketDesk d;
  d.Build(peer.port(), "127.0.0.1", "X", 0);
  d.Level(d.connect, 5.0);
  ASSERT_EQ(SocketOpenCount(), 1);
  DeletePart(d.win(), d.connect);
  EXPECT_EQ(SocketOpenCount(), 0);
}

TEST(SocketParts, DialogsCreateEditAndDelete) {
  MathDesk d;
  // New Socket Connect: the host and port typed, OK remembers both.
  xvt_test_script_dialog(2303, XvtDlgScript().Text(21, "example.org").Text(11, "8080").Press(1));
  ASSERT_TRUE(PartClassOf(SOCKETCONNECT_TYPE).Dialog(d.win(), -1));
  const int c = d.ws.partCount - 1;
  EXPECT_EQ(d[c].type, SOCKETCONNECT_TYPE);
  EXPECT_STREQ(d[c].name, "example.org");
  EXPECT_EQ(d[c].choice, 8080);
  EXPECT_EQ(SettingsGetInt("SOCKETCONNECT_SOCKET", 0), 8080);
  char host[64] = {};
  SettingsGetString("SOCKETCONNECT_URL", host, sizeof host);
  EXPECT_STREQ(host, "example.org");
  d.Drop(c, 200, 200);
  // The next new part starts from the remembered host; Cancel makes none.
  xvt_test_script_dialog(2303, XvtDlgScript().Press(2));
  EXPECT_FALSE(PartClassOf(SOCKETCONNECT_TYPE).Dialog(d.win(), -1));
  EXPECT_EQ(xvt_test_dialogs().back().Find(21)->text, "example.org");
  EXPECT_FALSE(xvt_test_dialogs().back().Find(3)->visible);
  EXPECT_EQ(d.ws.partCount, c + 1);
  // Editing the existing part; Cancel keeps it as it was.
  xvt_test_script_dialog(2303, XvtDlgScript().Text(21, "other.org").Press(2));
  EXPECT_FALSE(PartClassOf(SOCKETCONNECT_TYPE).Dialog(d.win(), c));
  EXPECT_STREQ(d[c].name, "example.org");
  xvt_test_script_dialog(2303, XvtDlgScript().Text(21, "other.org").Key(K_ENTER));
  EXPECT_TRUE(PartClassOf(SOCKETCONNECT_TYPE).Dialog(d.win(), c));
  EXPECT_STREQ(d[c].name, "other.org");

  // Socket Client: command and mode.
  xvt_test_script_dialog(2343, XvtDlgScript().Text(31, "READ?").Choose(41, 2).Press(1));
  ASSERT_TRUE(PartClassOf(SOCKETCLIENT_TYPE).Dialog(d.win(), -1));
  const int k = d.ws.partCount - 1;
  d.Drop(k, 400, 200);
  EXPECT_STREQ(d[k].name, "READ?");
  EXPECT_EQ(d[k].choice, 2);
  EXPECT_EQ(SettingsGetInt("SOCKETCLIENT_MODE", 1), 2);
  xvt_test_script_dialog(2343, XvtDlgScript().Press(3));
  EXPECT_TRUE(PartClassOf(SOCKETCLIENT_TYPE).Dialog(d.win(), k));
  EXPECT_EQ(d.ws.partCount, k);
}

// An answer without a line end is taken as it comes: the strobe does not
// wait for the deadline.
TEST(SocketParts, ClientTakesAnAnswerWithoutALineEndAtOnce) {
  NetSetTimeoutMs(5000);
  PeerServer peer([](const std::string&) { return std::string("7.25"); });
  SocketDesk d;
  d.Build(peer.port(), "127.0.0.1", "READ", 0);
  d.Level(d.connect, 5.0);
  const int64_t start = WaitClockMs();
  d.Strobe();
  EXPECT_LT(WaitClockMs() - start, 2500);
  EXPECT_EQ(d[d.client].term[4].value, 7.25);
  EXPECT_EQ(d[d.client].term[3].value, 5.0);
}

// Editing the port or host of a connected Socket Connect moves the
// connection: the next strobe talks to the new address over the same handle.
TEST(SocketParts, EditedAddressReconnectsAtTheNextExchange) {
  PeerServer a([](const std::string&) { return std::string("1\n"); });
  PeerServer b([](const std::string&) { return std::string("2\n"); });
  SocketDesk d;
  d.Build(a.port(), "127.0.0.1", "WHO", 0);
  d.Level(d.connect, 5.0);
  const double handle = d[d.connect].term[3].value;
  d.Strobe();
  EXPECT_EQ(d[d.client].term[4].value, 1.0);
  struct Case {
    const char* host;
    uint16_t port;
    double answer;
  } cases[] = {{"127.0.0.1", b.port(), 2.0}, {"localhost", a.port(), 1.0}};
  for (const Case& c : cases) {
    const std::string port = std::to_string(c.port);
    xvt_test_script_dialog(2303, XvtDlgScript().Text(11, port.c_str()).Text(21, c.host).Press(1));
    ASSERT_TRUE(PartClassOf(SOCKETCONNECT_TYPE).Dialog(d.win(), d.connect));
    EXPECT_EQ(d[d.connect].choice, c.port);
    d.Strobe();
    EXPECT_EQ(d[d.client].term[4].value, c.answer) << c.host << ":" << c.port;
    EXPECT_EQ(d[d.connect].term[3].value, handle);
    EXPECT_EQ(SocketOpenCount(), 1);
  }
  EXPECT_EQ(b.connections(), 1);
  EXPECT_EQ(a.connections(), 2);
  d.Level(d.connect, 0.0);
  EXPECT_EQ(SocketOpenCount(), 0);
}

}  // namespace
