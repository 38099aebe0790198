#include "door/store/list_view.h"

#include "door/records/day_number.h"
#include "door/store/list_store.h"

namespace store {

std::string SearchUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

bool MatchesSearch(const BbsRecord& entry) {
  const StoreState& s = TheStore();
  if (s.DaysBack > 0) return entry.Created >= Today() - s.DaysBack;
  const std::string fields[] = {entry.Name.str(), entry.Phone.str(), entry.Location.str(),
                                entry.Software.str(), entry.SysOp.str()};
  for (int bit = 0; bit < 5; ++bit)
    if ((s.SearchFields >> bit & 1) && SearchUpper(fields[bit]).find(s.SearchText) != std::string::npos)
      return true;
  return false;
}

void SetSearchText(const std::string& text) { TheStore().SearchText = text; }
void SetSearchFields(std::uint8_t fields) { TheStore().SearchFields = fields; }
void SetDaysBack(int days) { TheStore().DaysBack = days; }

void ToggleView() {
  BbsList& list = TheList();
  if (list.SearchMode) {
    for (int k = 1; k <= list.Count; ++k) list.View[k] = static_cast<std::uint16_t>(k);
    list.VisibleCount = list.Count;
    list.SearchMode = false;
    return;
  }
  list.VisibleCount = 0;
  for (int p = 1; p <= list.Count; ++p)
    if (MatchesSearch(*list.Entries[p])) list.View[++list.VisibleCount] = static_cast<std::uint16_t>(p);
  list.SearchMode = true;
}

}  // namespace store
