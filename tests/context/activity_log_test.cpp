// VELDRIX.LOG as a sysop reads it, and VELDRIX.USR across two visits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "door/context/activity_log.h"
#include "door/context/config.h"
#include "door/context/door_session.h"
#include "door/context/visit_file.h"
#include "door/records/day_number.h"
#include "platform/clock.h"
#include "platform/run_error.h"
#include "tests/support/door_state.h"

namespace {

using testsupport::TermTest;

const std::string kHeader = "            ***  Veldrix Log File was created on 01/06/1996.  ***\r\n\r\n";
const std::string kPrefix = "01/06/1996 12:00 \xF9";
const std::string kIndent(18, ' ');

class LogTest : public TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    std::filesystem::remove(home + "VELDRIX.LOG");
  }
  // The log without its two header lines.
  std::string Events() {
    std::string text = LogText();
    EXPECT_EQ(text.substr(0, kHeader.size()), kHeader);
    return text.substr(kHeader.size());
  }
};

TEST_F(LogTest, TheFirstLineCreatesTheLogWithItsHeader) {
  session::WriteLog("Hello");
  EXPECT_EQ(LogText(), kHeader + kPrefix + "Hello\r\n");
  clock.Set(1996, 6, 1, 9, 5, 0);
  session::WriteLog("Again");
  EXPECT_EQ(LogText(), kHeader + kPrefix + "Hello\r\n" + "01/06/1996 09:05 \xF9" + "Again\r\n");
}

// A line that cannot be written (the disk is full) is reported, though the
// log opens and closes without a complaint.
TEST_F(LogTest, AWriteThatFailsIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::filesystem::create_symlink("/dev/full", home + "VELDRIX.LOG");
  EXPECT_EQ(session::WriteLog("Lost"), platform::kDiskWriteError);
  std::filesystem::remove(home + "VELDRIX.LOG");
  EXPECT_EQ(session::WriteLog("Kept"), 0);
  EXPECT_EQ(LogText(), kHeader + kPrefix + "Kept\r\n");
}

// A batch's lines keep their order and their own time, and reach the log
// together when the outermost batch ends.
TEST_F(LogTest, ABatchAppendsItsLinesInOneGoAtItsEnd) {
  session::WriteLog("Before");
  {
    session::LogBatch batch;
    session::WriteLog("One");
    {
      session::LogBatch inner;
      clock.Set(1996, 6, 1, 12, 1, 0);
      session::WriteLog("Two");
    }
    EXPECT_EQ(Events(), kPrefix + "Before\r\n");
    session::WriteLog("Three");
  }
  EXPECT_EQ(Events(), kPrefix + "Before\r\n" + kPrefix + "One\r\n" + "01/06/1996 12:01 \xF9Two\r\n" +
                          "01/06/1996 12:01 \xF9Three\r\n");
  { session::LogBatch empty; }
  session::WriteLog("After");
  EXPECT_EQ(Events().substr(Events().size() - 7), "After\r\n");
}

struct WrapCase {
  std::string text;
  std::vector<std::string> pieces;
};
void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.text.size() << " characters in " << c.pieces.size() << " pieces";
}

class LogWrapTest : public LogTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LogWrapTest, LongTextsLineUpUnderTheFirstLine) {
  session::WriteLog(GetParam().text);
  std::string want;
  for (size_t i = 0; i < GetParam().pieces.size(); ++i)
    want += (i == 0 ? kPrefix : kIndent) + GetParam().pieces[i] + "\r\n";
  EXPECT_EQ(Events(), want);
}

std::string Xs(size_t n) { return std::string(n, 'x'); }

INSTANTIATE_TEST_SUITE_P(
    Pieces, LogWrapTest,
    ::testing::Values(WrapCase{Xs(61), {Xs(61)}},
                      WrapCase{Xs(29) + " " + Xs(32), {Xs(29) + " ", Xs(32)}},
                      WrapCase{Xs(100), {Xs(61), Xs(39)}},
                      WrapCase{Xs(40) + "-" + Xs(40), {Xs(40) + "-", Xs(40)}},
                      WrapCase{Xs(50) + "." + Xs(20), {Xs(50) + ".", Xs(20)}},
                      WrapCase{Xs(60) + "/" + Xs(70), {Xs(60) + "/", Xs(61), Xs(9)}}));

