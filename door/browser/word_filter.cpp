#include "door/browser/word_filter.h"

#include "door/browser/text_helpers.h"
#include "door/context/config.h"
#include "door/store/list_store.h"
#include "platform/random.h"

namespace browser {

namespace {

char MaskChar(char filterChar) {
  static const char kRandomMasks[] = "!@#$^&*";
  if (filterChar != '@') return filterChar;
  return kRandomMasks[platform::Random(7)];
}

}  // namespace

void FilterText(std::string& text) {
  const session::DoorConfig& config = session::TheConfig();
  if (config.FilterWords == 0) return;
  const store::StoreState& st = store::TheStore();
  const char filterChar = static_cast<char>(config.FilterChar);
  for (int w = 0; w < st.FilterListCount; ++w) {
    const std::string& word = st.FilterList[static_cast<std::size_t>(w)];
    if (word.empty()) continue;
    // The scan goes on after each masked occurrence, so a mask character
    // that spells the word again cannot make the filter loop for ever.
    std::size_t from = 0;
    for (;;) {
      std::size_t at = UpperCase(text).find(word, from);
      if (at == std::string::npos) break;
      for (std::size_t i = at; i < at + word.size(); ++i) text[i] = MaskChar(filterChar);
      from = at + word.size();
    }
  }
}

}  // namespace browser
