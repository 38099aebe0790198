#include "platform/clock.h"

#include <time.h>

namespace platform {

namespace {

RealClock realClock;
Clock* current = &realClock;

// Days since 1970-01-01 of a civil date and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

double Clock::SecondsSinceMidnight() {
  DateTime t = Now();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

DateTime RealClock::Now() {
  struct timespec ts;
  // The door's wait loop reads the clock thousands of times a second: the
  // coarse clock (a few milliseconds' resolution, finer than the PC's
  // 55 ms tick) costs next to nothing, and the calendar breakdown is done
  // once per second.
  clock_gettime(CLOCK_REALTIME_COARSE, &ts);
  static time_t brokenDownSecond = -1;
  static struct tm tm;
  if (ts.tv_sec != brokenDownSecond) {
    localtime_r(&ts.tv_sec, &tm);
    brokenDownSecond = ts.tv_sec;
  }
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  t.weekday = tm.tm_wday;
  return t;
}

std::int64_t RealClock::MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void RealClock::SleepMs(int ms) {
  if (ms <= 0) return;
  struct timespec ts;
  ts.tv_sec = ms / 1000;
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  while (nanosleep(&ts, &ts) != 0) {
  }
}

VirtualClock::VirtualClock() { Set(1996, 1, 1); }

void VirtualClock::Set(int year, int month, int day, int hour, int minute, int second) {
  epochMs_ = (DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) * 1000;
}

void VirtualClock::Advance(std::int64_t ms) {
  if (ms <= 0) return;
  epochMs_ += ms;
  monoMs_ += ms;
  sleptTotal_ += ms;
}

DateTime VirtualClock::Now() {
  std::int64_t days = epochMs_ / 86400000;
  std::int64_t msOfDay = epochMs_ % 86400000;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(msOfDay / 3600000);
  t.minute = static_cast<int>(msOfDay / 60000 % 60);
  t.second = static_cast<int>(msOfDay / 1000 % 60);
  t.hundredths = static_cast<int>(msOfDay / 10 % 100);
  t.weekday = static_cast<int>((days + 4) % 7);  // 1970-01-01 was a Thursday
  return t;
}

Clock& CurrentClock() { return *current; }

void InstallClock(Clock* clock) { current = clock ? clock : &realClock; }

}  // namespace platform
