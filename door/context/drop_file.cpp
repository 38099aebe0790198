#include "door/context/drop_file.h"

#include "door/context/local_notice.h"
#include "door/context/number_text.h"
#include "door/context/proper_case.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_viewer.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/speaker.h"
#include "platform/termination.h"

namespace session {

namespace {

constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kDropFileLines = 200;
constexpr std::size_t kNameLimit = 30;

// Line n (1-based); past the end of the file a line is empty.
std::string Line(const std::vector<std::string>& lines, std::size_t n) {
  if (n == 0 || n > lines.size()) return "";
  return lines[n - 1].substr(0, kLineLimit);
}

std::string UpperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string WithoutOneLeadingBlank(std::string text) {
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// One leading blank and the trailing blanks go before a DORINFO number is read.
std::int32_t TrimmedNumber(const std::string& line) {
  return DecimalValue(WithoutTrailingBlanks(WithoutOneLeadingBlank(line)));
}

std::uint16_t Word(std::int32_t value) { return static_cast<std::uint16_t>(value); }

std::int16_t Minutes(std::int32_t value) { return static_cast<std::int16_t>(value); }

bool ReadLines(const std::string& name, std::vector<std::string>& lines) {
  std::string path = TheSession().DropPath + name;
  if (!platform::FileExists(path)) return false;
  // A drop file has a few dozen lines; a huge file is read no further than
  // that, and one that is no regular file (a named pipe no host writes, a
  // device) is not read at all.
  return platform::ReadTextLines(path, lines, kDropFileLines) == 0;
}

bool ReadDoorSys() {
  LocalNotice("Opening DOOR.SYS...");
  std::vector<std::string> lines;
  if (!ReadLines("DOOR.SYS", lines)) {
    LocalNotice("DOOR.SYS not found.");
    return false;
  }
  ApplyDoorSys(lines, TheSession());
  return true;
}

bool ReadDorinfo() {
  std::vector<std::string> lines;
  if (!ReadLines("DORINFO" + std::to_string(TheSession().NodeNumber) + ".DEF", lines))
    return false;
  ApplyDorinfo(lines, TheSession());
  return true;
}

bool ReadDoor32Sys() {
  std::vector<std::string> lines;
  if (!ReadLines("DOOR32.SYS", lines)) return false;
  ApplyDoor32Sys(lines, TheSession());
  return true;
}

void LocalLogin() {
  DoorSession& s = TheSession();
  const std::vector<std::string>& args = platform::ProgramArgs();
  if (args.size() > 1) {
    std::int32_t node = DecimalValue(args[1]);
    if (node > 0) s.NodeNumber = static_cast<std::uint8_t>(node);
  }
  s.UserName.clear();
  s.GraphicsLevel = 3;
  s.MinutesLeft = 120;
  s.SecurityLevel = 255;
}

void BoxRow(int row, int left, int right, unsigned char first, unsigned char fill,
            unsigned char last) {
  platform::ConsoleGotoXY(left, row);
  platform::ConsoleWriteChar(first);
  for (int x = left + 1; x < right; ++x) {
    platform::ConsoleGotoXY(x, row);
    platform::ConsoleWriteChar(fill);
  }
  platform::ConsoleGotoXY(right, row);
  platform::ConsoleWriteChar(last);
}

[[noreturn]] void NoDropFileFound() {
  constexpr int kRed = 4, kWhite = 15, kYellow = 14;
  const std::string message = "No drop file found!";
  const int m = static_cast<int>(message.size());
  const int left = (70 - m) / 2, right = (m + 92) / 2;
  const std::string where = TheSession().DropPath.empty() ? "the current directory" : TheSession().DropPath;
  HostNotice(message + "  Looked for DOOR.SYS, DORINFO" + std::to_string(TheSession().NodeNumber) +
             ".DEF and DOOR32.SYS in " + where + ".");
  platform::ConsoleClrScr();
  platform::ConsoleTextColor(kRed);
  BoxRow(2, left, right, 0xDA, 0xC4, 0xBF);
  platform::ConsoleGotoXY(left + 1, 2);
  platform::ConsoleWriteText("\xC4\xB4 ");
  platform::ConsoleTextColor(kWhite);
  platform::ConsoleWriteText("Error ");
  platform::ConsoleTextColor(kRed);
  platform::ConsoleWriteChar(0xC3);
  for (int row = 3; row <= 5; ++row) BoxRow(row, left, right, 0xB3, ' ', 0xB3);
  BoxRow(6, left, right, 0xC0, 0xC4, 0xD9);
  platform::ConsoleGotoXY((82 - m) / 2, 4);
  platform::ConsoleTextColor(kYellow);
  platform::ConsoleWriteText(message);
  platform::ConsoleTextColor(7);
  platform::ConsoleGotoXY(1, 8);
  platform::RefreshViewers();
  platform::Sound(500);
  platform::SleepMs(120);
  platform::Sound(750);
  platform::SleepMs(120);
  platform::Sound(1000);
  platform::SleepMs(200);
  platform::NoSound();
  platform::SleepMs(1500);
  platform::Terminate(0);
}

}  // namespace

std::string DorinfoSpeedText(const std::string& line) {
  std::size_t at = UpperCased(line).find("BAUD");
  if (at == std::string::npos || at < 2) return "";
  return line.substr(0, at - 1);
}

void ApplyDoorSys(const std::vector<std::string>& lines, DoorSession& s) {
  std::string port = Line(lines, 1);
  port = port.size() > 4 ? port.substr(3, port.size() - 4) : "";
  s.ComPort = static_cast<std::uint8_t>(DecimalValue(port));
  s.LocalSession = s.ComPort == 0;
  s.Baud = DecimalValue(Line(lines, 2));
  s.UserName = CapitaliseName(Line(lines, 10)).substr(0, kNameLimit);
  s.SecurityLevel = Word(DecimalValue(Line(lines, 15)));
  s.MinutesLeft = Minutes(DecimalValue(Line(lines, 19)));
  std::string graphics = Line(lines, 20);
  s.GraphicsLevel = graphics == "GR" ? 3 : graphics == "RIP" ? 5 : 1;
}

void ApplyDorinfo(const std::vector<std::string>& lines, DoorSession& s) {
  s.LocalSession = false;
  std::string port = Line(lines, 4);
  s.ComPort = static_cast<std::uint8_t>(DecimalValue(port.size() >= 4 ? port.substr(3, 1) : ""));
  if (s.ComPort == 0) s.LocalSession = true;
  std::string speed = WithoutOneLeadingBlank(DorinfoSpeedText(UpperCased(Line(lines, 5))));
  s.Baud = DecimalValue(speed);
  if (speed == "LOCA" || speed == "LOCAL" || s.Baud == 0) s.LocalSession = true;
  std::string name = CapitaliseName(Line(lines, 7) + " " + Line(lines, 8));
  s.UserName = WithoutTrailingBlanks(name).substr(0, kNameLimit);
  s.GraphicsLevel = static_cast<std::uint8_t>(TrimmedNumber(Line(lines, 10)) + 2);
  s.SecurityLevel = Word(TrimmedNumber(Line(lines, 11)));
  s.MinutesLeft = Minutes(TrimmedNumber(Line(lines, 12)));
}

// DOOR32.SYS: comm type (0 local, 1 serial, 2 telnet), comm handle, baud,
// BBS software, user record, real name, alias, security level, minutes
// left, emulation (0 ASCII, 1 ANSI, 2 Avatar, 3 RIP, 4 the most the caller
// has), node. The file names no port number, so ComPort keeps the
// configuration's.
void ApplyDoor32Sys(const std::vector<std::string>& lines, DoorSession& s) {
  const std::int32_t type = DecimalValue(Line(lines, 1));
  s.LocalSession = type == 0;
  s.LineHandle = type == 1 || type == 2 ? DecimalValue(Line(lines, 2)) : -1;
  if (s.LocalSession) s.ComPort = 0;
  s.Baud = DecimalValue(Line(lines, 3));
  std::string name = WithoutTrailingBlanks(Line(lines, 6));
  if (name.empty()) name = WithoutTrailingBlanks(Line(lines, 7));
  s.UserName = CapitaliseName(name).substr(0, kNameLimit);
  s.SecurityLevel = Word(DecimalValue(Line(lines, 8)));
  s.MinutesLeft = Minutes(DecimalValue(Line(lines, 9)));
  // As DORINFO's graphics line: plain text below ANSI, then ANSI, Avatar
  // and RIP; any richer emulation is ANSI.
  const std::int32_t emulation = DecimalValue(Line(lines, 10));
  s.GraphicsLevel = emulation <= 0 ? 2 : emulation <= 3 ? static_cast<std::uint8_t>(emulation + 2) : 3;
  const std::int32_t node = DecimalValue(Line(lines, 11));
  if (node > 0 && node <= 255) s.NodeNumber = static_cast<std::uint8_t>(node);
}

void ReadDropFile() {
  DoorSession& s = TheSession();
  s.Baud = 0;
  if (s.LocalSession)
    LocalLogin();
  else if (!ReadDoorSys() && !ReadDorinfo() && !ReadDoor32Sys())
    NoDropFileFound();
  if (s.NodeNumber == 0) s.NodeNumber = 1;
  if (s.MinutesLeft > 999) s.MinutesLeft = 999;
}

}  // namespace session
