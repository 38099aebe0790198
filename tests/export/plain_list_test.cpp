// The plain-text list, byte for byte: banner, entry blocks, the comment
// rules and the progress marks in the formats box's status column.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "door/export/plain_list.h"
#include "door/records/day_number.h"
#include "tests/export/export_fixture.h"

namespace exporttest {
namespace {

const std::string kRule = std::string(78, '\xC4') + "\r\n";

std::string Banner(const std::string& downloadedLine) {
  return "\r\n" + std::string(27, ' ') + "ZAV BBS Lister v0.04\xE1\r\n" + "\r\n" +
         std::string(12, ' ') +
         "Boards listed by the callers who know them, for callers who dial.\r\n" + "\r\n\r\n" +
         std::string(23, ' ') + "BBS Listing created on 01-Jun-96.\r\n" + downloadedLine +
         "\r\n" + "\r\n" + kRule;
}

const std::string kTestBanner = Banner(std::string(26, ' ') + "Downloaded from Test Board.");

class PlainListTest : public ExportTest {
 protected:
  // The example board of the list's documentation.
  void HarbourLights() {
    MakeList(1);
    store::BbsRecord& e = Entry(1);
    e.Name = "Harbour Lights";
    e.Location = "Springfield";
    e.SysOp = "A. Sample";
    e.Software = "BoardSoft";
    e.Phone = "555-123-4567";
    e.Hours = "24 Hours";
    e.MinBaud = 1;
    e.MaxBaud = 8;
    e.Verified = store::DayNumber(1996, 3, 14);
    e.Networks = "NetOne";
    e.Pay = 1;
    SetComment(1, {"Two lines, no waiting."});
  }

  std::string Written() { return HomeFile("VLIST.ASC"); }
};

TEST_F(PlainListTest, TheExampleBoardGivesItsThirteenLines) {
  HarbourLights();
  ASSERT_TRUE(exporting::WritePlainList());
  const std::string block =
      "\r\n"
      "  BBS   : Harbour Lights             Location : Springfield            PAY BBS\r\n"
      "  SysOp : A. Sample                  Software : BoardSoft\r\n"
      "  Phone : 555-123-4567               Hours    : 24 Hours\r\n"
      "  Baud  : 2400 - 28.8                Verified : 14-Mar-96\r\n"
      "\r\n"
      "  Message Networks: NetOne\r\n"
      "\r\n"
      "  Comment:\r\n"
      "\r\n"
      "[ Two lines, no waiting." + std::string(53, ' ') + "]\r\n"
      "\r\n" + kRule;
  EXPECT_EQ(Written(), kTestBanner + block);
  // Columns as the format promises them.
  const std::string bbsLine = block.substr(2, block.find("\r\n", 2) - 2);
  EXPECT_EQ(bbsLine.find("Location : "), 37u);
  EXPECT_EQ(bbsLine.find("PAY BBS"), 71u);
  EXPECT_EQ(bbsLine.size(), 78u);
}

TEST_F(PlainListTest, FreeBoardWithoutNetworksOrCommentsHasNoTrailingSpacesOrExtraLines) {
  HarbourLights();
  Entry(1).Pay = 0;
  Entry(1).Networks = "";
  Entry(1).CommentNo = 0;
  ASSERT_TRUE(exporting::WritePlainList());
  EXPECT_EQ(Written(),
            kTestBanner + "\r\n"
            "  BBS   : Harbour Lights             Location : Springfield\r\n"
            "  SysOp : A. Sample                  Software : BoardSoft\r\n"
            "  Phone : 555-123-4567               Hours    : 24 Hours\r\n"
            "  Baud  : 2400 - 28.8                Verified : 14-Mar-96\r\n"
            "\r\n" + kRule);
}

struct CommentCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> written;  // the comment lines of the section; empty = no section
};

TEST_F(PlainListTest, CommentLinesFollowTheRules) {
  const std::string blank = "";
  const CommentCase cases[] = {
      {"one line", {"One"}, {"One"}},
      {"lines 1 and 3, line 2 empty", {"One", "", "Three"}, {"One", "", "Three"}},
      {"lines 1 to 4, line 5 empty", {"1", "2", "3", "4", ""}, {"1", "2", "3", "4", ""}},
      {"all five", {"1", "2", "3", "4", "5"}, {"1", "2", "3", "4", "5"}},
      {"line 1 empty, line 2 set", {"", "Two"}, {}},
      {"a gap of two ends the lines", {"One", "", "", "Four"}, {"One"}},
  };
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.name);
    store::ResetStore();
    MakeList(1);
    SetComment(1, c.lines);
    ASSERT_TRUE(exporting::WritePlainList());
    std::string section;
    if (!c.written.empty()) {
      section = "  Comment:\r\n\r\n";
      for (const std::string& line : c.written) {
        section += "[ " + line + std::string(75 - line.size(), ' ') + "]\r\n";
      }
      section += "\r\n";
    }
    const std::string file = Written();
    const std::string afterBaud = file.substr(file.find("Verified : ") + 20);
    EXPECT_EQ(afterBaud, "\r\n\r\n" + section + kRule);
  }
}

