// The sort step alone, in process: 499 boards in name order and one added
// at the end whose name sorts into the middle, sorted and VELDRIX.IDX
// rewritten by store::SortList, the step behind the exit's "Sorting BBS
// List..." and the download's "Sorting List..".
//   veldrix-sort-bench RUNS
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "door/records/bbs_record.h"
#include "door/store/list_sort.h"
#include "door/store/list_store.h"
#include "platform/environment.h"

namespace {

using Clock = std::chrono::steady_clock;

void FillList() {
  store::ResetStore();
  for (int i = 1; i < store::kMaxEntries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Bench Board %03d", i);
    store::BbsRecord r;
    r.Name = name;
    store::AppendEntry(r);
  }
  store::BbsRecord added;
  added.Name = "Bench Board 250a";
  store::AppendEntry(added);
  store::TheList().NeedsSort = true;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc >= 2 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 101;
  char pattern[] = "/tmp/veldrix-sort-bench-XXXXXX";
  const std::string home = std::string(mkdtemp(pattern)) + "/";
  platform::SetProgramArgs(std::vector<std::string>{home + "veldrix"});
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    FillList();
    const auto start = Clock::now();
    store::SortList();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (store::TheList().Entries[251]->Name.str() != "Bench Board 250a") {
      std::fprintf(stderr, "the list was not sorted as expected\n");
      return 1;
    }
  }
  std::sort(times.begin(), times.end());
  std::fprintf(stderr,
               "sort step (500 entries, one out of place, VELDRIX.IDX rewritten): median %.3f ms "
               "(min %.3f, max %.3f) over %d runs\n",
               times[times.size() / 2], times.front(), times.back(), runs);
  store::ResetStore();
  std::filesystem::remove_all(home);
  return 0;
}
