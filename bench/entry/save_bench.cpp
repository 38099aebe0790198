// The save behind each add, edit and verify, in process, on a list of 500
// boards that each own a comment block:
//   veldrix-save-bench RUNS
// an edit that changes the record and the comment (the spare-block order
// that survives a kill), a verify (the record alone) and an add (a new
// block and a new record, the list one short of full). Medians go to
// standard error.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "door/records/bbs_record.h"
#include "door/records/list_files.h"
#include "door/store/list_store.h"
#include "platform/environment.h"

namespace {

using Clock = std::chrono::steady_clock;

store::CommentBlock Comment(const std::string& text) {
  store::CommentBlock block;
  for (auto& line : block.Lines) line = text;
  return block;
}

// `count` boards on disk, board k owning block k.
void MakeList(int count) {
  store::ResetStore();
  std::filesystem::remove(store::IdxPath());
  std::filesystem::remove(store::DatPath());
  std::vector<store::BbsRecord> records(static_cast<std::size_t>(count));
  std::vector<const store::BbsRecord*> pointers;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Bench Board %03d", i);
    store::BbsRecord& r = records[static_cast<std::size_t>(i - 1)];
    r.Name = name;
    r.CommentNo = static_cast<std::uint16_t>(i);
    pointers.push_back(&r);
    store::WriteDatBlock(store::DatPath(), i, Comment(name));
  }
  store::WriteIdxFile(store::IdxPath(), pointers);
  store::LoadList();
}

void Measure(const char* what, int runs, int boards, const std::function<void()>& change,
             const std::function<void()>& save) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    MakeList(boards);
    change();
    const auto start = Clock::now();
    save();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::fprintf(stderr, "%-44s median %.3f ms (min %.3f, max %.3f) over %d runs\n", what,
               times[times.size() / 2], times.front(), times.back(), runs);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc >= 2 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 101;
  char pattern[] = "/tmp/veldrix-save-bench-XXXXXX";
  const std::string home = std::string(mkdtemp(pattern)) + "/";
  platform::SetProgramArgs(std::vector<std::string>{home + "veldrix"});
  const int middle = store::kMaxEntries / 2;
  Measure("an edit's save (record and comment changed)", runs, store::kMaxEntries,
          [middle] {
            store::ReadComment(middle);
            store::TheList().Entries[middle]->Name = "Renamed Board";
            store::TheList().Comment = Comment("A new comment");
          },
          [middle] { store::SaveEntry(middle); });
  Measure("a verify's save (the record alone)", runs, store::kMaxEntries,
          [middle] {
            store::ReadComment(middle);
            store::TheList().Entries[middle]->Verified += 1;
          },
          [middle] { store::SaveEntry(middle); });
  Measure("an add's save (new block, new record)", runs, store::kMaxEntries - 1,
          [] {
            store::BbsRecord added;
            added.Name = "Added Board";
            store::AppendEntry(added);
            store::TheList().Comment = Comment("A new board");
          },
          [] { store::SaveEntry(store::TheList().Count); });
  // Each save must have left the files whole: the last add is on disk.
  int records = 0;
  store::IdxRecordCount(store::IdxPath(), records);
  store::ResetStore();
  std::filesystem::remove_all(home);
  if (records != store::kMaxEntries) {
    std::fprintf(stderr, "the add was not saved\n");
    return 1;
  }
  return 0;
}
