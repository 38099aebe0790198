#include "door/store/store_start.h"

#include "door/context/activity_log.h"
#include "door/records/day_number.h"
#include "door/store/default_list.h"
#include "door/store/list_delete.h"
#include "door/store/list_store.h"

namespace store {

std::vector<std::string> PurgeStaleEntries(int purgeDays) {
  std::vector<std::string> purged;
  if (purgeDays <= 0) return purged;
  BbsList& list = TheList();
  std::int32_t limit = Today() - purgeDays;
  // The deletes are made in memory one after another and written as one
  // change, so a long purge rewrites the list files once, not per entry.
  DeleteRun run = BeginDeletes();
  {
    // Its lines reach the log in one append, before the files change.
    session::LogBatch batch;
    int p = 1;
    while (p <= list.Count) {
      // A deleted entry's successor moves into its place and is looked at next.
      if (list.Entries[p]->Verified > limit) {
        ++p;
        continue;
      }
      std::string name = list.Entries[p]->Name.str();
      session::WriteLog("MAINTENANCE: Deleting BBS \"" + name + "\".");
      purged.push_back(name);
      DeleteInRun(run, p);
    }
  }
  FinishDeletes(run);
  if (list.Count == 0) CreateDefaultList();
  return purged;
}

void DropUnnamedBlocks() {
  DeleteRun run = BeginDeletes();
  PlanUnnamedBlocks(run);
  FinishDeletes(run);
}

int PhoneWidthFor(const std::string& phoneMask) {
  if (phoneMask.empty()) return 14;
  return phoneMask.size() < 12 ? 12 : static_cast<int>(phoneMask.size());
}

}  // namespace store
