#include "tools/cfg/cfg_text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <cstdlib>

#include "door/records/config_record.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tools/cfg/cfg_defaults.h"
#include "tools/cfg/cfg_fields.h"

namespace {

using namespace cfgtool;
using testsupport::ScratchDir;

std::string Build(const std::string& text) {
  std::string bytes, error;
  EXPECT_TRUE(BuildConfig(text, bytes, error)) << error;
  return bytes;
}

TEST(CfgText, DefaultsSurviveDumpAndBuildByteForByte) {
  std::string original = DefaultConfigBytes();
  ASSERT_EQ(original.size(), 350u + 142u);
  std::string text, error;
  ASSERT_TRUE(DumpConfig(original, text, error)) << error;
  EXPECT_NE(text.find("ListTemplate = \"@F%N @B%P @E%L @A%M-%B\""), std::string::npos);
  EXPECT_NE(text.find("[protocol]\n"), std::string::npos);
  // lrzsz: sz sends; rz writes no transfer log, so the wrapper writes it.
  EXPECT_NE(text.find("DownloadTemplate = \"sz *F\""), std::string::npos);
  EXPECT_NE(text.find("UploadTemplate = \"veldrix-dszlog *D rz\""), std::string::npos);
  EXPECT_NE(text.find("UploadCode = \"Z\""), std::string::npos);
  EXPECT_EQ(Build(text), original);
}

TEST(CfgText, EveryByteValueSurvivesTheRoundTrip) {
  // A main record and two protocol records filled with varied bytes, with
  // length bytes kept within their fields.
  std::string bytes(350 + 2 * 142, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 37 + 11) % 256);
  bytes[0] = 1;
  bytes[307] = 2;  // ProtocolCount: the records that follow
  auto clampText = [&](const std::vector<FieldSpec>& fields, std::size_t base) {
    for (const FieldSpec& f : fields) {
      if (f.kind != FieldKind::Text) continue;
      unsigned char len = static_cast<unsigned char>(bytes[base + f.offset]) % (f.capacity + 1);
      bytes[base + f.offset] = static_cast<char>(len);
      for (int i = len; i < f.capacity; ++i) bytes[base + f.offset + 1 + i] = 0;  // unused tail
    }
  };
  clampText(MainFields(), 0);
  clampText(ProtocolFields(), 350);
  clampText(ProtocolFields(), 350 + 142);
  std::string text, error;
  ASSERT_TRUE(DumpConfig(bytes, text, error));
  EXPECT_EQ(Build(text), bytes);
}

// A file whose count claims records it does not hold is dumped with a note,
// and the text builds only once the count matches the sections.
TEST(CfgText, ACountThatDisagreesWithTheRecordsIsPointedOut) {
  std::string bytes = Build("[protocol]\nTitle = \"Zmodem\"\n");
  bytes[307] = static_cast<char>(255);
  std::string text, error, built;
  ASSERT_TRUE(DumpConfig(bytes, text, error));
  EXPECT_NE(text.find("# ProtocolCount 255 does not match the 1 protocol record"), std::string::npos) << text;
  EXPECT_FALSE(BuildConfig(text, built, error));
  EXPECT_NE(error.find("ProtocolCount: 255 does not match the 1 [protocol] sections"), std::string::npos) << error;
}

