// A transfer program's bytes through the line's filters: a telnet line
// relays them as a binary stream, a line without telnet gives the program
// the line itself.
#include <gtest/gtest.h>

#include "door/serial/child_relay.h"
#include "door/serial/line_filters.h"
#include "door/serial/port_layer.h"
#include "door/serial/telnet_line.h"
#include "door/serial/utf8_line.h"
#include "tests/support/door_state.h"

namespace {

using testsupport::TermTest;

const std::string kIac = "\xFF", kWill = "\xFB", kWont = "\xFC", kDo = "\xFD", kDont = "\xFE",
                  kSb = "\xFA", kSe = "\xF0", kNop = "\xF1";
const std::string kEcho = "\x01", kBinary = std::string(1, '\0'), kTtype = "\x18", kNaws = "\x1F";

std::string Bytes(const char* text, std::size_t size) { return std::string(text, size); }

// The filters as /T /U set them up, fresh.
void TelnetAndUtf8() {
  serial::ResetLineFilters();
  serial::AddLineFilter(serial::NewUtf8Line());
  serial::AddLineFilter(serial::NewTelnetLine());
}

class ChildRelayTest : public TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    TelnetAndUtf8();
  }
};

TEST_F(ChildRelayTest, TheProgramSendsAndReadsTheBinaryStreamTelnetCarries) {
  struct Step {
    bool fromChild;  // else from the line
    std::string bytes;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // each one read of its own
    std::string toLine, toChild;
  };
  const Case cases[] = {
      {"0xFF from the program is doubled, bytes above 127 stay CP437 bytes",
       {{true, "a\xFF\xC4\xFF\xFF" "b"}}, "a\xFF\xFF\xC4\xFF\xFF\xFF\xFF" "b", ""},
      {"the caller's doubled 0xFF reaches the program as one",
       {{false, "a\xFF\xFF" "b\xFF"}, {false, "\xFF"}}, "", "a\xFF" "b\xFF"},
      {"UTF-8 from the caller is no text for the program", {{false, "\xE2\x94\x80\xC3\xA9"}}, "",
       "\xE2\x94\x80\xC3\xA9"},
      {"CR NUL and CR LF pass unchanged both ways",
       {{false, Bytes("1\r\0" "2\r\n3\r", 8)}, {false, Bytes("\0", 1)}, {true, Bytes("\r\0\r\n", 4)}},
       Bytes("\r\0\r\n", 4), Bytes("1\r\0" "2\r\n3\r\0", 9)},
      {"a command split across reads", {{false, "a" + kIac}, {false, kNop + "b"}}, "", "ab"},
      {"an option request split after its verb is answered",
       {{false, "x" + kIac + kDo}, {false, kTtype + "y"}}, kIac + kWont + kTtype, "xy"},
      {"a window-size subnegotiation over three reads",
       {{false, "a" + kIac + kSb + kNaws + Bytes("\0\x50", 2)}, {false, Bytes("\0\x18", 2) + kIac},
        {false, kSe + "b"}},
       "", "ab"},
      {"the caller offers what the door refuses", {{false, kIac + kWill + kNaws + "z"}},
       kIac + kDont + kNaws, "z"},
      {"an offer the door made is taken without an answer",
       {{false, kIac + kDo + kEcho + kIac + kWill + kBinary + "q"}}, "", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetAndUtf8();
    platform::ChildRelay* relay = serial::ChildRelayForLine();
    ASSERT_NE(relay, nullptr);
    std::string toLine, toChild;
    for (const Step& step : c.steps) {
      if (step.fromChild) {
        relay->FromChild(step.bytes, toLine);
      } else {
        relay->FromLine(step.bytes, toChild, toLine);
      }
    }
    EXPECT_EQ(toLine, c.toLine);
    EXPECT_EQ(toChild, c.toChild);
  }
}

// A command the caller began while the door read keys ends inside the
// transfer, and one begun in the transfer ends when the door reads again:
// the program and the door share one telnet state.
TEST_F(ChildRelayTest, TheTelnetStateGoesOnAcrossTheTransfer) {
  std::string toLine;
  EXPECT_EQ(serial::FilterFromCaller("k" + kIac + kSb, toLine), "k");
  platform::ChildRelay* relay = serial::ChildRelayForLine();
  ASSERT_NE(relay, nullptr);
  std::string toChild;
  relay->FromLine(kTtype + "ignored" + kIac + kSe + "data" + kIac, toChild, toLine);
  EXPECT_EQ(toChild, "data");
  EXPECT_EQ(serial::FilterFromCaller(kDo + kTtype + "\xC3\xA9", toLine), "\x82");  // é as CP437 again
  EXPECT_EQ(toLine, kIac + kWont + kTtype);
}

TEST(ChildRelayForLine, OnlyATelnetLineNeedsARelay) {
  struct Case {
    const char* what;
    bool utf8, telnet, relayed;
  } cases[] = {
      {"no filters", false, false, false},
      {"UTF-8 alone: the program gets the line itself", true, false, false},
      {"telnet", false, true, true},
      {"both", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serial::ResetLineFilters();
    if (c.utf8) serial::AddLineFilter(serial::NewUtf8Line());
    if (c.telnet) serial::AddLineFilter(serial::NewTelnetLine());
    EXPECT_EQ(serial::ChildRelayForLine() != nullptr, c.relayed);
  }
  serial::ResetLineFilters();
}

}  // namespace
