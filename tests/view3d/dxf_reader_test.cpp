// The DXF reader: drawings written by ezdxf read to the faces ezdxf itself
// finds in them (by the reader's rules), damaged texts refused naming the
// line, and the list that reads each drawing once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testsupport/fresh_folder.h"
#include "testsupport/python_oracle.h"
#include "toolkit/xvt_test.h"
#include "view3d/dxf_reader.h"

namespace {

// Writes a drawing with every entity kind the reader meets, then reads it
// back with ezdxf and prints the faces the reader must give: the count, then
// per face its corner count, corners, colour and unit normal.
const char* const kOracle = R"PY(
import sys, math, ezdxf
path = sys.argv[1] if len(sys.argv) > 1 else PATH
doc = ezdxf.new("R2000")
doc.layers.add("RED", color=1)
msp = doc.modelspace()
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], dxfattribs={"color": 3})
msp.add_3dface([(0, 0, 0), (2, 0, 0), (0, 2, 0), (0, 2, 0)], dxfattribs={"color": 256})
msp.add_3dface([(5, 5, 5), (5, 5, 5), (6, 5, 5), (5, 6, 7)], dxfattribs={"color": 8})
msp.add_3dface([(1, 1, 1), (2, 2, 2), (1, 1, 1), (2, 2, 2)], dxfattribs={"color": 1})
msp.add_3dface([(0, 0, 9), (0, 3, 9), (4, 0, 9)], dxfattribs={"layer": "RED"})
p = msp.add_polyline3d([(0, 0, 1), (1, 0, 1), (1, 1, 2), (0, 1, 2), (-1, 0.5, 1.5)], dxfattribs={"color": 1})
p.seqend.dxf.color = 4
msp.add_polyline3d([(0, 0, 3), (1, 0, 3), (1, 1, 3)], dxfattribs={"color": 2})
msp.add_polyline3d([(0, 0, 4), (1, 0, 4)], dxfattribs={"color": 2})
msp.add_line((0, 0, 0), (1, 1, 1), dxfattribs={"color": 5})
msp.add_circle((0, 0), 2)
msp.add_arc((0, 0), 2, 0, 90)
msp.add_text("face")
msp.add_point((1, 2, 3))
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)])
b = doc.blocks.new("B")
b.add_3dface([(7, 7, 7), (8, 7, 7), (8, 8, 7)])
doc.saveas(path)

TABLE = {0: (.75, .75, .75), 1: (1, 0, 0), 2: (1, 1, 0), 3: (0, 1, 0), 4: (0, 1, 1), 5: (0, 0, 1),
         6: (1, 0, 1), 7: (1, 1, 1), 8: (.5, .5, .5), 9: (.75, .75, .75)}
faces = []
for e in ezdxf.readfile(path).modelspace():
    if e.dxftype() == "3DFACE":
        corners = []
        for c in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3):
            if tuple(c) not in [tuple(d) for d in corners]:
                corners.append(c)
        color = e.dxf.get("color", 7)
    elif e.dxftype() == "POLYLINE":
        corners = [v.dxf.location for v in e.vertices]
        color = e.seqend.dxf.get("color", 7)
    else:
        continue
    if len(corners) >= 3:
        faces.append((corners, TABLE.get(color, (1, 1, 1))))
print(len(faces))
for corners, rgb in faces:
    a = [corners[0][k] - corners[1][k] for k in range(3)]
    b = [corners[2][k] - corners[1][k] for k in range(3)]
    n = [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    print(len(corners), *[x for c in corners for x in c], *rgb, *[x / length for x in n])
)PY";

struct DxfFolder {
  vxtest::FreshFolder folder;
  DxfFolder() {
    xvt_test_start();
    xvt_test_clear_messages();
    DxfModelListResetForTests();
  }
};

std::string ReadModel(const char* text, DxfModel* m) {
  std::string error;
  EXPECT_NE(DxfReadText(text, m, &error), !error.empty());
  return error;
}

