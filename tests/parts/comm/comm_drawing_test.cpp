// The network parts keep their host, command or file names in the name text
// and show them inside the body: no name label appears under the part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "parts/arraymath/arraymath_fixture.h"
#include "parts/comm/comm_parts.h"

using vxtest::MathDesk;

namespace {

// The pixels of img outside r that differ from other's.
int DiffersOutside(XVT_IMAGE img, XVT_IMAGE other, const RCT& r) {
  int width = 0, height = 0;
  xvt_image_get_dimensions(img, &width, &height);
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) continue;
      if (xvt_image_get_pixel(img, x, y) != xvt_image_get_pixel(other, x, y)) ++n;
    }
  return n;
}

TEST(CommDrawing, TheNameTextShowsOnlyInsideTheBody) {
  const struct {
    const char* what;
    std::function<int(WINDOW)> make;
  } cases[] = {
      {"Socket Connect", [](WINDOW w) { return SocketConnectCreateWith(w, "host.example", 80, 1); }},
      {"Socket Client", [](WINDOW w) { return SocketClientCreateWith(w, "GET", 1, 1); }},
      {"FTP File Transfer",
       [](WINDOW w) { return FtpFileTransferCreateWith(w, "ftp.example", "me", "pw", "remote.txt", "local.txt", 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MathDesk d;
    const int i = c.make(d.win());
    ASSERT_GE(i, 0);
    d.Drop(i, 300, 250);
    XVT_IMAGE first = d.Render(i);
    std::snprintf(d[i].name, PART_TEXT_SIZE, "%s", "Wwwwwwwwwwwwwwwwwwwwww\tWwwwwwwwwww\tWwwwwwwwww");
    XVT_IMAGE second = d.Render(i);
    EXPECT_EQ(DiffersOutside(first, second, d[i].bodyRect), 0);
    // The body shows the text: the two pictures differ inside it.
    EXPECT_GT(DiffersOutside(first, second, RCT{0, 0, 0, 0}), 0);
    xvt_image_destroy(first);
    xvt_image_destroy(second);
  }
}

// The box of the pixels that differ between two pictures (empty: none).
RCT Differing(XVT_IMAGE a, XVT_IMAGE b) {
  int width = 0, height = 0;
  xvt_image_get_dimensions(a, &width, &height);
  RCT box{32000, 32000, -1, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (xvt_image_get_pixel(a, x, y) != xvt_image_get_pixel(b, x, y)) {
        box.top = static_cast<short>(std::min<int>(box.top, y));
        box.left = static_cast<short>(std::min<int>(box.left, x));
        box.bottom = static_cast<short>(std::max<int>(box.bottom, y + 1));
        box.right = static_cast<short>(std::max<int>(box.right, x + 1));
      }
  return box;
}
bool Meet(const RCT& a, const RCT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Socket Connect shows its port, up to five digits, inside its body and
// clear of its title and its host.
TEST(CommDrawing, SocketConnectShowsItsPortClearOfItsTexts) {
  for (const char* host : {"", "host.example", "a-rather-long-host-name.example.org"}) {
    for (const int port : {1, 80, 8080, 65535}) {
      SCOPED_TRACE(std::string(host) + ":" + std::to_string(port));
      MathDesk d;
      const int i = SocketConnectCreateWith(d.win(), host, port, 1);
      ASSERT_GE(i, 0);
      d.Drop(i, 300, 250);
      // The port's pixels: where pictures with other digits differ.
      auto render = [&](int number, const char* name) {
        d[i].choice = number;
        std::snprintf(d[i].name, PART_TEXT_SIZE, "%s", name);
        return d.Render(i);
      };
      auto shifted = [](int number, int by) {
        std::string digits = std::to_string(number);
        for (char& c : digits) c = static_cast<char>('0' + (c - '0' + by) % 10);
        return std::stoi(digits);
      };
      XVT_IMAGE shown = render(port, host);
      RCT portBox{32000, 32000, -1, -1};
      for (const int by : {1, 5}) {
        XVT_IMAGE other = render(shifted(port, by), host);
        const RCT r = Differing(shown, other);
        xvt_image_destroy(other);
        ASSERT_GT(r.right, r.left);
        portBox = RCT{std::min(portBox.top, r.top), std::min(portBox.left, r.left), std::max(portBox.bottom, r.bottom),
                      std::max(portBox.right, r.right)};
      }
      XVT_IMAGE noHost = render(port, "");
      const RCT hostBox = Differing(shown, noHost);
      xvt_image_destroy(noHost);
      xvt_image_destroy(shown);
      const RCT& body = d[i].bodyRect;
      EXPECT_TRUE(portBox.left > body.left && portBox.right < body.right && portBox.top > body.top &&
                  portBox.bottom < body.bottom)
          << "the port leaves the body";
      // The title at its place, in the font parts draw in.
      xvt_dwin_set_font_family(d.win(), "helvetica");
      xvt_dwin_set_font_size(d.win(), 9);
      const RCT title{static_cast<short>(body.top + 15 - 9), static_cast<short>(body.left + 5),
                      static_cast<short>(body.top + 15 + 1),
                      static_cast<short>(body.left + 5 + xvt_dwin_get_text_width(d.win(), "Socket Connect", -1))};
      EXPECT_FALSE(Meet(portBox, title)) << "the port is drawn over the title";
      if (*host) {
        EXPECT_FALSE(Meet(portBox, hostBox)) << "the port is drawn over the host";
      }
    }
  }
}

}  // namespace
