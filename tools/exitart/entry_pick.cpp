#include "tools/exitart/entry_pick.h"

#include <algorithm>

#include "door/records/list_files.h"
#include "tools/exitart/random_pick.h"

namespace exitart {

std::vector<int> DrawRecordNumbers(int n) {
  std::vector<int> numbers(kEntryCount);
  // Drawing all nine again until they differ keeps every set equally likely.
  do {
    for (int& number : numbers) number = RandomNumber(n);
    std::sort(numbers.begin(), numbers.end());
  } while (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end());
  return numbers;
}

int LoadEntries(const std::string& idxPath, Entries& entries) {
  entries = Entries{};
  int count = 0;
  if (int rc = store::IdxRecordCount(idxPath, count); rc != 0) return rc;
  std::vector<int> numbers;
  if (count > kEntryCount) {
    numbers = DrawRecordNumbers(count);
  } else {
    for (int i = 1; i <= count; ++i) numbers.push_back(i);
  }
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (int rc = store::ReadIdxRecord(idxPath, numbers[i], entries[i]); rc != 0) return rc;
  return 0;
}

}  // namespace exitart
