// File, folder and page-setup pickers with scripted answers.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/dlg_test.h"
#include "toolkit/xvt_test.h"

namespace {

// Each string is copied into its fixed-size field, truncated to at most one less than the field's
// size.
FILE_SPEC Spec(const char* dir, const char* type, const char* name) {
  FILE_SPEC fs;
  std::strncpy(fs.dir.path, dir, sizeof fs.dir.path - 1);
  std::strncpy(fs.type, type, sizeof fs.type - 1);
  std::strncpy(fs.name, name, sizeof fs.name - 1);
  return fs;
}

class DlgPickers : public ::testing::Test {
 protected:
  void SetUp() override { xvt_test_start(); }
};

// The scripted answer is a full path, split at its last slash. "/data/circuits/Demo.cct" gives dir
// "/data/circuits" and name "Demo.cct", while the type stays "cct".
TEST_F(DlgPickers, OpenAndSaveGiveFolderAndName) {
  xvt_test_push_file_answer(FL_OK, "/data/circuits/Demo.cct");
  FILE_SPEC fs = Spec("/start", "cct", "Untitled");
  EXPECT_EQ(xvt_dm_post_file_save(&fs, "Save the circuit."), FL_OK);
  EXPECT_STREQ(fs.dir.path, "/data/circuits");
  EXPECT_STREQ(fs.name, "Demo.cct");
  EXPECT_STREQ(fs.type, "cct");

  xvt_test_push_file_answer(FL_OK, "/img/image.bmp");
  FILE_SPEC op = Spec("/start", "bmp", "image");
  EXPECT_EQ(xvt_dm_post_file_open(&op, "Load an image."), FL_OK);
  EXPECT_STREQ(op.name, "image.bmp");

  // One record per picker call, in call order. Each record keeps the spec as it stood before the
  // answer ("/start", "Untitled").
  ASSERT_EQ(xvt_test_pickers().size(), 2u);
  const XvtPickerRecord& r = xvt_test_pickers()[0];
  EXPECT_EQ(r.kind, XVT_PICK_SAVE);
  EXPECT_EQ(r.prompt, "Save the circuit.");
  EXPECT_EQ(r.dir, "/start");
  EXPECT_EQ(r.name, "Untitled");
  EXPECT_EQ(r.type, "cct");
  EXPECT_TRUE(r.scripted);
  EXPECT_EQ(xvt_test_pickers()[1].kind, XVT_PICK_OPEN);
}

// Every case leaves dir and name untouched. "/only/folder/" has nothing after its last slash, so
// it is FL_BAD. With no answer queued, the result is FL_CANCEL.
TEST_F(DlgPickers, CancelBadAndUnscriptedLeaveTheSpec) {
  struct Case {
    bool push;
    int32_t status;
    const char* path;
    FL_STATUS want;
  } cases[] = {
      {true, FL_CANCEL, "", FL_CANCEL},
      {true, FL_BAD, "", FL_BAD},
      {true, FL_OK, "/only/folder/", FL_BAD},  // no name
      {false, 0, "", FL_CANCEL},
  };
  for (const Case& c : cases) {
    if (c.push) xvt_test_push_file_answer(c.status, c.path);
    FILE_SPEC fs = Spec("/start", "txt", "files");
    EXPECT_EQ(xvt_dm_post_file_open(&fs, "Pick file."), c.want) << c.path;
    EXPECT_STREQ(fs.dir.path, "/start");
    EXPECT_STREQ(fs.name, "files");
  }
  // The last case had no queued answer, so its record is unscripted.
  EXPECT_FALSE(xvt_test_pickers().back().scripted);
  // A 300-character name is refused with FL_BAD instead of being truncated into the spec.
  std::string longName(300, 'x');
  xvt_test_push_file_answer(FL_OK, "/a/" + longName);
  FILE_SPEC fs = Spec("/start", "txt", "files");
  EXPECT_EQ(xvt_dm_post_file_save(&fs, "Save File List"), FL_BAD);
}

// For a folder, the whole answer goes into dir.
TEST_F(DlgPickers, FolderPicker) {
  xvt_test_push_file_answer(FL_OK, "/home/user/Shapes");
  FILE_SPEC fs = Spec("/start", "", "");
  EXPECT_EQ(xvt_dm_post_dir_sel(&fs, "Select Directory"), FL_OK);
  EXPECT_STREQ(fs.dir.path, "/home/user/Shapes");
  EXPECT_EQ(xvt_test_pickers().back().kind, XVT_PICK_DIR);
}

// Page setup is a resource dialog scripted by control id like any other. Text "20" in field 15
// becomes margin_mm10 200, that is 20 times 10.
TEST_F(DlgPickers, PageSetupIsAScriptableDialog) {
  int32_t size = 0;
  // size receives the record's size.
  PRINT_RCD* rcd = xvt_print_create(&size);
  ASSERT_TRUE(xvt_print_is_valid(rcd));
  xvt_test_script_dialog(XVT_RES_PAGE_SETUP, XvtDlgScript()
                                                 .Choose(11, 1)     // Letter
                                                 .Press(13)         // Landscape
                                                 .Text(15, "20")
                                                 .Choose(17, 2)     // 600 dpi
                                                 .Text(19, "out.pdf")
                                                 .Press(1));
  // True only when the dialog ends with OK (button 1).
  EXPECT_TRUE(xvt_dm_post_page_setup(rcd));
  EXPECT_EQ(rcd->paper, 1);
  EXPECT_EQ(rcd->orientation, 1);
  EXPECT_EQ(rcd->margin_mm10, 200);
  EXPECT_EQ(rcd->dpi, 600u);
  EXPECT_STREQ(rcd->output, "out.pdf");
  EXPECT_TRUE(xvt_print_is_valid(rcd));

  // Cancel (here: unscripted) keeps the record.
  EXPECT_FALSE(xvt_dm_post_page_setup(rcd));
  EXPECT_EQ(rcd->dpi, 600u);
  // Frees the record made by xvt_print_create.
  xvt_print_destroy(rcd);
}

}  // namespace
