// The browser's fixture with the download settings and a list whose
// boards carry comments, for the writers of the download formats.
#pragma once

#include <string>
#include <vector>

#include "door/export/export_state.h"
#include "door/records/list_files.h"
#include "tests/browser/browser_fixture.h"

namespace exporttest {

class ExportTest : public browsertest::BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    exporting::ResetExport();
    session::WritableConfig().ListFileName = "VLIST";
    WriteFile("VELDRIX.DAT", "");
  }

  // Gives entry i a comment block of these lines (missing ones empty).
  void SetComment(int i, const std::vector<std::string>& lines) {
    store::CommentBlock block;
    for (std::size_t j = 0; j < lines.size(); ++j) block.Lines[j] = lines[j];
    int blocks = 0;
    ASSERT_EQ(store::DatBlockCount(store::DatPath(), blocks), 0);
    Entry(i).CommentNo = static_cast<std::uint16_t>(blocks + 1);
    ASSERT_EQ(store::WriteDatBlock(store::DatPath(), blocks + 1, block), 0);
  }

  std::string HomeFile(const std::string& name) { return ReadFile(home + name); }

  static std::string ReadFile(const std::string& path);
  // Whether the activity log holds the text, its wrapped pieces joined.
  bool LogHas(const std::string& text);
};

}  // namespace exporttest
