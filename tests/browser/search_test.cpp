// Search as callers meet it from the list screen: a text in chosen fields,
// an age in days, no match, a second search while one is shown, Stop, and
// deleting a match; with the log lines and row 1's search-mode line.
#include <gtest/gtest.h>

#include <ostream>

#include "door/browser/list_screen.h"
#include "door/store/list_view.h"
#include "tests/browser/entry_fixture.h"

namespace {

using namespace browsertest;

const std::string kBanner = std::string(22, ' ') + "SEARCH MODE - Press [ESC] to return.";
const std::string kTitle = " ZAV BBS Lister v0.04 \xF9 The Sysop's Guide To The Other Boards";

class SearchTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    Board harbour = Harbour();
    harbour.name = "Harbour Net";
    harbour.networks = "";
    Board shore{"Quiet Shore", "Cy Dunn", "555-0202", "Truro", "NetRunner", "Nights", "", "Cy Dunn",
                {}, 5};
    Board storm{"Storm Point", "Di Vale", "555-0303", "Digby", "Mystic", "24 Hours", "NETmail",
                "Di Vale", {}, 20};
    Board calm{"Calm Bay", "Ed Hart", "555-0404", "Wolfville", "Maximus", "24 Hours", "", "Ed Hart",
               {}, 40};
    MakeBoards({harbour, shore, storm, calm});
    store::TheStore().SearchFields = 1;  // the name, as configured
  }

  // The entries the list screen shows, by name, from row 5 on (a match in
  // the name stands in upper case).
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (int row = 5; row <= 20 && !RowText(row).empty(); ++row)
      names.push_back(RowText(row).substr(7, 11));
    return names;
  }

  void Search(const std::vector<std::string>& steps) {
    Keys(steps);
    Browse("");
  }
};

using Names = std::vector<std::string>;
using Steps = std::vector<std::string>;

