#include "door/context/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalValue, ReadsWhatTheDosProgramRead) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"28800", 28800}, {"  42", 42},  {"-5", -5},   {"+7", 7},          {"", 0},
      {"   ", 0},       {"12 ", 0},    {"1a", 0},    {"2147483647", 2147483647},
      {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"99999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(session::DecimalValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
