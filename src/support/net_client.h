// The network client layer: TCP connections named by small handles of our
// own (1, 2, ...; 0 is none), a one-line text exchange, and a whole FTP get
// or put session. Everything is non-blocking with deadlines; while a call
// waits the windows are repainted and nothing else runs.
#pragma once

#include <cstdint>

// Result codes of FtpTransfer.
inline constexpr int FTP_OK = 0;
inline constexpr int FTP_SHORT_HOST = 1;
inline constexpr int FTP_NO_ACCOUNT = 2;
inline constexpr int FTP_NO_PASSWORD = 3;
inline constexpr int FTP_NO_REMOTE_NAME = 4;
inline constexpr int FTP_NO_LOCAL_NAME = 5;
inline constexpr int FTP_NO_TYPE = 6;
inline constexpr int FTP_UNKNOWN_HOST = 7;
inline constexpr int FTP_NO_SOCKET = 11;
inline constexpr int FTP_NO_CONNECTION = 22;
inline constexpr int FTP_FAILED = 123;

// Nothing to start on this platform; kept for the callers' order of calls.
void SocketStartup();
// A TCP connection to host (a name, IPv4 or IPv6 address) and port; the
// handle, or 0 on any failure (unknown host, refused, time-out).
int SocketConnect(uint16_t port, const char* host);
// Gives an open handle a new address (an edited Socket Connect): the next
// exchange on it leaves the old peer and connects there first. An empty
// host or an unknown handle changes nothing.
void SocketRetarget(int handle, uint16_t port, const char* host);
// Closes the connection of a handle; unknown handles are ignored.
void SocketClose(int handle);
// Closes every open connection (window close, quit).
void SocketCloseAll();
// Number of open connections.
int SocketOpenCount();
// Sends text and a line feed, then takes one receive of at most size bytes
// into reply (which holds size + 1): whatever the peer sent first, with or
// without a line end. The byte count; 0 when the peer closed without
// answering; -1 for an empty text or a failure or time-out without any
// answer; -2 for a size below 10; -3 when the line does not fit size bytes
// (nothing sent).
int SocketExchange(int handle, const char* text, char* reply, int size);

// One FTP session in passive mode: direction 0 fetches remoteName into
// localName, 1 stores localName as remoteName; type "I" binary or "A" text.
// localName lies inside the current folder (the start-up folder) and is
// reached without following links; any other name fails the session. The
// whole session ends at NetTransferTimeoutMs, failed like any other.
int FtpTransfer(int direction, const char* host, const char* account, const char* password,
                const char* remoteName, const char* localName, const char* type);
// The six numbers of a passive-mode reply "... (h1,h2,h3,h4,p1,p2)"; 0 when
// all six were read, 10 for a reply that is empty or only "(", 20 + n after
// n numbers (20 for a reply without "(").
int FtpParsePasvReply(const char* reply, int numbers[6]);
// The control port of FtpTransfer (21; tests talk to a server elsewhere).
void FtpSetControlPort(uint16_t port);

// Deadline of every wait of the layer (connect, send, each reply), in ms.
void NetSetTimeoutMs(int ms);
// Deadline of a whole FTP session, in ms (a minute unless set).
void NetSetTransferTimeoutMs(int ms);
int NetTransferTimeoutMs();

// Closes every connection and puts the deadlines and the FTP port back to
// their defaults (tests).
void NetResetForTests();
