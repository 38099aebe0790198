// check and check --repair on damaged lists: each damage is named, mended
// without guessing, and the list is sound afterwards with every comment and
// ad still with its own board.
#include "platform/crc32.h"
#include "tests/list/list_fixture.h"

namespace {

using listtest::Board;
using listtest::ListTest;

TEST_F(ListTest, ASoundListChecksSound) {
  WriteList({{"Alpha", "", {"a"}, "AD-A"}, {"Beta", "", {"b"}}});
  EXPECT_EQ(Run({"check"}), 0) << out;
  EXPECT_EQ(out, "The list is sound.\n");
  EXPECT_EQ(Run({"check", "--repair"}), 0) << out;
  EXPECT_EQ(out, "The list is sound.\n");
}

struct Damage {
  const char* name;
  // Changes the sound list of Alpha (block 1), Beta (2), Gamma (3, ad).
  void (*damage)(std::vector<store::BbsRecord>&, std::vector<store::CommentBlock>&, listtest::ListTest&);
  const char* problem;  // a line check prints
  const char* mended;   // a line the repair prints
};

void ShareBlock(std::vector<store::BbsRecord>& r, std::vector<store::CommentBlock>&, ListTest&) {
  r[2].CommentNo = 2;  // Gamma on Beta's block; block 3 unused
}
void OrphanBlocks(std::vector<store::BbsRecord>&, std::vector<store::CommentBlock>& b, ListTest&) {
  b.insert(b.begin(), listtest::Comment({"nobody's"}));  // every board now names the block before its own
  b.push_back(listtest::Comment({"nobody's either"}));
}
void MissingAd(std::vector<store::BbsRecord>&, std::vector<store::CommentBlock>&, ListTest& t) {
  std::remove((t.home / ("DATA/" + store::HexId(platform::Crc32("AD-G")) + ".DAT")).c_str());
}
void CommentNoPastTheEnd(std::vector<store::BbsRecord>& r, std::vector<store::CommentBlock>&, ListTest&) {
  r[1].CommentNo = 9;
}
void NoCreated(std::vector<store::BbsRecord>& r, std::vector<store::CommentBlock>&, ListTest&) { r[0].Created = 0; }
void UnusedAdFile(std::vector<store::BbsRecord>&, std::vector<store::CommentBlock>&, ListTest& t) {
  t.home.Write("DATA/" + store::HexId(platform::Crc32("OLD AD")) + ".DAT", "OLD AD");
}

const Damage kDamages[] = {
    {"shared block", ShareBlock,
     "problem: comment block 2 is named by board 2 \"Beta\" and board 3 \"Gamma\"",
     "mended:  board 3 \"Gamma\": given its own copy of the comment block it shared"},
    {"orphan blocks", OrphanBlocks, "problem: comment blocks 1 and 5 are named by no board",
     "mended:  2 unused comment blocks dropped"},
    {"missing ad file", MissingAd, "problem: board 3 \"Gamma\" names the ad",
     "mended:  board 3 \"Gamma\": the ad "},
    {"CommentNo out of range", CommentNoPastTheEnd,
     "problem: board 2 \"Beta\" names comment block 9, but VELDRIX.DAT holds 3",
     "mended:  board 2 \"Beta\": the comment block it named past the end is dropped (no comment)"},
    {"no Created day", NoCreated, "problem: board 1 \"Alpha\" has no Created day",
     "mended:  board 1 \"Alpha\": Created set to its Verified day"},
    {"unused ad file", UnusedAdFile, "is named by no board", ", named by no board, removed"},
};

TEST_F(ListTest, EachDamageIsNamedAndMended) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    WriteList({{"Alpha", "", {"alpha"}}, {"Beta", "", {"beta"}}, {"Gamma", "", {"gamma"}, "AD-G"}});
    std::vector<store::BbsRecord> records = Records();
    std::vector<store::CommentBlock> blocks = {listtest::Comment({"alpha"}), listtest::Comment({"beta"}),
                                               listtest::Comment({"gamma"})};
    if (d.damage == OrphanBlocks)
      for (auto& r : records) ++r.CommentNo;
    d.damage(records, blocks, *this);
    WriteRecords(records, blocks);

    EXPECT_EQ(Run({"check"}), 1);
    EXPECT_NE(out.find(d.problem), std::string::npos) << out;
    EXPECT_EQ(Run({"check", "--repair"}), 0) << out << err;
    EXPECT_NE(out.find(d.mended), std::string::npos) << out;
    EXPECT_NE(out.find("The list is sound now."), std::string::npos) << out;
    EXPECT_EQ(Run({"check"}), 0) << out;

    // Every board keeps what was its own: a shared block's copy holds the
    // comment the second board showed, a block past the end is no comment.
    std::vector<store::BbsRecord> now = Records();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(CommentOf(now[0]), "alpha");
    if (d.damage == CommentNoPastTheEnd) {
      EXPECT_EQ(now[1].CommentNo, 0);
    } else {
      EXPECT_EQ(CommentOf(now[1]), "beta");
    }
    EXPECT_EQ(CommentOf(now[2]), d.damage == ShareBlock ? "beta" : "gamma");
    EXPECT_EQ(now[0].Created, d.damage == NoCreated ? now[0].Verified : listtest::TestToday() - 40);
    EXPECT_EQ(now[2].AdId, d.damage == MissingAd ? 0u : platform::Crc32("AD-G"));
    int blocksLeft = static_cast<int>(home.Size("VELDRIX.DAT") / store::kCommentBytes);
    EXPECT_EQ(blocksLeft, d.damage == CommentNoPastTheEnd ? 2 : 3);
  }
}

TEST_F(ListTest, AnAdFileWhoseContentIsNotItsNameIsLeftAlone) {
  WriteList({{"Alpha", "", {"alpha"}}});
  home.MakeDir("DATA");
  home.Write("DATA/0000ABCD.DAT", "not the ad 0000ABCD");
  EXPECT_EQ(Run({"check", "--repair"}), 1);
  EXPECT_NE(out.find("DATA/0000ABCD.DAT left alone"), std::string::npos) << out;
  EXPECT_NE(out.find("1 problem is left; they need the sysop."), std::string::npos) << out;
  EXPECT_TRUE(home.Exists("DATA/0000ABCD.DAT"));
}

TEST_F(ListTest, MoreThanFiveHundredRecordsAreReportedAndLeftToTheSysop) {
  std::vector<store::BbsRecord> records;
  for (int i = 0; i < 501; ++i) records.push_back(listtest::Record({"Board " + std::to_string(i)}));
  WriteRecords(records, {});
  EXPECT_EQ(Run({"check", "--repair"}), 1);
  EXPECT_NE(out.find("nothing mended"), std::string::npos) << out;
  EXPECT_EQ(home.Size("VELDRIX.IDX"), 501u * store::kRecordBytes);
}

}  // namespace
