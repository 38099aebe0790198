#include "tools/exitart/template_choice.h"

#include "tools/exitart/random_pick.h"

namespace exitart {

int ChooseTemplate(const ExitArtConfig& cfg) {
  int count = cfg.TemplateCount > kMaxTemplates ? kMaxTemplates : cfg.TemplateCount;
  if (count <= 1) return 1;
  int last = cfg.LastTemplate;
  int choice = last;
  while (choice == last) {
    if (cfg.RandomMode != 0)
      choice = RandomNumber(count);
    else
      choice = last >= count ? 1 : last + 1;
  }
  return choice;
}

}  // namespace exitart
