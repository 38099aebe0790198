// The door's clock. Every wait and every reading of the date or time goes
// through the current Clock, so tests can run hours of waiting instantly
// with a VirtualClock.
#pragma once

#include <cstdint>

namespace platform {

struct DateTime {
  int year = 1996, month = 1, day = 1;  // calendar date
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int weekday = 1;  // 0 = Sunday, as DOS GetDate reports it
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Milliseconds on a clock that never jumps; only differences matter.
  virtual std::int64_t MonotonicMs() = 0;
  virtual void SleepMs(int ms) = 0;
  // True when time passes on its own, so a wait for input blocks in poll()
  // on the line and the keyboards; a test clock that only moves when the
  // door sleeps answers false and the wait is a sleep.
  virtual bool RunsOnItsOwn() const = 0;

  double SecondsSinceMidnight();
};

class RealClock : public Clock {
 public:
  DateTime Now() override;
  std::int64_t MonotonicMs() override;
  void SleepMs(int ms) override;
  bool RunsOnItsOwn() const override { return true; }
};

// A clock that stands still until told to move; sleeping advances it at once.
class VirtualClock : public Clock {
 public:
  VirtualClock();
  DateTime Now() override;
  std::int64_t MonotonicMs() override { return monoMs_; }
  void SleepMs(int ms) override { Advance(ms); }
  bool RunsOnItsOwn() const override { return false; }

  void Set(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
  void Advance(std::int64_t ms);
  // Moves the time of day alone, as a daylight-saving change or an NTP
  // step does; the monotonic clock does not notice.
  void StepWall(std::int64_t ms) { epochMs_ += ms; }
  std::int64_t SleptMs() const { return sleptTotal_; }

 private:
  std::int64_t epochMs_ = 0;  // wall time as ms since 1970-01-01 (UTC, no zones)
  std::int64_t monoMs_ = 0;
  std::int64_t sleptTotal_ = 0;
};

// The clock in use; the real clock unless a test installs another.
Clock& CurrentClock();
void InstallClock(Clock* clock);  // nullptr restores the real clock

// Convenience forms of the current clock.
inline DateTime Now() { return CurrentClock().Now(); }
inline void SleepMs(int ms) { CurrentClock().SleepMs(ms); }

}  // namespace platform