TEST_F(LogTest, EmptyAndRawLines) {
  session::WriteLog("Ann Lee exited Veldrix.");
  session::WriteLog("");
  session::WriteLog(std::string(1, '\0') + "raw text");
  EXPECT_EQ(Events(), kPrefix + "Ann Lee exited Veldrix.\r\n" + "\r\n" + " raw text\r\n");
}

TEST_F(LogTest, ADisabledLogIsNeitherCreatedNorChanged) {
  session::WritableConfig().LogDisabled = 1;
  session::WriteLog("nothing");
  EXPECT_FALSE(std::filesystem::exists(home + "VELDRIX.LOG"));
  session::WritableConfig().LogDisabled = 0;
  session::WriteLog("one");
  session::WritableConfig().LogDisabled = 1;
  session::WriteLog("two");
  EXPECT_EQ(Events(), kPrefix + "one\r\n");
}

TEST_F(TermTest, ANewCallerIsRecordedAtTheEndAndFoundNextTime) {
  std::filesystem::remove(home + "VELDRIX.USR");
  const std::int32_t firstDay = store::Today();
  session::TheSession().UserName = "Ann Lee";
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Number, 1);
  EXPECT_EQ(session::TheVisit().Record.LastVisit, firstDay);
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.USR"), 0u);  // nothing written yet
  session::SaveVisit();

  session::TheSession().UserName = "Bob Ray";
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Number, 2);
  session::TheVisit().Record.ProtocolKey = 'Z';
  session::SaveVisit();
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.USR"), 2u * session::kVisitBytes);

  clock.Set(1996, 6, 11, 12, 0, 0);
  session::TheSession().UserName = "ann lee";  // names match exactly, case and all
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Number, 3);
  session::TheSession().UserName = "Bob Ray";
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Number, 2);
  EXPECT_EQ(session::TheVisit().Record.LastVisit, firstDay);  // the previous visit, until the exit
  EXPECT_EQ(session::TheVisit().Record.ProtocolKey, 'Z');
  session::SaveVisit();
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Record.LastVisit, firstDay + 10);
  EXPECT_EQ(std::filesystem::file_size(home + "VELDRIX.USR"), 2u * session::kVisitBytes);
}

// The visit file is read no further than 65,535 callers: a 200 MB file (a
// sparse one) or a link to /dev/zero loads at once, and a caller found
// among those records still is found. /dev/zero once loaded for ever.
TEST_F(TermTest, TheVisitFileIsReadNoFurtherThanTheCallersADoorCouldHaveWritten) {
  session::TheSession().UserName = "Ann Lee";
  std::filesystem::remove(home + "VELDRIX.USR");
  session::LoadVisit();
  session::TheVisit().Number = session::kVisitRecordsMax;  // the last one read
  session::SaveVisit();
  ASSERT_EQ(::truncate((home + "VELDRIX.USR").c_str(), 200LL << 20), 0);
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Number, session::kVisitRecordsMax);
  session::TheSession().UserName = "Bob Ray";
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Number, session::kVisitRecordsMax + 1);

  std::filesystem::remove(home + "VELDRIX.USR");
  std::filesystem::create_symlink("/dev/zero", home + "VELDRIX.USR");
  session::LoadVisit();
  EXPECT_EQ(session::TheVisit().Number, session::kVisitRecordsMax + 1);
  session::SaveVisit();  // into the device, harmlessly
}

TEST_F(TermTest, FileExistsIsFalseForADirectory) {
  std::filesystem::create_directories(home + "GOODBYE.ANS");
  EXPECT_FALSE(session::FileExists(home + "GOODBYE.ANS"));
  std::ofstream(home + "LOGO.ANS") << "x";
  EXPECT_TRUE(session::FileExists(home + "LOGO.ANS"));
  EXPECT_EQ(session::DeleteFile(home + "LOGO.ANS"), 0);
  EXPECT_FALSE(session::FileExists(home + "LOGO.ANS"));
  EXPECT_NE(session::DeleteFile(home + "LOGO.ANS"), 0);
}

}  // namespace
