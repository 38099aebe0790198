#include "door/session/in_use_flag.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "door/context/door_session.h"
#include "door/records/day_number.h"
#include "door/serial/port_layer.h"
#include "door/session/run_fault.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "platform/console.h"
#include "platform/file_lock.h"
#include "platform/local_keyboard.h"
#include "platform/termination.h"
#include "tests/support/flag_holder.h"
#include "tests/support/temp_home.h"

namespace {

using session::InUseExpiry;

constexpr std::int32_t kDay = 2450155;

TEST(InUseExpiry, AddsTheTimeLeftAndCarriesPastMidnight) {
  struct Case {
    int nowMinute, minutesLeft;
    std::int32_t day;
    int minute;
  };
  const Case cases[] = {
      {23 * 60 + 30, 90, kDay + 1, 60},
      {30, 1410, kDay, 1440},  // exactly 1440 stays on the same day
      {30, 1411, kDay + 1, 1},
      {600, 0, kDay, 600},
      {0, 999 * 3, kDay + 2, 117},
      {600, -25, kDay, 600},  // no time left expires now
  };
  for (const Case& c : cases) {
    InUseExpiry e = session::ExpiryAfter(kDay, c.nowMinute, c.minutesLeft);
    EXPECT_EQ(e.Day, c.day) << c.nowMinute << "+" << c.minutesLeft;
    EXPECT_EQ(e.Minute, c.minute) << c.nowMinute << "+" << c.minutesLeft;
  }
}

TEST(InUseExpiry, HoldsTheDoorUntilItsMinuteHasPassed) {
  struct Case {
    InUseExpiry stored;
    int nowMinute;
    bool held;
  };
  const Case cases[] = {
      {{kDay + 1, 0}, 1439, true},  {{kDay, 720}, 720, true},  {{kDay, 720}, 721, false},
      {{kDay - 1, 1440}, 0, false}, {{kDay, 1440}, 1439, true}, {{0, 0}, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(session::FlagHoldsDoor(c.stored, kDay, c.nowMinute), c.held)
        << c.stored.Day - kDay << "/" << c.stored.Minute << " at " << c.nowMinute;
}

TEST(InUseExpiry, ShortFilesReadTheirMissingPartsAsZero) {
  std::string full = session::EncodeInUseFlag({kDay, 1234});
  ASSERT_EQ(full.size(), 6u);
  EXPECT_EQ(full, std::string("\xEB\x62\x25\x00\xD2\x04", 6));
  InUseExpiry five = session::DecodeInUseFlag(full.substr(0, 5));
  EXPECT_EQ(five.Day, kDay);
  EXPECT_EQ(five.Minute, 0);
  InUseExpiry two = session::DecodeInUseFlag(full.substr(0, 2));
  EXPECT_EQ(two.Day, 0);
  EXPECT_EQ(two.Minute, 0);
}

class CheckInUseTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;  // 12 March 1996, 12:00
  std::int32_t today = store::DayNumber(1996, 3, 12);
  void SetUp() override {
    session::TheSession().LocalSession = true;
    serial::UseLocal();
    session::TheSession().GraphicsLevel = 3;
    session::TheSession().MinutesLeft = 45;
    term::StartInputClock();
    term::TheOutput().LocalAnsi = true;
  }
  InUseExpiry Flag() { return session::DecodeInUseFlag(home.Read("INUSE.FLG")); }
  int Refused() {
    platform::LocalKeyboardPush("x");
    try {
      session::CheckInUse();
    } catch (const platform::Termination& t) {
      return t.exitCode;
    }
    return -1;
  }
};

TEST_F(CheckInUseTest, NoFlagIsTakenWithThisSessionsExpiry) {
  session::CheckInUse();
  EXPECT_EQ(Flag().Day, today);
  EXPECT_EQ(Flag().Minute, 12 * 60 + 45);
}

TEST_F(CheckInUseTest, StaleFlagsAreTakenOver) {
  for (InUseExpiry stale : {InUseExpiry{today - 1, 1400}, InUseExpiry{today, 700}}) {
    home.Write("INUSE.FLG", session::EncodeInUseFlag(stale));
    session::CheckInUse();
    EXPECT_EQ(Flag().Day, today);
    EXPECT_EQ(Flag().Minute, 765);
  }
  home.Write("INUSE.FLG", "\x01");  // truncated: day 0, long past
  session::CheckInUse();
  EXPECT_EQ(Flag().Minute, 765);
}

TEST_F(CheckInUseTest, AHeldFlagTurnsTheCallerAwayAndStaysAsItWas) {
  std::string held = session::EncodeInUseFlag({today, 800});
  testsupport::FlagHolder otherNode(home / "INUSE.FLG", held);
  EXPECT_EQ(Refused(), 0);
  EXPECT_EQ(home.Read("INUSE.FLG"), held);
  EXPECT_FALSE(home.Exists("VELDRIX.LOG"));
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 78),
            "Someone Is Currently Using This Door On Another Node.  Please Try Again Later.");
}