// VELDRIX.DAT is read no further than the blocks the entries name, so a
// comment file that is a link to a device that never ends is no trouble.
TEST_F(PlainListTest, TheCommentFileIsReadOnlyAsFarAsTheEntriesName) {
  HarbourLights();
  ASSERT_EQ(std::remove((home + "VELDRIX.DAT").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", (home + "VELDRIX.DAT").c_str()), 0);
  ASSERT_TRUE(exporting::WritePlainList());
  EXPECT_NE(Written().find("  BBS   : Harbour Lights"), std::string::npos);
  EXPECT_EQ(Written().find("Two lines"), std::string::npos);
}

TEST_F(PlainListTest, EmptyListGivesTheBannerAndFiveMarks) {
  ASSERT_TRUE(exporting::WritePlainList());
  EXPECT_EQ(Written(), kTestBanner);
  EXPECT_EQ(browsertest::Occurrences(Sent(), "\xFE"), 5);
}

TEST_F(PlainListTest, BannerCentresTheHostBoardsName) {
  const struct {
    std::string name;
    int pad;
  } cases[] = {{"Thirteen Char", 25}, {"", 31}, {std::string(26, 'L'), 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session::WritableConfig().BbsName = c.name;
    ASSERT_TRUE(exporting::WritePlainList());
    EXPECT_EQ(Written(), Banner(std::string(c.pad, ' ') + "Downloaded from " +
                                session::TheConfig().BbsName.str() + "."));
  }
}

TEST_F(PlainListTest, ProgressMarksPerListSize) {
  const struct {
    int count, marks;
  } cases[] = {{0, 5}, {3, 5}, {4, 5}, {5, 5}, {9, 9}, {10, 5}, {14, 7}, {100, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    store::ResetStore();
    MakeList(c.count);
    ClearSent();
    ASSERT_TRUE(exporting::WritePlainList());
    EXPECT_EQ(browsertest::Occurrences(Sent(), "\xFE"), c.marks);
    EXPECT_EQ(Screen().At(Screen().CursorX() - 1, Screen().CursorY()).fore, browsertest::kPunct);
  }
}

TEST_F(PlainListTest, SearchViewStillWritesEveryBoard) {
  MakeList(50);
  store::BbsList& list = store::TheList();
  list.SearchMode = true;
  list.VisibleCount = 3;
  ASSERT_TRUE(exporting::WritePlainList());
  EXPECT_EQ(browsertest::Occurrences(Written(), "  BBS   : "), 50);
  EXPECT_NE(Written().find("Board 50"), std::string::npos);
}

TEST_F(PlainListTest, FileThatCannotBeCreatedShowsFailAndLogs) {
  MakeList(2);
  ASSERT_EQ(::mkdir((home + "VLIST.ASC").c_str(), 0755), 0);  // a directory in its place
  ClearSent();
  EXPECT_FALSE(exporting::WritePlainList());
  EXPECT_EQ(browsertest::Visible(Sent()), "Fail ");
  EXPECT_EQ(Screen().At(Screen().CursorX() - 1, Screen().CursorY()).fore, 12);
  EXPECT_TRUE(Screen().At(Screen().CursorX() - 1, Screen().CursorY()).blink);
  EXPECT_TRUE(LogHas("Error creating " + home + "VLIST.ASC"));
}

}  // namespace
}  // namespace exporttest