TEST(CfgText, EveryKeyIsTheFieldTheDoorReads) {
  std::string bytes = Build(
      "SysopName = \"Jane\"\nAddLevel = 20\nSysopLevel = 255\nFilterWords = yes\n"
      "FilterChar = \"@\"\nPurgeDays = 30\nPhoneMask = \"(###)###-####\"\nShowLogo = false\n"
      "Archiver = 3\nListFileName = \"MYLIST\"\nMaxAdSize = 4000\nListFormats = 0x1F\n"
      "ColourMatch = 12\nColourFieldBack = 4\nLockedBaud = 38400\nComPort = 2\n"
      "PortAddress2 = \"2E8\"\nPortIrq4 = 5\nInactivityTimeout = 120\n"
      "ExtraFieldPrompt = \"Caf\u00e9 \\\"x\\\"\"\nSearchFields = 21\nStatusLine = off\n"
      "[protocol]\nTitle = \"Kermit\"\nHotKey = \"K\"\nUploadCode = \"r\"\nInUse = 0\n");
  session::DoorConfig c;
  session::DecodeConfig(reinterpret_cast<const std::uint8_t*>(bytes.data()), c);
  EXPECT_EQ(c.SysopName.str(), "Jane");
  EXPECT_EQ(c.AddLevel, 20);
  EXPECT_EQ(c.SysopLevel, 255);
  EXPECT_EQ(c.FilterWords, 1);
  EXPECT_EQ(c.FilterChar, '@');
  EXPECT_EQ(c.PurgeDays, 30);
  EXPECT_EQ(c.PhoneMask.str(), "(###)###-####");
  EXPECT_EQ(c.ShowLogo, 0);
  EXPECT_EQ(c.Archiver, 3);
  EXPECT_EQ(c.ListFileName.str(), "MYLIST");
  EXPECT_EQ(c.MaxAdSize, 4000);
  EXPECT_EQ(c.ListFormats, 0x1F);
  EXPECT_EQ(c.ColourMatch, 12);
  EXPECT_EQ(c.ColourFieldBack, 4);
  EXPECT_EQ(c.LockedBaud, 38400);
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.PortAddress[1].str(), "2E8");
  EXPECT_EQ(c.PortIrq[3], 5);
  EXPECT_EQ(c.InactivityTimeout, 120);
  EXPECT_EQ(c.ExtraFieldPrompt.str(), "Caf\x82 \"x\"");  // UTF-8 typed, CP437 stored
  EXPECT_EQ(c.SearchFields, 21);
  EXPECT_EQ(c.StatusLine, 0);
  EXPECT_EQ(c.ProtocolCount, 1);  // counted from the sections
  // Keys left out keep the defaults.
  EXPECT_EQ(c.BbsName.str(), DefaultConfig().BbsName.str());
  ASSERT_EQ(bytes.size(), 350u + 142u);
  session::ProtocolRecord p =
      session::DecodeProtocol(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 350);
  EXPECT_EQ(p.Title.str(), "Kermit");
  EXPECT_EQ(p.HotKey, 'K');
  EXPECT_EQ(p.UploadCode, 'r');
  EXPECT_EQ(p.InUse, 0);
}

