// The network parts keep their host, command or file names in the name text
// and show them inside the body: no name label appears under the part.
#include <gtest/gtest.h>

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

}  // namespace