// An ENTITIES section around body.
std::string Entities(const std::string& body) {
  return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n";
}

std::string Face(const char* name, const char* extra = "") {
  return std::string("  0\n") + name + "\n" + extra +
         " 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n 13\n1\n 23\n1\n 33\n0\n";
}

TEST(DxfReader, EzdxfDrawingReadsToTheFacesEzdxfFinds) {
  DxfFolder f;
  const std::string path = (f.folder.path() / "mixed.dxf").string();
  std::string script = kOracle;
  script.replace(script.find("PATH"), 4, "'" + path + "'");
  const std::vector<double> want = vxtest::PythonNumbers(script);
  ASSERT_FALSE(want.empty()) << "ezdxf oracle failed";
  const DxfModel* m = GetDxfModel("mixed.dxf");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(xvt_test_messages().empty());
  size_t at = 0;
  ASSERT_EQ(m->faces.size(), static_cast<size_t>(want[at++]));
  EXPECT_EQ(m->faces.size(), 6u);  // block contents, lines, circles, text and two-corner faces add none
  for (size_t i = 0; i < m->faces.size(); ++i) {
    SCOPED_TRACE(i);
    const DxfFace& face = m->faces[i];
    ASSERT_EQ(face.vertexCount, static_cast<uint32_t>(want[at++]));
    for (uint32_t k = 0; k < face.vertexCount; ++k) {
      const DxfVertex& v = m->vertices[face.firstVertex + k];
      EXPECT_FLOAT_EQ(v.x, static_cast<float>(want[at++]));
      EXPECT_FLOAT_EQ(v.y, static_cast<float>(want[at++]));
      EXPECT_FLOAT_EQ(v.z, static_cast<float>(want[at++]));
    }
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(face.color[k], static_cast<float>(want[at++]));
    EXPECT_EQ(face.color[3], 1.0f);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(face.normal[k], want[at++], 1e-6);
  }
  // Read once, served from memory afterwards.
  EXPECT_EQ(GetDxfModel("mixed.dxf"), m);
  EXPECT_EQ(DxfFilesRead(), 1);
}

TEST(DxfReader, NamesAreWholeWordsAndStateStaysWithinOneEntityAndOneFile) {
  DxfModel m;
  // Blanks around a name do no harm; other letter case or a longer word is
  // another entity.
  EXPECT_EQ(ReadModel(Entities(Face("  3DFACE  ") + Face("3dface") + Face("3DFACEX")).c_str(), &m), "");
  EXPECT_EQ(m.faces.size(), 1u);
  EXPECT_EQ(m.faces[0].vertexCount, 4u);
  // A corner group the entity lacks is 0, not the last entity's value.
  const std::string partial = "  0\n3DFACE\n 10\n0\n 20\n0\n 30\n0\n 11\n4\n 21\n0\n 31\n0\n 12\n4\n 22\n4\n 32\n0\n";
  ReadModel(Entities(Face("3DFACE") + partial).c_str(), &m);
  ASSERT_EQ(m.faces.size(), 2u);
  EXPECT_EQ(m.faces[1].vertexCount, 3u);  // the missing fourth corner is the first, (0, 0, 0)
  // A polyline left open in one text adds nothing to the next; a VERTEX
  // with no open polyline is read over; an entity name of any length.
  const std::string vertex = "  0\nVERTEX\n 10\n1\n 20\n2\n 30\n3\n";
  ReadModel(Entities("  0\nPOLYLINE\n" + vertex + vertex).c_str(), &m);
  EXPECT_TRUE(m.faces.empty());
  ReadModel(Entities(vertex + vertex + vertex + "  0\nSEQEND\n  0\n" + std::string(300, 'Q') + "\n").c_str(), &m);
  EXPECT_TRUE(m.faces.empty());
  // Group 1000 (extended data) is its own code, read over.
  EXPECT_EQ(ReadModel(Entities(Face("3DFACE", "1000\nnote\n1071\n12\n 62\n5\n")).c_str(), &m), "");
  ASSERT_EQ(m.faces.size(), 1u);
  EXPECT_EQ(m.faces[0].color[0], 0.0f);  // index 5: blue
  EXPECT_EQ(m.faces[0].color[2], 1.0f);
  // A text that ends without ENDSEC or EOF loses the entity being read.
  ReadModel(("  0\nSECTION\n  2\nENTITIES\n" + Face("3DFACE") + Face("3DFACE")).c_str(), &m);
  EXPECT_EQ(m.faces.size(), 1u);
  // No ENTITIES section: no faces, no error.
  EXPECT_EQ(ReadModel("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", &m), "");
  EXPECT_TRUE(m.faces.empty());
}