TEST(CfgText, BadTextNamesTheLine) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"Version = 1\nNoSuchKey = 3\n", "line 2: unknown key 'NoSuchKey'"},
      {"# comment\n\nPurgeDays = 300\n", "line 3: PurgeDays: 300 is out of range 0..255"},
      {"AddLevel = ten\n", "line 1: AddLevel: 'ten' is not a number"},
      {"BbsName = Unquoted\n", "line 1: BbsName: a text value must be in double quotes"},
      {"BbsName = \"open\n", "line 1: BbsName: the closing double quote is missing"},
      {"ListFileName = \"TOOLONGNAME\"\n",
       "line 1: ListFileName: text of 11 characters is longer than the 8 the field holds"},
      {"HotKey = \"Z\"\n", "line 1: unknown key 'HotKey'"},
      {"[protocol]\nSysopName = \"x\"\n",
       "line 2: 'SysopName' belongs before the first [protocol] section"},
      {"[archiver]\n", "line 1: unknown section [archiver] (only [protocol] exists)"},
      {"just words\n", "line 1: expected key = value"},
      {"PurgeDays = 1\npurgedays = 2\n", "line 2: 'purgedays' is given twice"},
      {"[protocol]\nHotKey = \"ZX\"\n", "line 2: HotKey: expected one character in quotes"},
      {"ShowLogo = maybe\n", "line 1: ShowLogo: expected true, false or a number 0..255"},
      {"Reserved308 = 0G\n", "line 1: Reserved308: '0G' is not hexadecimal"},
      {"PurgeDays = 1\nProtocolCount = 255\n",
       "line 2: ProtocolCount: 255 does not match the 0 [protocol] sections"},
      {"ProtocolCount = 1\n[protocol]\n[protocol]\n",
       "line 1: ProtocolCount: 1 does not match the 2 [protocol] sections"},
      // A character with no CP437 form is no "?": the sysop is told where.
      {"PurgeDays = 1\nBbsName = \"Caf\xC3\xA9 \xE2\x82\xAC\"\n",
       "line 2: BbsName: U+20AC has no CP437 form (a CP437 byte is written \\xHH)"},
      {"[protocol]\nTitle = \"\xF0\x9F\x98\x80\"\n",
       "line 2: Title: U+1F600 has no CP437 form (a CP437 byte is written \\xHH)"},
      {"SysopName = \"Ren\xE9\"\n",
       "line 1: SysopName: byte E9 is not UTF-8 (a CP437 byte is written \\xHH)"},
      // The door reads only version 1 and says so in these words.
      {"PurgeDays = 1\nVersion = 2\n",
       "line 2: Version: 2 would be refused by the door: \"ERROR!  An invalid version of "
       "VELDRIX.CFG is begin used!\" (only 1 is read)"},
  };
  for (const Case& c : cases) {
    std::string bytes = "untouched", error;
    EXPECT_FALSE(BuildConfig(c.text, bytes, error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(bytes, "untouched");
  }
}

// Sysops write numbers as they think of them: a leading zero is still
// decimal, 0x marks hexadecimal.
TEST(CfgText, NumbersAreDecimalWithLeadingZerosAndHexWith0x) {
  struct Case {
    std::string text;
    int purgeDays;
    int inactivity;
  } cases[] = {
      {"PurgeDays = 030\nInactivityTimeout = 0300\n", 30, 300},
      {"PurgeDays = 09\nInactivityTimeout = 08\n", 9, 8},
      {"PurgeDays = 0x1E\nInactivityTimeout = 0X12C\n", 30, 300},
      {"PurgeDays = 0\nInactivityTimeout = 0  # off\n", 0, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = Build(c.text);
    ASSERT_GE(bytes.size(), 350u) << c.text;
    session::DoorConfig config;
    session::DecodeConfig(reinterpret_cast<const std::uint8_t*>(bytes.data()), config);
    EXPECT_EQ(config.PurgeDays, c.purgeDays) << c.text;
    EXPECT_EQ(config.InactivityTimeout, c.inactivity) << c.text;
  }
}

// A text saved by an editor that starts files with a UTF-8 byte-order mark.
TEST(CfgText, AByteOrderMarkBeforeTheFirstKeyIsSkipped) {
  std::string bytes = Build("\xEF\xBB\xBFPurgeDays = 12\r\n");
  ASSERT_GE(bytes.size(), 350u);
  session::DoorConfig config;
  session::DecodeConfig(reinterpret_cast<const std::uint8_t*>(bytes.data()), config);
  EXPECT_EQ(config.PurgeDays, 12);
}

TEST(CfgText, DumpRefusesAFileShorterThanTheMainRecord) {
  std::string text, error;
  EXPECT_FALSE(DumpConfig(std::string(100, '\1'), text, error));
  EXPECT_EQ(error, "the file has 100 bytes; a VELDRIX.CFG has at least 350");
}

// The command itself, as a sysop runs it.
int RunCfg(const std::string& args) {
  std::string command = testsupport::ProgramPath("veldrix-cfg") + " " + args;
  int status = std::system(command.c_str());
  return WEXITSTATUS(status);
}

TEST(CfgCommand, InitDumpBuildAndErrors) {
  ScratchDir dir;
  ASSERT_EQ(RunCfg("init " + (dir / "VELDRIX.CFG")), 0);
  EXPECT_EQ(dir.Read("VELDRIX.CFG"), DefaultConfigBytes());
  ASSERT_EQ(RunCfg("dump " + (dir / "VELDRIX.CFG") + " > " + (dir / "cfg.txt")), 0);
  ASSERT_EQ(RunCfg("build " + (dir / "cfg.txt") + " " + (dir / "COPY.CFG")), 0);
  EXPECT_EQ(dir.Read("COPY.CFG"), dir.Read("VELDRIX.CFG"));

  dir.Write("bad.txt", "PurgeDays = -1\n");
  EXPECT_EQ(RunCfg("build " + (dir / "bad.txt") + " " + (dir / "BAD.CFG") + " 2> " +
                (dir / "err.txt")),
            1);
  EXPECT_FALSE(dir.Exists("BAD.CFG"));
  EXPECT_EQ(dir.Read("err.txt"),
            "veldrix-cfg: " + (dir / "bad.txt") + ": line 1: PurgeDays: -1 is out of range 0..255\n");
  EXPECT_EQ(RunCfg("frobnicate 2>/dev/null"), 2);

  // Through a link to a shared file, build writes the shared file and
  // keeps the link and the file's mode.
  dir.MakeDir("shared");
  dir.Write("shared/VELDRIX.CFG", "old");
  ASSERT_EQ(::chmod((dir / "shared/VELDRIX.CFG").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("shared/VELDRIX.CFG", (dir / "LINKED.CFG").c_str()), 0);
  ASSERT_EQ(RunCfg("build " + (dir / "cfg.txt") + " " + (dir / "LINKED.CFG")), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINKED.CFG"));
  EXPECT_EQ(dir.Read("shared/VELDRIX.CFG"), dir.Read("VELDRIX.CFG"));
  struct stat st;
  ASSERT_EQ(::stat((dir / "shared/VELDRIX.CFG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(RunCfg("dump " + (dir / "missing.cfg") + " 2>/dev/null"), 1);
}

// ListFormats bits above the five formats are built as given (every byte
// is kept) but pointed out: the door ignores them.
TEST(CfgCommand, FormatBitsThatNameNothingAreWarnedAbout) {
  ScratchDir dir;
  const struct {
    const char* value;
    const char* warning;  // "" = none
  } cases[] = {
      {"224", "ListFormats 224: 32, 64, 128 name no download format and are ignored"},
      {"0x21", "ListFormats 33: 32 name no download format and are ignored"},
      {"31", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    dir.Write("cfg.txt", std::string("ListFormats = ") + c.value + "\n");
    ASSERT_EQ(RunCfg("build " + (dir / "cfg.txt") + " " + (dir / "VELDRIX.CFG") + " 2> " + (dir / "err.txt")), 0);
    const std::string err = dir.Read("err.txt");
    const std::string text = [&] {
      std::string t, error;
      EXPECT_TRUE(DumpConfig(dir.Read("VELDRIX.CFG"), t, error));
      return t;
    }();
    if (*c.warning == '\0') {
      EXPECT_EQ(err, "");
      EXPECT_EQ(text.find("name no download format"), std::string::npos);
    } else {
      EXPECT_EQ(err.rfind("veldrix-cfg: warning: " + (dir / "cfg.txt") + ": " + c.warning, 0), 0u) << err;
      EXPECT_NE(text.find(std::string("# ") + c.warning), std::string::npos) << text;
    }
  }
}

// A backslash is part of a Linux directory's name: the files are written
// and read in "ho\me/", never in "ho/me/".
TEST(CfgCommand, ADirectoryWithABackslashKeepsItsFiles) {
  ScratchDir dir;
  dir.MakeDir("ho\\me");
  dir.MakeDir("ho");
  dir.MakeDir("ho/me");
  const std::string odd = "'" + (dir / "ho\\me/") + "'";
  ASSERT_EQ(RunCfg("init " + odd + "VELDRIX.CFG"), 0);
  EXPECT_EQ(dir.Read("ho\\me/VELDRIX.CFG"), DefaultConfigBytes());
  ASSERT_EQ(RunCfg("dump " + odd + "VELDRIX.CFG > " + odd + "cfg.txt"), 0);
  ASSERT_EQ(RunCfg("build " + odd + "cfg.txt " + odd + "COPY.CFG"), 0);
  EXPECT_EQ(dir.Read("ho\\me/COPY.CFG"), DefaultConfigBytes());
  EXPECT_TRUE(std::filesystem::is_empty(dir / "ho/me"));
}

}  // namespace
