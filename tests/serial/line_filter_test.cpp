// The line's filters on their own (bytes in, bytes out), then on the fake
// line through the port facade as a session uses them.
#include <gtest/gtest.h>

#include "door/serial/del_key_line.h"
#include "door/serial/line_filters.h"
#include "door/serial/port_layer.h"
#include "door/serial/telnet_line.h"
#include "door/serial/utf8_line.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "tests/support/door_state.h"

namespace {

using testsupport::TermTest;

const std::string kIac = "\xFF", kWill = "\xFB", kWont = "\xFC", kDo = "\xFD", kDont = "\xFE",
                  kSb = "\xFA", kSe = "\xF0";
const std::string kEcho = "\x01", kSga = "\x03", kBinary = std::string(1, '\0'),
                  kTtype = "\x18", kNaws = "\x1F";

struct Filtered {
  std::string in, reply;
};

// The chunks arrive as separate reads.
Filtered Feed(serial::LineFilter& filter, const std::vector<std::string>& chunks) {
  Filtered got;
  for (const std::string& chunk : chunks) filter.FromCaller(chunk, got.in, got.reply);
  return got;
}

TEST(TelnetLine, TakesCommandsOutOfTheCallersInputAndAnswersOptions) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::string in, reply;
  };
  const Case cases[] = {
      {"plain text", {"hello"}, "hello", ""},
      {"an escaped 0xFF", {"a" + kIac + kIac + "b"}, "a\xFF" "b", ""},
      {"NOP, go-ahead, are-you-there, interrupt", {"a" + kIac + "\xF1" + kIac + "\xF9" + kIac + "\xF6" + kIac + "\xF4" "b"}, "ab", ""},
      {"a window-size subnegotiation, 0xFF doubled inside",
       {"x" + kIac + kSb + kNaws + std::string("\0\x50", 2) + kIac + kIac + "\x18" + kIac + kSe + "y"}, "xy", ""},
      {"a command split between two reads", {"a" + kIac, kWill + kNaws + "b"}, "ab", kIac + kDont + kNaws},
      {"a subnegotiation split over three reads", {"a" + kIac + kSb, kTtype + "\x00VT100" + kIac, kSe + "b"}, "ab", ""},
      {"CR NUL and CR LF are one CR", {std::string("1\r\0" "2\r\n3", 7)}, "1\r2\r3", ""},
      {"CR LF split between two reads", {"1\r", "\n2"}, "1\r2", ""},
      {"two Enters", {"\r\r\n"}, "\r\r", ""},
      {"the client takes the offers: no answers", {kIac + kDo + kEcho + kIac + kDo + kSga + kIac + kDo + kBinary + kIac + kWill + kBinary}, "", ""},
      {"a refused offer needs no answer", {kIac + kDont + kEcho + kIac + kWont + kBinary}, "", ""},
      {"asked again after the offer was taken: no answer", {kIac + kDo + kEcho, kIac + kDo + kEcho}, "", ""},
      {"an option taken, then switched off", {kIac + kDo + kEcho, kIac + kDont + kEcho}, "", kIac + kWont + kEcho},
      {"the client's binary, then switched off", {kIac + kWill + kBinary, kIac + kWont + kBinary}, "", kIac + kDont + kBinary},
      {"every other option is refused", {kIac + kDo + kTtype + kIac + kWill + kNaws + kIac + kWill + kSga}, "",
       kIac + kWont + kTtype + kIac + kDont + kNaws + kIac + kDont + kSga},
      {"switching off what is off needs no answer", {kIac + kWont + kNaws + kIac + kDont + kTtype}, "", ""},
  };
  for (const Case& c : cases) {
    serial::TelnetLine telnet;
    Filtered got = Feed(telnet, c.chunks);
    EXPECT_EQ(got.in, c.in) << c.what;
    EXPECT_EQ(got.reply, c.reply) << c.what;
  }
  serial::ResetLineFilters();  // a terminal type was named
}

// The door asks the caller's terminal its type (RFC 1091): the client's
// WILL is answered with SEND, and the name it gives decides how DEL reads.
TEST(TelnetLine, AsksTheTerminalTypeOnceAndTakesTheName) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::string reply, name;
    bool delIsBackspace;
  };
  const std::string send = kIac + kSb + kTtype + "\x01" + kIac + kSe;
  const std::string is = kIac + kSb + kTtype + std::string(1, '\0');
  const Case cases[] = {
      {"xterm", {kIac + kWill + kTtype, is + "XTERM-256COLOR" + kIac + kSe}, send,
       "XTERM-256COLOR", true},
      {"PuTTY, split over reads", {kIac + kWill + kTtype, is + "put", "ty" + kIac, kSe}, send,
       "putty", true},
      {"tmux", {kIac + kWill + kTtype, is + "tmux-256color" + kIac + kSe}, send, "tmux-256color",
       true},
      {"SyncTERM keeps DEL as Delete", {kIac + kWill + kTtype, is + "syncterm" + kIac + kSe}, send,
       "syncterm", false},
      {"asked once, however often the client offers",
       {kIac + kWill + kTtype, kIac + kWill + kTtype, is + "vt100" + kIac + kSe}, send, "vt100",
       true},
      {"a client that will not tell", {kIac + kWont + kTtype}, "", "", false},
      {"a name of the client's own accord", {is + "linux" + kIac + kSe}, "", "linux", true},
  };
  for (const Case& c : cases) {
    serial::ResetLineFilters();
    serial::TelnetLine telnet;
    Filtered got = Feed(telnet, c.chunks);
    EXPECT_EQ(got.in, "") << c.what;
    EXPECT_EQ(got.reply, c.reply) << c.what;
    EXPECT_EQ(serial::TheLineFilters().TerminalType, c.name) << c.what;
    EXPECT_EQ(serial::TheLineFilters().DelIsBackspace, c.delIsBackspace) << c.what;
  }
  // A switch that decided is not overruled by the name.
  serial::ResetLineFilters();
  serial::SetDelReading(false, true);
  serial::TelnetLine telnet;
  Feed(telnet, {kIac + kWill + kTtype, is + "xterm" + kIac + kSe});
  EXPECT_FALSE(serial::TheLineFilters().DelIsBackspace);
  serial::ResetLineFilters();
}

