#include "tools/exitart/template_choice.h"

#include <gtest/gtest.h>

#include "tools/exitart/random_pick.h"

namespace {

using namespace exitart;

ExitArtConfig WithTemplates(int count, int last, bool random) {
  ExitArtConfig cfg;
  cfg.TemplateCount = static_cast<std::uint8_t>(count);
  cfg.LastTemplate = static_cast<std::uint8_t>(last);
  cfg.RandomMode = random ? 1 : 0;
  return cfg;
}

struct RotationCase {
  int count, last, expected;
};

TEST(TemplateChoice, SequentialModeRotates) {
  const RotationCase cases[] = {
      {4, 0, 1}, {4, 1, 2}, {4, 3, 4}, {4, 4, 1}, {4, 7, 1},  // past the count: back to 1
      {1, 1, 1}, {0, 0, 1}, {1, 0, 1},                        // one or none: template 1
      {9, 8, 9}, {12, 9, 1},                                  // more than nine counts as nine
  };
  for (const RotationCase& c : cases)
    EXPECT_EQ(ChooseTemplate(WithTemplates(c.count, c.last, false)), c.expected)
        << "count " << c.count << " last " << c.last;
}

TEST(TemplateChoice, RandomModeNeverRepeatsAndReachesEveryTemplate) {
  SeedRandom(1234);
  ExitArtConfig cfg = WithTemplates(3, 0, true);
  int seen[4] = {};
  for (int run = 0; run < 300; ++run) {
    int choice = ChooseTemplate(cfg);
    ASSERT_GE(choice, 1);
    ASSERT_LE(choice, 3);
    ASSERT_NE(choice, cfg.LastTemplate);
    ++seen[choice];
    cfg.LastTemplate = static_cast<std::uint8_t>(choice);
  }
  EXPECT_GT(seen[1], 50);
  EXPECT_GT(seen[2], 50);
  EXPECT_GT(seen[3], 50);
}

TEST(TemplateChoice, RandomModeWithOneTemplateUsesIt) {
  EXPECT_EQ(ChooseTemplate(WithTemplates(1, 1, true)), 1);
}

}  // namespace
