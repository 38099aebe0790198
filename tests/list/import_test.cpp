// import: a round trip through an empty home, the merge rules board by
// board, the refusals with their reasons and places, and --dry-run.
#include <nlohmann/json.hpp>

#include "door/context/door_session.h"
#include "door/serial/port_layer.h"
#include "door/store/list_sort.h"
#include "door/store/list_store.h"
#include "platform/crc32.h"
#include "tests/list/list_fixture.h"

namespace {

using listtest::Board;
using listtest::ListTest;
using Json = nlohmann::ordered_json;

TEST_F(ListTest, AnExportImportedIntoAnEmptyHomeExportsAsTheSameDocument) {
  // The door keeps its list sorted by name, and an import writes it so.
  WriteList({{"Harbour Lights", "555-1", {"Two lines, no waiting.", "", "\xB0\xB1\xB2 art"}, "\x1B[1;31mAD\r\n"},
             {"Plain", "555-4"},
             {"Shared Ad BBS", "555-3", {}, "\x1B[1;31mAD\r\n"},
             {"The Night Signal", "555-2", {"files"}, "\x1B[0mOTHER AD"}});
  ASSERT_EQ(Run({"export", "--output", home / "first.json"}), 0) << err;
  testsupport::ScratchDir empty;
  ASSERT_EQ(Run({"import", home / "first.json"}, empty.path()), 0) << out << err;
  EXPECT_NE(out.find("4 added, 0 updated, 0 unchanged, 0 refused."), std::string::npos) << out;
  ASSERT_EQ(Run({"export"}, empty.path()), 0) << err;

  // Boards from elsewhere are added today, by the door itself; everything
  // else comes back as it went, ads included.
  Json expected = Json::parse(home.Read("first.json"));
  for (Json& board : expected["boards"]) {
    board["created"] = "1996-03-12";
    board["addedBy"] = "Veldrix";
  }
  EXPECT_EQ(Json::parse(out), expected);
  EXPECT_TRUE(empty.Exists("DATA/" + store::HexId(platform::Crc32("\x1B[0mOTHER AD")) + ".DAT"));
  EXPECT_EQ(Run({"check"}, empty.path()), 0) << out;
}

// An export of one board, as another board would send it.
Json Incoming(const std::string& name, const std::string& phone, const std::string& verified) {
  return Json{{"name", name},          {"sysop", "Far Sysop"},   {"phone", phone},
              {"location", "Bergen"},  {"software", "Mystic"},   {"hours", "24h"},
              {"networks", "FsxNet"},  {"verified", verified},   {"created", "1995-01-01"},
              {"minBaud", "9600"},     {"maxBaud", "33.6"},      {"pay", true},
              {"addedBy", "Far Caller"}, {"extra", ""},          {"comment", {"from afar"}},
              {"ad", nullptr}};
}

std::string Document(const std::vector<Json>& boards) {
  Json doc{{"format", "veldrix-list"}, {"version", 1}, {"bbsName", "Far BBS"},
           {"exported", "1996-03-11T10:00:00"}, {"boards", boards}};
  return doc.dump();
}

struct MergeCase {
  const char* name;
  Json board;
  const char* report;  // the line the import prints about it
  int exitCode;
};

Json With(Json board, const std::string& key, const Json& value) {
  board[key] = value;
  return board;
}

std::vector<MergeCase> MergeCases() {
  const std::string ad = "\x1B[1mAD";
  Json badCrc = Incoming("Bad Ad", "555-70", "1996-03-11");
  badCrc["ad"] = Json{{"id", "12345678"}, {"data", listtool::Base64Encode(ad)}};
  return {
      {"new board", Incoming("Fresh BBS", "555-50", "1996-03-11"), "added:     board 1 \"Fresh BBS\"", 0},
      {"newer by name", Incoming("ALPHA", "555-51", "1996-03-11"), "updated:   board 1 \"ALPHA\"", 0},
      {"newer by phone", Incoming("Alpha Renamed", "555-Alpha", "1996-03-11"),
       "updated:   board 1 \"Alpha Renamed\"", 0},
      {"older", Incoming("alpha", "555-52", "1996-02-01"), "unchanged: board 1 \"alpha\"", 0},
      {"same day", Incoming("Alpha", "555-Alpha", "1996-03-02"), "unchanged: board 1 \"Alpha\"", 0},
      {"matches two", Incoming("Alpha", "555-Beta", "1996-03-11"),
       "refused:   board 1 \"Alpha\": matches two boards of the list, \"Alpha\" and \"Beta\"", 1},
      {"over-long field", Incoming("A Name Far Longer Than Twenty-Five", "555-53", "1996-03-11"),
       "refused:   board 1 \"A Name Far Longer Than Twenty-Five\": \"name\": 34 characters, the field holds 25", 1},
      {"bad CRC", badCrc, "refused:   board 1 \"Bad Ad\": \"ad\": its bytes have the CRC-32 ", 1},
      {"non-CP437 character", Incoming("Snow \xE2\x98\x83 BBS", "555-54", "1996-03-11"),
       "refused:   board 1 \"Snow \xE2\x98\x83 BBS\": \"name\": \"\xE2\x98\x83\" (U+2603) has no CP437 form", 1},
      {"control character", Incoming("Esc\x1B[2J BBS", "555-55", "1996-03-11"),
       "refused:   board 1 \"Esc^[[2J BBS\": \"name\": a control character (U+001B)", 1},
      {"unknown baud", With(Incoming("Slow BBS", "555-56", "1996-03-11"), "minBaud", "300"),
       "refused:   board 1 \"Slow BBS\": \"minBaud\": unknown baud name \"300\"", 1},
      {"bad date", With(Incoming("Late BBS", "555-57", "1996-03-11"), "verified", "1996-02-30"),
       "refused:   board 1 \"Late BBS\": \"verified\": not a date (YYYY-MM-DD): \"1996-02-30\"", 1},
      {"pay not a boolean", With(Incoming("Pay BBS", "555-58", "1996-03-11"), "pay", 1),
       "\"pay\" is a number, not true or false", 1},
  };
}

TEST_F(ListTest, EachIncomingBoardIsMergedByTheRules) {
  for (const MergeCase& c : MergeCases()) {
    SCOPED_TRACE(c.name);
    WriteList({{"Alpha", "", {"alpha's own"}, "", 10, 40, "Alpha's Author"}, {"Beta", "", {"beta"}}});
    home.Write("in.json", Document({c.board}));
    EXPECT_EQ(Run({"import", home / "in.json"}), c.exitCode) << out << err;
    EXPECT_NE(out.find(c.report), std::string::npos) << out;
    std::vector<store::BbsRecord> now = Records();
    const std::string report = c.report;
    if (report.rfind("added", 0) == 0) {
      ASSERT_EQ(now.size(), 3u);
      EXPECT_EQ(now[2].Name.str(), "Fresh BBS");
      EXPECT_EQ(now[2].Created, listtest::TestToday());
      EXPECT_EQ(now[2].AddedBy.str(), "Veldrix");
      EXPECT_EQ(now[2].Pay, 1);
      EXPECT_EQ(CommentOf(now[2]), "from afar");
    } else if (report.rfind("updated", 0) == 0) {
      ASSERT_EQ(now.size(), 2u);
      EXPECT_EQ(now[0].Name.str(), c.board["name"].get<std::string>());
      EXPECT_EQ(now[0].SysOp.str(), "Far Sysop");
      EXPECT_EQ(now[0].MaxBaud, 10);
      EXPECT_EQ(now[0].AddedBy.str(), "Alpha's Author");  // kept
      EXPECT_EQ(now[0].Created, listtest::TestToday() - 40);
      EXPECT_EQ(now[0].CommentNo, 1);
      EXPECT_EQ(CommentOf(now[0]), "from afar");
      EXPECT_EQ(home.Size("VELDRIX.DAT"), 2u * store::kCommentBytes);  // no spare left behind
    } else {
      ASSERT_EQ(now.size(), 2u);
      EXPECT_EQ(now[0].Name.str(), "Alpha");
      EXPECT_EQ(CommentOf(now[0]), "alpha's own");
    }
    EXPECT_EQ(CommentOf(now[1]), "beta");
    EXPECT_EQ(Run({"check"}), 0) << out;
  }
}

// New boards land where the door's exit sort would put them, and a board an
// import renames moves with its comment; the door's own sort of the result
// changes nothing.
TEST_F(ListTest, AnImportWritesTheListInTheDoorsNameOrder) {
  WriteList({{"Beacon", "", {"beacon"}}, {"Harbour", "", {"harbour"}}, {"Net", "", {"net"}},
             {"Night Owl", "555-Owl", {"owl"}}});
  home.Write("in.json", Document({Incoming("Zulu Board", "555-91", "1996-03-11"),
                                  Incoming("aardvark", "555-92", "1996-03-11"),
                                  Incoming("Delta", "555-93", "1996-03-11"),
                                  Incoming("NETWORK", "555-94", "1996-03-11"),
                                  Incoming("Candle", "555-Owl", "1996-03-11")}));
  ASSERT_EQ(Run({"import", home / "in.json"}), 0) << out << err;
  EXPECT_NE(out.find("4 added, 1 updated, 0 unchanged, 0 refused."), std::string::npos) << out;
  std::vector<std::string> names, comments;
  for (const store::BbsRecord& r : Records()) {
    names.push_back(r.Name.str());
    comments.push_back(CommentOf(r));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"aardvark", "Beacon", "Candle", "Delta", "Harbour", "Net", "NETWORK",
                                             "Zulu Board"}));
  EXPECT_EQ(comments, (std::vector<std::string>{"from afar", "beacon", "from afar", "from afar", "harbour", "net",
                                                "from afar", "from afar"}));
  EXPECT_EQ(Run({"check"}), 0) << out;

  const std::string idx = home.Read("VELDRIX.IDX");
  session::TheSession().LocalSession = true;  // put back with the whole door state by the home
  serial::UseLocal();
  store::LoadList();
  store::MarkUnsorted();
  store::SortList();
  EXPECT_EQ(home.Read("VELDRIX.IDX"), idx);
}

