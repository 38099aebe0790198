// The four dialing directories, byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "door/export/dial_lists.h"
#include "tests/export/export_fixture.h"

namespace exporttest {
namespace {

using Bytes = std::string;

void Put(Bytes& b, std::size_t at, const std::string& text) { b.replace(at, text.size(), text); }
void PutLength(Bytes& b, std::size_t at, const std::string& text) {
  b[at] = static_cast<char>(text.size());
  Put(b, at + 1, text);
}

class DialListsTest : public ExportTest {
 protected:
  // Two boards: the first with longer strings than the second, so the
  // second Terminate record shows what the first left behind.
  void TwoBoards() {
    MakeList(2);
    Entry(1).Name = "Harbour Lights Long Name";
    Entry(1).Phone = "604-555-1234";
    Entry(1).MaxBaud = 7;
    SetComment(1, {"A first comment line that is longer than forty characters", "Second"});
    Entry(2).Name = "Short";
    Entry(2).Phone = "555-0102";
    Entry(2).MaxBaud = 1;
  }

  static Bytes TerminateHeader(int count, int month) {
    Bytes h(101, '\0');
    PutLength(h, 5, "4.00 ");
    PutLength(h, 11, "Veldrix Phonebook");
    h[42] = static_cast<char>(count & 0xFF);
    h[43] = static_cast<char>(count >> 8);
    h[44] = static_cast<char>(month);
    h[93] = 1;
    h[95] = 1;
    h[96] = 1;
    h[97] = 1;
    h[99] = 1;
    return h;
  }
};

TEST_F(DialListsTest, TerminateRecordsReuseOneBuffer) {
  TwoBoards();
  ASSERT_TRUE(exporting::WriteTerminateList());
  Bytes first(247, '\0');
  first[73] = first[74] = first[75] = 1;
  first[103] = static_cast<char>(1440 & 0xFF);
  first[104] = static_cast<char>(1440 >> 8);
  first[105] = 1;
  first[188] = 1;
  first[219] = 1;
  first[220] = 7;
  Bytes second = first;
  PutLength(first, 0, "Harbour Lights Long Name");
  PutLength(first, 31, "604-555-1234");
  first[57] = static_cast<char>(26400 & 0xFF);
  first[58] = static_cast<char>(26400 >> 8);
  PutLength(first, 106, "A first comment line that is longer than");
  PutLength(first, 147, "Second");
  // The second board's shorter strings lie over the first board's bytes.
  second = first;
  PutLength(second, 0, "Short");
  PutLength(second, 31, "555-0102");
  second[57] = static_cast<char>(2400 & 0xFF);
  second[58] = static_cast<char>(2400 >> 8);
  second[106] = 0;
  second[147] = 0;
  EXPECT_EQ(HomeFile("VLIST.FON"), TerminateHeader(2, 6) + first + second);
  EXPECT_EQ(second.substr(6, 5), "ur Li");  // after "Short": the first name's bytes
}

TEST_F(DialListsTest, TelixRecordsAreZeroFilledEachTime) {
  TwoBoards();
  ASSERT_TRUE(exporting::WriteTelixList());
  Bytes header(64, '\0');
  Put(header, 0, "\x1A\x29\x2B\x2E\x01");
  header[6] = 2;
  Bytes expected = header;
  const struct {
    const char* name;
    const char* phone;
    char code;
  } boards[] = {{"Harbour Lights Long Name", "604-555-1234", 6}, {"Short", "555-0102", 2}};
  for (const auto& b : boards) {
    Bytes r(86, '\0');
    Put(r, 0, b.name);
    Put(r, 25, b.phone);
    r[42] = b.code;
    r[44] = 8;
    r[45] = 1;
    r[66] = 1;
    r[67] = 'Z';
    r[71] = 1;
    expected += r;
  }
  EXPECT_EQ(HomeFile("TELIX.FON"), expected);
}

TEST_F(DialListsTest, TelemateLinesAre129Characters) {
  TwoBoards();
  ASSERT_TRUE(exporting::WriteTelemateList());
  const std::string tail = "N810     0  ..-..-.. AMNNNYYNNN0YN 00Z\r\n";
  EXPECT_EQ(HomeFile("TELEMPHN.FON"),
            "Harbour Lights Long Name      " + std::string(34, ' ') + "604-555-1234        " +
                "  38400" + tail + "Short                         " + std::string(34, ' ') +
                "555-0102            " + "   2400" + tail);
}

TEST_F(DialListsTest, LyncHasFortyFiveRecordsWithBlanksAfterTheBoards) {
  TwoBoards();
  ASSERT_TRUE(exporting::WriteLyncList());
  Bytes blank(64, '\0');
  blank[57] = 6;
  blank[58] = 8;
  blank[60] = 1;
  blank[63] = 3;
  Bytes first = blank, second = blank;
  Put(first, 0, "Harbour Lights Long Name");
  Put(first, 26, "604-555-1234");
  first[57] = 6;
  Put(second, 0, "Short");
  Put(second, 26, "555-0102");
  second[57] = 2;
  Bytes expected = "Lync 3.0 Dialing directory.\r\n\x1A" + first + second;
  for (int i = 3; i <= 45; ++i) expected += blank;
  EXPECT_EQ(HomeFile("LYNC.PHN"), expected);
}

TEST_F(DialListsTest, SizesForEmptyAndHundredEntryLists) {
  const struct {
    int count;
    std::size_t terminate, telix, telemate, lync;
    int lyncBoards;
  } cases[] = {{0, 101, 64, 0, 2910, 0}, {100, 101 + 100 * 247, 64 + 100 * 86, 100 * 131, 2910, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    store::ResetStore();
    MakeList(c.count);
    ClearSent();
    ASSERT_TRUE(exporting::WriteTerminateList());
    ASSERT_TRUE(exporting::WriteTelixList());
    ASSERT_TRUE(exporting::WriteTelemateList());
    ASSERT_TRUE(exporting::WriteLyncList());
    EXPECT_EQ(HomeFile("VLIST.FON").size(), c.terminate);
    EXPECT_EQ(HomeFile("TELIX.FON").size(), c.telix);
    EXPECT_EQ(HomeFile("TELEMPHN.FON").size(), c.telemate);
    const Bytes lync = HomeFile("LYNC.PHN");
    ASSERT_EQ(lync.size(), c.lync);
    int boards = 0;
    for (int r = 0; r < 45; ++r) boards += lync[30 + r * 64] != 0;
    EXPECT_EQ(boards, c.lyncBoards);
    if (c.count == 100) {
      EXPECT_EQ(lync.substr(30 + 44 * 64, 8), "Board 45");
    }
    EXPECT_EQ(browsertest::Occurrences(Sent(), "\xFE"), 20);  // five marks each
  }
}

TEST_F(DialListsTest, SpeedTablesAndPhoneTexts) {
  const struct {
    int maxBaud;
    std::uint32_t baud;
    int code;
    const char* text;
  } speeds[] = {{1, 2400, 2, "   2400"},  {2, 9600, 4, "   9600"},  {3, 14400, 5, "  19200"},
                {5, 19200, 5, "  19200"}, {6, 21600, 6, "  38400"}, {7, 26400, 6, "  38400"},
                {11, 38400, 6, "  38400"}};
  for (const auto& s : speeds) {
    SCOPED_TRACE(s.maxBaud);
    EXPECT_EQ(exporting::TerminateBaud(s.maxBaud), s.baud);
    EXPECT_EQ(exporting::SpeedCode(s.maxBaud), s.code);
    EXPECT_EQ(exporting::TelemateSpeed(s.maxBaud), s.text);
  }
  const struct {
    const char* phone;
    bool shortPhone;
    const char* written;
  } phones[] = {{"604-555-1234", true, "555-1234"},
                {"604-555-1234", false, "604-555-1234"},
                {"(604)555-1234x", false, "(604)555-1234x"},
                {"555-1234", true, "555-1234"}};
  for (const auto& p : phones) {
    SCOPED_TRACE(p.phone);
    store::ResetStore();
    MakeList(1);
    Entry(1).Phone = p.phone;
    exporting::TheExport().ShortPhone = p.shortPhone;
    ASSERT_TRUE(exporting::WriteTerminateList());
    ASSERT_TRUE(exporting::WriteTelixList());
    ASSERT_TRUE(exporting::WriteTelemateList());
    ASSERT_TRUE(exporting::WriteLyncList());
    const std::string w = p.written;
    EXPECT_EQ(HomeFile("VLIST.FON").substr(101 + 31, 1 + w.size()), static_cast<char>(w.size()) + w);
    EXPECT_EQ(HomeFile("TELIX.FON").substr(64 + 25, 17), w + std::string(17 - w.size(), '\0'));
    EXPECT_EQ(HomeFile("TELEMPHN.FON").substr(64, 20), w + std::string(20 - w.size(), ' '));
    EXPECT_EQ(HomeFile("LYNC.PHN").substr(30 + 26, 31), w + std::string(31 - w.size(), '\0'));
  }
}

TEST_F(DialListsTest, TerminateHeaderHoldsTheMonth) {
  clock.Set(1996, 3, 14);
  MakeList(3);
  ASSERT_TRUE(exporting::WriteTerminateList());
  EXPECT_EQ(HomeFile("VLIST.FON").substr(0, 101), TerminateHeader(3, 3));
}

TEST_F(DialListsTest, FileThatCannotBeCreatedShowsFailAndLogs) {
  MakeList(2);
  const struct {
    const char* file;
    bool (*writer)();
  } cases[] = {{"VLIST.FON", exporting::WriteTerminateList},
               {"TELIX.FON", exporting::WriteTelixList},
               {"TELEMPHN.FON", exporting::WriteTelemateList},
               {"LYNC.PHN", exporting::WriteLyncList}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(::mkdir((home + c.file).c_str(), 0755), 0);
    ClearSent();
    EXPECT_FALSE(c.writer());
    EXPECT_EQ(browsertest::Visible(Sent()), "Fail ");
    EXPECT_TRUE(LogHas("Error creating " + home + c.file));
  }
}

}  // namespace
}  // namespace exporttest
