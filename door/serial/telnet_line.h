// The telnet protocol on the caller's line (/T), for a door that listens on
// a plain TCP socket: the door offers to echo, to suppress go-ahead and to
// speak binary both ways, asks the caller's terminal its type (RFC 1091;
// the name decides how DEL reads), refuses every other option, takes commands and
// subnegotiations out of the caller's input (also when they are split over
// reads), reads CR NUL and CR LF as one CR, and doubles 0xFF in its output.
// A transfer program on the line gets the same protocol less the CR rule.
// A plain `telnet` client then works in character mode without local echo.
#pragma once

#include <array>
#include <memory>

#include "door/serial/line_filters.h"

namespace serial {

namespace telnet {
constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251,
                        kSb = 250, kSe = 240;
constexpr unsigned char kBinary = 0, kEcho = 1, kSuppressGoAhead = 3, kTerminalType = 24;
constexpr unsigned char kIs = 0, kSend = 1;  // TERMINAL-TYPE subnegotiation
}  // namespace telnet

class TelnetLine : public LineFilter {
 public:
  TelnetLine();
  std::string Greeting() override;
  void ToCaller(std::string_view bytes, std::string& out) override;
  void FromCaller(std::string_view bytes, std::string& in, std::string& reply) override;

  // A transfer program gets the binary stream both ways agreed on: its
  // 0xFF doubled, the caller's commands taken out and answered, and every
  // other byte as it came (CR NUL and CR LF are data there).
  bool ShapesChildBytes() const override { return true; }
  void ChildToCaller(std::string_view bytes, std::string& out) override { ToCaller(bytes, out); }
  void ChildFromCaller(std::string_view bytes, std::string& in, std::string& reply) override;

 private:
  // One side of one option; WantYes: we asked and wait for the answer.
  enum class Option : unsigned char { No, Yes, WantYes };
  enum class Read : unsigned char { Data, AfterCr, Command, Verb, Sub, SubCommand };

  void Negotiate(unsigned char verb, unsigned char option, std::string& reply);
  void Take(std::string_view bytes, std::string& in, std::string& reply, bool foldCr);
  void SubnegotiationEnded();

  std::array<Option, 256> us_{}, him_{};
  Read read_ = Read::Data;
  unsigned char verb_ = 0;
  bool typeAsked_ = false;
  std::string sub_;  // the subnegotiation being read, bounded
};

std::unique_ptr<LineFilter> NewTelnetLine();

}  // namespace serial