TEST_F(ListTest, RefusedBoardsLeaveTheRestToGoIn) {
  WriteList({{"Alpha"}});
  home.Write("in.json", Document({Incoming("One", "555-61", "1996-03-11"), Json("not a board"),
                                  With(Incoming("Three", "555-63", "1996-03-11"), "comment", {1}),
                                  Incoming("Four", "555-64", "1996-03-11")}));
  EXPECT_EQ(Run({"import", home / "in.json"}), 1);
  EXPECT_NE(out.find("refused:   board 2: is a string, not an object"), std::string::npos) << out;
  EXPECT_NE(out.find("refused:   board 3 \"Three\": comment line 1 is a number, not a string"), std::string::npos)
      << out;
  EXPECT_NE(out.find("2 added, 0 updated, 0 unchanged, 2 refused."), std::string::npos) << out;
  EXPECT_EQ(Records().size(), 3u);
}

TEST_F(ListTest, TheBoardsPastTheFiveHundredthAreRefusedByName) {
  std::vector<Board> boards;
  for (int i = 0; i < 499; ++i) boards.push_back({"Board " + std::to_string(i)});
  WriteList(boards);
  home.Write("in.json", Document({Incoming("The 500th", "555-500", "1996-03-11"),
                                  Incoming("The 501st", "555-501", "1996-03-11"),
                                  Incoming("The 502nd", "555-502", "1996-03-11")}));
  EXPECT_EQ(Run({"import", home / "in.json"}), 1);
  EXPECT_NE(out.find("added:     board 1 \"The 500th\""), std::string::npos) << out;
  EXPECT_NE(out.find("refused:   board 2 \"The 501st\": the list is full (500 boards)"), std::string::npos) << out;
  EXPECT_NE(out.find("refused:   board 3 \"The 502nd\": the list is full (500 boards)"), std::string::npos) << out;
  EXPECT_EQ(Records().size(), 500u);
}

