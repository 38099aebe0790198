#include "door/context/proper_case.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* in;
  const char* out;
};

TEST(CapitaliseName, WordsStartUpperAndTheRestLower) {
  const Case cases[] = {
      {"JOHN SMITH-JONES", "John Smith-Jones"},
      {"mary o'neil", "Mary O'neil"},
      {"mcDONALD", "Mcdonald"},
      {"", ""},
      {"a  b", "A  B"},
  };
  for (const Case& c : cases) EXPECT_EQ(session::CapitaliseName(c.in), c.out) << c.in;
}

TEST(ProperCase, CapitalisesWordsAndMendsBoardNames) {
  const Case cases[] = {
      {"the bbs of bc", "The BBS of BC"},
      {"remote acces", "RemoteAccess"},
      {"superbbs pcboard", "SuperBBS PCBoard"},
      {"rainbow office", "RAinbow office"},
      {"remoteaccess v2.02", "RemoteAccess v2.02"},
      {"(dial) in/out <x> [y] {z} a.b c-d", "(Dial) In/Out <X> [Y] {Z} A.B C-D"},
      {"JOHN SMITH", "John Smith"},
      {"of", "of"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(session::ProperCase(c.in), c.out) << c.in;
}

}  // namespace