struct TextCase {
  const char* name;
  Steps fieldKeys;  // in the fields menu, before Start
  Names shown;
  const char* fieldsLogged;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const TextCase kTextCases[] = {
    {"NameAndSoftwareNeverTheNetworks", {kDown + kDown + kDown, "\r"},
     {"Harbour NET", "Quiet Shore"}, "Fields searched: [BBS Name] [Software]"},
    {"OnlyTheName", {}, {"Harbour NET"}, "Fields searched: [BBS Name]"},
    {"ThePhoneAloneLeadsWithASpace", {"\r", kDown, " "}, {}, "Fields searched:  [Phone]"},
};

class TextSearchTest : public SearchTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextSearchTest, FindsTheBoardsThatHoldTheText) {
  const TextCase& c = GetParam();
  Steps steps = {"S", "s", "net\r"};
  steps.insert(steps.end(), c.fieldKeys.begin(), c.fieldKeys.end());
  steps.insert(steps.end(), {"s", " "});
  Search(steps);
  const std::string log = LogText();
  EXPECT_NE(log.find("User searched for keyword \"NET\"."), std::string::npos) << log;
  EXPECT_NE(log.find(std::string(c.fieldsLogged) + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Veldrix found " + std::to_string(c.shown.size()) + " matches."),
            std::string::npos);
  const std::string seen = Visible(Sent());
  if (c.shown.empty()) {
    EXPECT_NE(seen.find("Search Results:  No Matches Found.    "), std::string::npos);
    EXPECT_FALSE(store::TheList().SearchMode);
    EXPECT_EQ(Shown().size(), 4u) << "the whole list again";
    EXPECT_EQ(RowText(1), kTitle);
    return;
  }
  EXPECT_NE(seen.find("Veldrix Found " + std::to_string(c.shown.size()) +
                      (c.shown.size() == 1 ? " Match.    " : " Matches.    ")),
            std::string::npos);
  EXPECT_TRUE(store::TheList().SearchMode);
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(RowText(1), kBanner);
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
  EXPECT_NE(RowText(22).find("Stop"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fields, TextSearchTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
  const char* name;
  Steps days;  // at the days prompt
  Names shown;
  int daysLogged;  // 0: no search was made
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

const DateCase kDateCases[] = {
    {"AnEmptyEntryMeansSinceThePreviousVisit", {"\r"}, {"Quiet Shore"}, 10},
    {"EscapeOnAnEmptyEntryToo", {kEscape}, {"Quiet Shore"}, 10},
    {"ANumberOfDays", {"25\r"}, {"Quiet Shore", "Storm Point"}, 25},
    {"EscapeAfterTypingEndsTheCommand", {"7", kEscape}, {}, 0},
    {"ZeroEndsTheCommand", {"0\r"}, {}, 0},
};

class DateSearchTest : public SearchTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateSearchTest, FindsTheBoardsEnteredSince) {
  const DateCase& c = GetParam();
  Steps steps = {"s", "D"};
  steps.insert(steps.end(), c.days.begin(), c.days.end());
  steps.push_back(" ");
  Search(steps);
  const std::string log = LogText();
  if (c.daysLogged == 0) {
    EXPECT_EQ(log.find("User searched"), std::string::npos);
    EXPECT_FALSE(store::TheList().SearchMode);
    EXPECT_EQ(Shown().size(), 4u);
    return;
  }
  EXPECT_NE(log.find("User searched by date (Days back: " + std::to_string(c.daysLogged) + ")."),
            std::string::npos)
      << log;
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(RowText(1), kBanner);
  EXPECT_EQ(store::TheStore().SearchText, "") << "a date search leaves no text";
}

INSTANTIATE_TEST_SUITE_P(Days, DateSearchTest, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, SearchingAgainWhileSearching) {
  const std::string toSearch = kLeft + kLeft;  // from View BBS to Search, past Quit
  Search({"S", "S", "harbour\r", "S", " ", toSearch, "\r", "S", "\b\b\b\b\b\b\bquiet\r", "S", " "});
  EXPECT_EQ(Shown(), (Names{"QUIET Shore"})) << "the match shown in upper case";
  EXPECT_EQ(RowText(1), kBanner);
  EXPECT_EQ(Occurrences(Visible(Sent()), "SEARCH MODE - Press [ESC] to return."), 1)
      << "the banner is drawn once";
}

TEST_F(SearchTest, ASecondSearchWithoutMatchesEndsSearchMode) {
  const std::string toSearch = kLeft + kLeft;
  Search({"S", "S", "harbour\r", "S", " ", toSearch, "\r", "S", "\b\b\b\b\b\b\bzzz\r", "S", " "});
  EXPECT_FALSE(store::TheList().SearchMode);
  EXPECT_EQ(Shown().size(), 4u);
  EXPECT_EQ(RowText(1), kTitle) << "the title is back over the banner";
}

TEST_F(SearchTest, StopReturnsToTheWholeList) {
  Search({"S", "S", "net\r", "S", " ", "S"});
  EXPECT_FALSE(store::TheList().SearchMode);
  EXPECT_EQ(Shown().size(), 4u);
  EXPECT_EQ(RowText(1), kTitle);
}

TEST_F(SearchTest, DeletingAMatchInSearchMode) {
  session::TheSession().UserName = "Cy Dunn";
  store::TheStore().SearchFields = 1 | 8;
  // Harbour Net and Quiet Shore match; view the second line, delete it.
  Search({"S", "S", "net\r", "S", " ", kDown, "V", "D", "\r", " "});
  EXPECT_TRUE(store::TheList().SearchMode);
  EXPECT_EQ(Shown(), (Names{"Harbour NET"}));
  EXPECT_EQ(store::TheList().Count, 3);
  EXPECT_EQ(FileBytes("VELDRIX.IDX").size(), 3u * 226);
  EXPECT_EQ(RowText(1), kBanner);
}

struct GiveUpCase {
  const char* name;
  Steps steps;
  const char* message;  // "" for none
};
void PrintTo(const GiveUpCase& c, std::ostream* os) { *os << c.name; }

const GiveUpCase kGiveUpCases[] = {
    {"EscapeAtTheFirstQuestion", {"S", kEscape}, ""},
    {"AnEmptyString", {"S", "s", "\r", " "}, "Search Aborted!    "},
    {"EscapeInTheString", {"S", "s", "net", kEscape, " "}, "Search Aborted!    "},
    {"NoFieldChosen", {"S", "s", "net\r", "\r", "s", " "}, "No fields to search through!    "},
    {"AbortSearch", {"S", "s", "net\r", "a"}, ""},
    {"EscapeInTheFieldsMenu", {"S", "s", "net\r", kEscape}, ""},
};

class SearchGiveUpTest : public SearchTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(SearchGiveUpTest, NothingIsSearched) {
  const GiveUpCase& c = GetParam();
  Search(c.steps);
  if (*c.message != '\0') {
    EXPECT_NE(Visible(Sent()).find(c.message), std::string::npos);
  }
  EXPECT_EQ(LogText().find("User searched"), std::string::npos);
  EXPECT_FALSE(store::TheList().SearchMode);
  EXPECT_EQ(Shown().size(), 4u) << "the list is whole again";
  EXPECT_EQ(RowText(22).substr(0, 13), " [\xFAView BBS\xFA]");
}

INSTANTIATE_TEST_SUITE_P(Endings, SearchGiveUpTest, ::testing::ValuesIn(kGiveUpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, TheFieldsMenu) {
  store::TheStore().SearchFields = 1 | 8;
  Search({"S", "s", "net\r"});
  EXPECT_EQ(RowText(7).substr(26), "\xDA" + std::string(26, '\xC4') + "\xBF");
  EXPECT_EQ(RowText(8).substr(26, 28), "\xB3   Search Which Fields?   \xB3");
  EXPECT_EQ(RowText(10).substr(26), "\xB3   [\xFA\xFA\xFA\xFA" "BBS Name\xFA\xFA\xFA\xFA] \xFB   \xB3");
  EXPECT_EQ(RowText(11).substr(26), "\xB3   [\xFA\xFAPhone Number\xFA\xFA] X   \xB3");
  EXPECT_EQ(RowText(13).substr(26), "\xB3   [\xFA\xFA\xFA\xFASoftware\xFA\xFA\xFA\xFA] \xFB   \xB3");
  EXPECT_EQ(RowText(17).substr(26), "\xB3   [\xFA\xFA" "Abort Search\xFA\xFA]     \xB3");
  EXPECT_EQ(RowText(19).substr(26), "\xC0" + std::string(26, '\xC4') + "\xD9");
  EXPECT_EQ(Cell(50, 10).fore, 10);
  EXPECT_EQ(Cell(50, 11).fore, 12);
  EXPECT_EQ(Cell(32, 10).back, kHighlightBack) << "the first row highlighted";
  EXPECT_EQ(RowText(22), " Search String: NET");
}

}  // namespace