TEST_F(ListTest, ADryRunReportsButWritesNothing) {
  WriteList({{"Alpha", "", {"a"}}});
  const std::string idx = home.Read("VELDRIX.IDX"), dat = home.Read("VELDRIX.DAT");
  home.Write("in.json", Document({Incoming("Alpha", "555-1", "1996-03-11"), Incoming("New", "555-2", "1996-03-11")}));
  EXPECT_EQ(Run({"import", home / "in.json", "--dry-run"}), 0);
  EXPECT_NE(out.find("Dry run: nothing is written."), std::string::npos) << out;
  EXPECT_NE(out.find("1 added, 1 updated, 0 unchanged, 0 refused."), std::string::npos) << out;
  EXPECT_EQ(home.Read("VELDRIX.IDX"), idx);
  EXPECT_EQ(home.Read("VELDRIX.DAT"), dat);
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
}

TEST_F(ListTest, ACsvExportMergesAndKeepsTheBoardsAds) {
  WriteList({{"Alpha", "", {"a"}, "AD-A"}, {"Beta", "", {"b"}}});
  ASSERT_EQ(Run({"export", "--format", "csv", "--output", home / "list.csv"}), 0);
  // A newer Alpha from a spreadsheet: a BOM, LF line ends, a quoted comment
  // over two lines would not fit a comment line, so it stays on one.
  std::string csv = "\xEF\xBB\xBF" + home.Read("list.csv");
  std::size_t at = csv.find("1996-03-02");
  csv.replace(at, 10, "1996-03-11");
  for (std::size_t p; (p = csv.find("\r\n")) != std::string::npos;) csv.replace(p, 2, "\n");
  home.Write("in.csv", csv + "\"Multi\nLine\",x,555-9,,,,,,,1996-03-11,1996-03-11,2400,2400,false,,,,,\n");
  EXPECT_EQ(Run({"import", home / "in.csv"}), 1) << out << err;
  EXPECT_NE(out.find("updated:   line 2 \"Alpha\""), std::string::npos) << out;
  EXPECT_NE(out.find("unchanged: line 3 \"Beta\""), std::string::npos) << out;
  EXPECT_NE(out.find("refused:   line 4 \"Multi^JLine\": \"name\": a control character (U+000A)"), std::string::npos)
      << out;
  EXPECT_EQ(Records()[0].AdId, platform::Crc32("AD-A"));  // a CSV row carries no ad
  EXPECT_EQ(Records()[0].Verified, listtest::TestToday() - 1);
}