TEST_F(CheckInUseTest, TheSysopsInUseScreenReplacesTheNotice) {
  testsupport::FlagHolder otherNode(home / "INUSE.FLG", session::EncodeInUseFlag({today + 1, 0}));
  home.Write("INUSE.ANS", "Node busy, come back soon\r\n");
  EXPECT_EQ(Refused(), 0);
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 25), "Node busy, come back soon");
}

}  // namespace

namespace {

TEST_F(CheckInUseTest, TheSessionRemovesItsOwnFlagButNotOneAnotherNodeTookOver) {
  session::CheckInUse();
  session::ReleaseInUseFlag();
  EXPECT_FALSE(home.Exists("INUSE.FLG"));

  // The caller stayed past the flag's expiry (the sysop gave more time) and
  // a caller on another node took the door over meanwhile.
  session::CheckInUse();
  std::string other = session::EncodeInUseFlag({today, 23 * 60});
  home.Write("INUSE.FLG", other);
  session::ReleaseInUseFlag();
  EXPECT_EQ(home.Read("INUSE.FLG"), other);
}

}  // namespace

namespace {

// A home on a full file system: the check creates INUSE.FLG, its six bytes
// are refused ("Runtime Error (101) ... CheckInUse"), and the fault report
// removes the empty flag that would have kept every node out. A flag that
// was there before the check stays. (A file size limit of 0 stands in for
// the full disk, in a child process.)
TEST_F(CheckInUseTest, AFaultInTheCheckRemovesTheFlagItCreated) {
  for (bool flagBefore : {false, true}) {
    SCOPED_TRACE(flagBefore ? "a stale flag was there" : "no flag before");
    std::filesystem::remove(home / "INUSE.FLG");
    std::string stale = session::EncodeInUseFlag({today - 1, 0});
    if (flagBefore) home.Write("INUSE.FLG", stale);
    pid_t child = ::fork();
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
      int code = platform::RunGuarded([] {
        session::CheckInUse();
        return 0;
      });
      int fault = platform::CurrentFault().code;
      session::ReportRunFault();
      ::_exit(code == 0 && fault == 0 ? 1 : fault == 101 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check did not fail with 101";
    EXPECT_EQ(home.Exists("INUSE.FLG"), flagBefore);
    if (flagBefore) {
      EXPECT_EQ(home.Read("INUSE.FLG"), stale);
    }
  }
}

// A flag with its expiry ahead but no live session holding it: the writer
// was killed. Whether it has ended decides, not the bytes alone.
TEST_F(CheckInUseTest, AFlagWhoseWriterHasEndedIsTakenOverAndLogged) {
  std::string held = session::EncodeInUseFlag({today + 1, 0});
  testsupport::FlagHolder otherNode(home / "INUSE.FLG", held);
  otherNode.Die();
  session::CheckInUse();
  EXPECT_EQ(Flag().Day, today);
  EXPECT_EQ(Flag().Minute, 765);
  EXPECT_NE(home.Read("VELDRIX.LOG").find("INUSE.FLG was left by a session that has ended; taken over."),
            std::string::npos);
  // This session now holds the lock that tells the next node it lives.
  platform::DosFile next;
  ASSERT_EQ(platform::FileOpen(next, home / "INUSE.FLG", platform::OpenMode::ReadWrite), 0);
  bool got = true;
  EXPECT_EQ(platform::FileLock(next, session::kInUseSessionByte, 1, platform::LockKind::Exclusive, false, got), 0);
  EXPECT_FALSE(got);
  EXPECT_EQ(platform::FileClose(next), 0);
  session::ReleaseInUseFlag();
  EXPECT_FALSE(home.Exists("INUSE.FLG"));
}

}  // namespace