TEST(DelKeyLine, TurnsDelIntoBackspaceOnlyWhileTheReadingSaysSo) {
  for (const bool backspace : {false, true}) {
    serial::SetDelReading(backspace, false);
    serial::DelKeyLine del;
    Filtered got = Feed(del, {"ab\x7f", "\x1b[3~\x7f"});
    EXPECT_EQ(got.in, backspace ? "ab\b\x1b[3~\b" : "ab\x7f\x1b[3~\x7f");
  }
  serial::ResetLineFilters();
}

TEST(TelnetLine, OffersEchoGoAheadAndBinaryAndDoublesIacInItsOutput) {
  serial::TelnetLine telnet;
  EXPECT_EQ(telnet.Greeting(), kIac + kWill + kEcho + kIac + kWill + kSga + kIac + kWill + kBinary +
                                   kIac + kDo + kBinary + kIac + kDo + kTtype);
  std::string out;
  telnet.ToCaller("a\xFF" "b\xFF\xFF", out);
  EXPECT_EQ(out, "a\xFF\xFF" "b\xFF\xFF\xFF\xFF");
}

TEST(Utf8Line, SendsEachCp437ByteAsItsCharacter) {
  struct Case {
    std::string door, line;
  };
  const Case cases[] = {
      {"\xC4\xB3\xDA\xBF", "\u2500\u2502\u250C\u2510"},        // box lines
      {"\xDB\xDC\xDF\xB0\xB1\xB2", "\u2588\u2584\u2580\u2591\u2592\u2593"},  // blocks
      {"\xF9\xE1\x82", "\u2219\u00DF\u00E9"},
      {"\x10\x11\x1E\x1F", "\u25BA\u25C4\u25B2\u25BC"},          // graphics below 32
      {"\x1b[1;37mA\r\n\b\a\t", "\x1b[1;37mA\r\n\b\a\t"},       // controls keep their meaning
  };
  for (const Case& c : cases) {
    serial::Utf8Line utf8;
    std::string out;
    utf8.ToCaller(c.door, out);
    EXPECT_EQ(out, c.line) << c.line;
  }
}

TEST(Utf8Line, ReadsTypedCharactersAsTheirCp437Bytes) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::string in;
  };
  const Case cases[] = {
      {"ASCII and escape sequences", {"ab\x1b[A\r"}, "ab\x1b[A\r"},
      {"accented letters", {"caf\u00E9 \u00FC"}, "caf\x82 \x81"},
      {"a box line", {"\u2500"}, "\xC4"},
      // How DEL reads is the DEL reading's to say (del_key_line.h).
      {"DEL passes as DEL", {"ab\x7f", "\x1b[3~"}, "ab\x7f\x1b[3~"},
      {"a character split between reads", {"x\xE2\x94", "\x80y"}, "x\xC4y"},
      {"no CP437 form: dropped", {"a\u20AC\U0001F600b"}, "ab"},
      {"symbols CP437 shows below 32 are no keys", {"\u2191\u263A"}, ""},
      {"malformed: stray, overlong, cut short", {"a\x80\xC0\x80\xC3" "b\xFF" "c"}, "abc"},
  };
  for (const Case& c : cases) {
    serial::Utf8Line utf8;
    Filtered got = Feed(utf8, c.chunks);
    EXPECT_EQ(got.in, c.in) << c.what;
    EXPECT_EQ(got.reply, "") << c.what;
  }
}

// Both filters on the fake line, as /T /U set them up.
class FilteredLineTest : public TermTest {
 protected:
  void SetUp() override {
    TermTest::SetUp();
    serial::AddLineFilter(serial::NewUtf8Line());
    serial::AddLineFilter(serial::NewTelnetLine());
  }
};

TEST_F(FilteredLineTest, TheOfferGoesOutOnceWhenTheLineIsTaken) {
  line.sent.clear();
  line.queued.clear();
  ASSERT_TRUE(term::PortAcquire());
  const std::string offer = kIac + kWill + kEcho + kIac + kWill + kSga + kIac + kWill + kBinary +
                            kIac + kDo + kBinary + kIac + kDo + kTtype;
  EXPECT_EQ(line.Output(), offer);
  term::PortRelease();  // an external program runs here
  ASSERT_TRUE(term::PortAcquire());
  EXPECT_EQ(line.Output(), offer);
}

TEST_F(FilteredLineTest, TheDoorSendsUtf8AndReadsKeysWithoutTelnetCommands) {
  ASSERT_TRUE(term::PortAcquire());
  line.ClearOutput();
  term::SendText("\xC4\xFF");
  EXPECT_EQ(line.Output(), "\u2500\u00A0");
  line.ClearOutput();
  line.Type(kIac + kDo + kTtype + "\xC3");
  line.Type("\xA9" + kIac + kWill, 5);
  line.Type(kNaws + "q", 10);
  EXPECT_EQ(term::GetKey(), 0x82);  // é
  EXPECT_EQ(term::GetKey(), 'q');
  EXPECT_EQ(line.Output(), kIac + kWont + kTtype + kIac + kDont + kNaws);
  line.Type(kIac + kNaws);  // an option command alone is no key
  EXPECT_FALSE(serial::PortByteWaiting());
}

}  // namespace