TEST(DxfReader, DamagedTextsAreRefusedNamingTheLine) {
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {Entities(Face("3DFACE", " 10\n1,5\n")), "line 8: the value \"1,5\" of group 10 is not a number"},
      {Entities(Face("3DFACE", " 62\nred\n")), "line 8: the value \"red\" of group 62 is not a whole number"},
      {Entities(Face("3DFACE", " 30\n1e999\n")), "line 8: the value \"1e999\" of group 30 is not a number"},
      {"  0\nSECTION\n  x\nENTITIES\n", "line 3: the group code \"x\" is not a number"},
      {"  0\nSECTION\n  2\n", "line 3: the group code 2 has no value line"},
      {"  0\nSECTION\n999\n" + std::string(3000, 'a') + "\n", "line 4: the line is longer than 2046 characters"},
      {"AutoCAD Binary DXF\r\n\x1a", "line 1: the group code \"AutoCAD Binary DXF\" is not a number"},
  };
  for (const Case& c : cases) {
    DxfModel m;
    std::string error;
    EXPECT_FALSE(DxfReadText(c.text, &m, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(m.faces.empty() && m.vertices.empty());
  }
  // Trailing blank lines and CR LF line ends are not damage.
  DxfModel m;
  std::string crlf = Entities(Face("3DFACE")) + "\n\n";
  for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
  EXPECT_EQ(ReadModel(crlf.c_str(), &m), "");
  EXPECT_EQ(m.faces.size(), 1u);
}

TEST(DxfReader, ListReportsADamagedDrawingOnceAndAMissingOneNever) {
  DxfFolder f;
  f.folder.WriteFile("b.dxf", Entities(Face("3DFACE")));
  f.folder.WriteFile("A.DXF", Entities(Face("3DFACE", " 20\nnope\n")));
  f.folder.WriteFile("c.sh3", "2\n0 0 0\n1 1 1\n");
  LoadDxfModelList();
  ASSERT_EQ(DxfListCount(), 2);
  const char* name = nullptr;
  ASSERT_TRUE(GetDxfListEntry(0, &name));
  EXPECT_STREQ(name, "A.DXF");
  EXPECT_FALSE(GetDxfListEntry(2, &name));
  EXPECT_STREQ(LastDxfFileName(), "A.DXF");
  EXPECT_EQ(GetDxfListIndex("a.dxf"), -1);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(GetDxfModel("A.DXF"), nullptr);
  ASSERT_EQ(xvt_test_messages().size(), 1u);
  EXPECT_EQ(xvt_test_last_message(XVT_MSG_ERROR),
            "The drawing \"A.DXF\" is damaged and is not shown: line 8: the value \"nope\" of group 20 is not a "
            "number.");
  std::filesystem::remove(f.folder.path() / "b.dxf");
  EXPECT_EQ(GetDxfModel("b.dxf"), nullptr);  // gone since the list was made
  EXPECT_EQ(GetDxfModel("nothere.dxf"), nullptr);
  EXPECT_EQ(xvt_test_messages().size(), 1u);
  EXPECT_EQ(DxfFilesRead(), 2);
}

}  // namespace
