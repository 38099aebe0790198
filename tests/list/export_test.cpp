// export: the JSON document, the CSV rows and the SyncTERM directory, as a
// sysop or another board reads them.
#include <nlohmann/json.hpp>

#include "platform/crc32.h"
#include "tests/list/list_fixture.h"
#include "tools/list/board_csv.h"

namespace {

using listtest::Board;
using listtest::ListTest;

TEST_F(ListTest, JsonCarriesEveryFieldTheCommentAndTheAd) {
  WriteList({{"Harbour Lights", "555-123-4567", {"Two lines, no waiting.", "", "Third \xB0 line"}, "\x1B[1;31mAD\r\n"},
             {"The Night Signal"}});
  ASSERT_EQ(Run({"export"}), 0) << err;
  nlohmann::json doc = nlohmann::json::parse(out);
  EXPECT_EQ(doc["format"], "veldrix-list");
  EXPECT_EQ(doc["version"], 1);
  EXPECT_EQ(doc["exported"], "1996-03-12T12:00:00");
  ASSERT_EQ(doc["boards"].size(), 2u);
  const auto& b = doc["boards"][0];
  EXPECT_EQ(b["name"], "Harbour Lights");
  EXPECT_EQ(b["phone"], "555-123-4567");
  EXPECT_EQ(b["sysop"], "Sysop of Harbour ");
  EXPECT_EQ(b["verified"], "1996-03-02");
  EXPECT_EQ(b["created"], "1996-02-01");
  EXPECT_EQ(b["minBaud"], "2400");
  EXPECT_EQ(b["maxBaud"], "28.8");
  EXPECT_EQ(b["pay"], false);
  EXPECT_EQ(b["addedBy"], "Some Caller");
  EXPECT_EQ(b["comment"], nlohmann::json({"Two lines, no waiting.", "", "Third \xE2\x96\x91 line", "", ""}));
  EXPECT_EQ(b["ad"]["id"], store::HexId(platform::Crc32("\x1B[1;31mAD\r\n")));
  EXPECT_EQ(b["ad"]["data"], listtool::Base64Encode("\x1B[1;31mAD\r\n"));
  EXPECT_TRUE(doc["boards"][1]["ad"].is_null());
}

TEST_F(ListTest, CsvIsOneQuotedRowPerBoardUnderAHeader) {
  WriteList({{"Comma, \"Quoted\" BBS", "555-1", {"line one", "", "", "", "five"}}, {"Plain"}});
  ASSERT_EQ(Run({"export", "--format", "csv"}), 0) << err;
  std::string header;
  for (const std::string& c : listtool::CsvColumns()) header += (header.empty() ? "" : ",") + c;
  EXPECT_EQ(header,
            "name,sysop,phone,location,software,hours,networks,addedBy,extra,verified,created,minBaud,maxBaud,pay,"
            "comment1,comment2,comment3,comment4,comment5");
  EXPECT_EQ(out, header + "\r\n" +
                     "\"Comma, \"\"Quoted\"\" BBS\",\"Sysop of Comma, \"\"\",555-1,\"Leeds, UK\",Synchronet,24 Hours,"
                     "FidoNet,Some Caller,,1996-03-02,1996-02-01,2400,28.8,false,line one,,,,five\r\n"
                     "Plain,Sysop of Plain,555-Plain,\"Leeds, UK\",Synchronet,24 Hours,FidoNet,Some Caller,,"
                     "1996-03-02,1996-02-01,2400,28.8,false,,,,,\r\n");
}

TEST_F(ListTest, SyncTermDirectoryDialsEachBoardsNumber) {
  WriteList({{"Harbour [Lights]", "555-123-4567"}, {"Harbour [Lights]", "555-999"}});
  ASSERT_EQ(Run({"export", "--format", "syncterm"}), 0) << err;
  EXPECT_EQ(out,
            "[Harbour (Lights)]\r\nConnectionType=Modem\r\nAddress=555-123-4567\r\n"
            "Comment=Sysop of Harbour , Leeds, UK, 28.8\r\n\r\n"
            "[Harbour (Lights) (555-999)]\r\nConnectionType=Modem\r\nAddress=555-999\r\n"
            "Comment=Sysop of Harbour , Leeds, UK, 28.8\r\n\r\n");
}

TEST_F(ListTest, ExportToAFileAndOfAnEmptyHome) {
  ASSERT_EQ(Run({"export", "--output", home / "list.json"}), 0) << err;
  EXPECT_TRUE(out.empty());
  nlohmann::json doc = nlohmann::json::parse(home.Read("list.json"));
  EXPECT_TRUE(doc["boards"].empty());
  EXPECT_FALSE(home.Exists("VELDRIX.IDX"));  // an export never creates the list
}

TEST_F(ListTest, BadCommandLinesAreRefusedWithUsage) {
  EXPECT_EQ(Run({"export", "--format", "xml"}), 2);
  EXPECT_NE(err.find("xml"), std::string::npos) << err;
  EXPECT_EQ(Run({"frobnicate"}), 2);
  EXPECT_EQ(Run({"import"}), 2);
  EXPECT_EQ(Run({"export"}, home / "no-such-home"), 2);
  EXPECT_NE(err.find("no-such-home"), std::string::npos) << err;
  EXPECT_EQ(Run({"import", "theirs.json"}, home / "no-such-home"), 2);
  EXPECT_FALSE(home.Exists("no-such-home"));
  EXPECT_EQ(Run({"export", "--help"}), 0);
  EXPECT_NE(out.find("--format"), std::string::npos) << out;
}

}  // namespace