TEST_F(ListTest, AFileThatIsNoExportIsRefusedWhole) {
  WriteList({{"Alpha"}});
  const std::string idx = home.Read("VELDRIX.IDX");
  struct {
    const char* text;
    const char* error;
  } cases[] = {{"{\"format\": \"other\"}", "not a veldrix-list export"},
               {"{\"format\": \"veldrix-list\", \"version\": 2, \"boards\": []}", "version 2"},
               {"{ not json", "not a JSON document"},
               {"name,phone\r\nx,y\r\n", "the header row has no \"sysop\" column"},
               {"name,\"open", "never ends"}};
  for (const auto& c : cases) {
    home.Write("in.txt", c.text);
    EXPECT_EQ(Run({"import", home / "in.txt"}), 1) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(home.Read("VELDRIX.IDX"), idx);
  }
  EXPECT_EQ(Run({"import", home / "missing.json"}), 1);
  EXPECT_NE(err.find("Cannot read"), std::string::npos) << err;
}

TEST_F(ListTest, NothingInAnImportNamesAPath) {
  // An ad is stored by the id its bytes prove, whatever else the board says.
  Json board = Incoming("../../etc/passwd", "555-1", "1996-03-11");
  const std::string ad = "\x1B[1mAD";
  board["ad"] = Json{{"id", store::HexId(platform::Crc32(ad))}, {"data", listtool::Base64Encode(ad)},
                     {"file", "../../escape.DAT"}};
  home.Write("in.json", Document({board}));
  EXPECT_EQ(Run({"import", home / "in.json"}), 0) << out;
  EXPECT_EQ(home.Read("DATA/" + store::HexId(platform::Crc32(ad)) + ".DAT"), ad);
  EXPECT_FALSE(home.Exists("../escape.DAT"));
  Json bad = board;
  bad["ad"]["id"] = "../../x";
  home.Write("in.json", Document({bad}));
  EXPECT_EQ(Run({"import", home / "in.json"}), 1);
  EXPECT_NE(out.find("is not eight hexadecimal digits"), std::string::npos) << out;
}

}  // namespace
