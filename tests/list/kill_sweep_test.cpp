// Every kill point of an import and of a repair: a child process runs the
// command and is killed just before its n-th file operation, for n = 1, 2,
// ... until the command finishes unkilled. After each kill the files hold
// the old list or the new one, every board with its own comment and ad,
// no block named twice (unnamed blocks allowed); check --repair then
// leaves a sound list that is still the old or the new one.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/crc32.h"
#include "platform/dos_file.h"
#include "tests/list/list_fixture.h"
#include "tools/list/list_snapshot.h"

namespace {

using listtest::Board;
using listtest::ListTest;
using Json = nlohmann::ordered_json;

// What a board may look like after the command: its comment's first line
// for each Verified day it may have (the old one and the new one).
using Versions = std::map<std::string, std::map<std::int32_t, std::string>>;

class KillSweepTest : public ListTest {
 protected:
  // True when the command was killed (false: it ran to its end).
  bool RunKilledAt(const std::vector<std::string>& args, long n) {
    pid_t child = ::fork();
    if (child == 0) {
      platform::KillAtFileOperation(n);
      int code = Run(args);
      ::_exit(code == 3 ? 3 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "at " << n;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The files as the next reader finds them: returns the names.
  // `damaged`: the damage the command mends may still be there (a shared
  // block, an ad whose file is gone).
  std::set<std::string> CheckFiles(const Versions& versions, const std::string& when, bool damaged = false) {
    listtool::ListSnapshot s;
    EXPECT_EQ(listtool::ReadSnapshot(home.path(), true, s), 0);
    std::set<std::string> names;
    std::set<int> numbers;
    for (const listtool::ListBoard& b : s.Boards) {
      const std::string name = b.Record.Name.str();
      EXPECT_TRUE(names.insert(name).second) << when << ": " << name << " twice";
      if (b.Record.CommentNo != 0) {
        EXPECT_TRUE(numbers.insert(b.Record.CommentNo).second || damaged) << when << ": block " << b.Record.CommentNo << " named twice";
        EXPECT_LE(b.Record.CommentNo, s.Blocks) << when << ": " << name << " lost its comment";
      }
      auto board = versions.find(name);
      if (board == versions.end()) {
        ADD_FAILURE() << when << ": a board nobody wrote: " << name;
        continue;
      }
      auto version = board->second.find(b.Record.Verified);
      if (version == board->second.end()) {
        ADD_FAILURE() << when << ": " << name << " with a Verified day it never had";
        continue;
      }
      EXPECT_EQ(b.Comment.Lines[0].str(), version->second) << when << ": " << name << " with another's comment";
      if (!damaged) {
        EXPECT_EQ(b.HasAd, b.Record.AdId != 0) << when << ": " << name << " names an ad that is not there";
      }
    }
    return names;
  }

  // Runs the sweep over a list `prepare` writes; returns the kill points.
  long SweepAll(const std::string& what, const std::function<void()>& prepare, const std::vector<std::string>& args,
                const Versions& versions, const std::set<std::string>& before, const std::set<std::string>& after) {
    long n = 1;
    for (;; ++n) {
      prepare();
      bool killed = RunKilledAt(args, n);
      std::string when = what + (killed ? ", killed at file operation " + std::to_string(n) : ", unkilled");
      std::set<std::string> names = CheckFiles(versions, when, args[0] == "check");
      EXPECT_TRUE(names == before || names == after) << when << ": neither the old nor the new list";
      // What a killed command leaves is mended by a repair.
      EXPECT_EQ(Run({"check", "--repair"}), 0) << when << "\n" << out;
      EXPECT_EQ(Run({"check"}), 0) << when << "\n" << out;
      names = CheckFiles(versions, when + ", then repaired");
      for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << when << ": " << entry.path() << " left behind";
      EXPECT_TRUE(names == before || names == after) << when << ", then repaired";
      if (!killed || HasFailure()) break;
    }
    std::printf("%s: %ld kill points\n", what.c_str(), n - 1);
    return n - 1;
  }
};

Json Incoming(const std::string& name, const std::string& verified, const std::string& comment, const std::string& ad) {
  Json board{{"name", name},        {"sysop", "New Sysop"}, {"phone", "555-" + name}, {"location", "Bergen"},
             {"software", "Mystic"}, {"hours", "24h"},       {"networks", ""},         {"verified", verified},
             {"created", "1995-01-01"}, {"minBaud", "2400"}, {"maxBaud", "33.6"},      {"pay", false},
             {"addedBy", "x"},      {"extra", ""},          {"comment", {comment}},   {"ad", nullptr}};
  if (!ad.empty()) board["ad"] = Json{{"id", store::HexId(platform::Crc32(ad))}, {"data", listtool::Base64Encode(ad)}};
  return board;
}

TEST_F(KillSweepTest, EveryKillPointOfAnImportLeavesAWholeList) {
  const std::int32_t old = listtest::TestToday() - 10, fresh = store::DayNumber(1996, 3, 11);
  auto prepare = [this] {
    for (const char* file : {"VELDRIX.IDX", "VELDRIX.DAT", "INUSE.FLG"}) std::remove((home / file).c_str());
    std::filesystem::remove_all(home / "DATA");
    WriteList({{"A", "555-A", {"a"}, "OLD AD OF A"}, {"B", "555-B", {"b"}}, {"C", "555-C", {"c"}}, {"D", "555-D", {}}});
    // D has no block of its own yet.
    std::vector<store::BbsRecord> records = Records();
    records[3].CommentNo = 0;
    std::vector<const store::BbsRecord*> pointers;
    for (const auto& r : records) pointers.push_back(&r);
    ASSERT_EQ(store::WriteIdxFile(home / "VELDRIX.IDX", pointers), 0);
    Json doc{{"format", "veldrix-list"}, {"version", 1}, {"bbsName", ""}, {"exported", "1996-03-11T10:00:00"},
             {"boards",
              {Incoming("A", "1996-03-11", "a, new", "NEW AD OF A"),  // record, comment and ad change
               Incoming("B", "1996-03-11", "b", ""),                 // the record alone
               Incoming("C", "1996-01-01", "c, older", ""),          // older: unchanged
               Incoming("D", "1996-03-11", "d, first", ""),          // a first comment
               Incoming("E", "1996-03-11", "e", "AD OF E"), Incoming("F", "1996-03-11", "f", "")}}};
    home.Write("in.json", doc.dump());
  };
  Versions versions = {{"A", {{old, "a"}, {fresh, "a, new"}}}, {"B", {{old, "b"}, {fresh, "b"}}},
                       {"C", {{old, "c"}}},                     {"D", {{old, ""}, {fresh, "d, first"}}},
                       {"E", {{fresh, "e"}}},                   {"F", {{fresh, "f"}}}};
  long points = SweepAll("import", prepare, {"import", home / "in.json"}, versions, {"A", "B", "C", "D"},
                         {"A", "B", "C", "D", "E", "F"});
  EXPECT_GT(points, 8);
  // Unkilled, the new list is complete: A on its own block, its old ad gone.
  std::vector<store::BbsRecord> now = Records();
  ASSERT_EQ(now.size(), 6u);
  EXPECT_EQ(now[0].CommentNo, 1);
  EXPECT_FALSE(home.Exists("DATA/" + store::HexId(platform::Crc32("OLD AD OF A")) + ".DAT"));
  EXPECT_EQ(home.Size("VELDRIX.DAT"), 6u * store::kCommentBytes);
}

TEST_F(KillSweepTest, EveryKillPointOfARepairLeavesAWholeList) {
  const std::int32_t old = listtest::TestToday() - 10;
  auto prepare = [this] {
    for (const char* file : {"VELDRIX.IDX", "VELDRIX.DAT", "INUSE.FLG"}) std::remove((home / file).c_str());
    std::filesystem::remove_all(home / "DATA");
    WriteList({{"A", "555-A", {"a"}}, {"B", "555-B", {"b"}}, {"C", "555-C", {"c"}, "AD OF C"}, {"D", "555-D", {"d"}}});
    std::vector<store::BbsRecord> records = Records();
    // Blocks: 1 unused, 2 A, 3 B and C (C shows "b"), 4 unused, 5 D;
    // C's ad file is gone and an old ad file lies about.
    records[0].CommentNo = 2;
    records[1].CommentNo = 3;
    records[2].CommentNo = 3;
    records[3].CommentNo = 5;
    WriteRecords(records, {listtest::Comment({"unused"}), listtest::Comment({"a"}), listtest::Comment({"b"}),
                           listtest::Comment({"unused"}), listtest::Comment({"d"})});
    std::remove((home / ("DATA/" + store::HexId(platform::Crc32("AD OF C")) + ".DAT")).c_str());
    home.Write("DATA/" + store::HexId(platform::Crc32("STALE")) + ".DAT", "STALE");
  };
  Versions versions = {{"A", {{old, "a"}}}, {"B", {{old, "b"}}}, {"C", {{old, "b"}}}, {"D", {{old, "d"}}}};
  // The sweep's own repair after each kill must find something to do only
  // where the killed one had not done it yet; the command swept is a repair.
  long points = SweepAll("repair", prepare, {"check", "--repair"}, versions, {"A", "B", "C", "D"}, {"A", "B", "C", "D"});
  EXPECT_GT(points, 5);
  EXPECT_EQ(home.Size("VELDRIX.DAT"), 4u * store::kCommentBytes);
}

}  // namespace
