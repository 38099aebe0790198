#include "door/serial/telnet_line.h"

namespace serial {

using namespace telnet;

namespace {

bool WeDo(unsigned char option) {
  return option == kEcho || option == kSuppressGoAhead || option == kBinary;
}
bool HeMay(unsigned char option) { return option == kBinary || option == kTerminalType; }

// A terminal's name is short; a longer subnegotiation is read to its end
// but not kept.
constexpr std::size_t kSubLimit = 64;

void Say(std::string& reply, unsigned char verb, unsigned char option) {
  reply += static_cast<char>(kIac);
  reply += static_cast<char>(verb);
  reply += static_cast<char>(option);
}

}  // namespace

TelnetLine::TelnetLine() {
  us_[kEcho] = us_[kSuppressGoAhead] = us_[kBinary] = Option::WantYes;
  him_[kBinary] = him_[kTerminalType] = Option::WantYes;
}

std::string TelnetLine::Greeting() {
  std::string offer;
  Say(offer, kWill, kEcho);
  Say(offer, kWill, kSuppressGoAhead);
  Say(offer, kWill, kBinary);
  Say(offer, kDo, kBinary);
  Say(offer, kDo, kTerminalType);
  return offer;
}

void TelnetLine::ToCaller(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    out += c;
    if (static_cast<unsigned char>(c) == kIac) out += c;
  }
}

// Each side of an option answers a request only when it changes that
// side's state, so two ends never loop (RFC 1143 without its queue: the
// door never changes its mind).
void TelnetLine::Negotiate(unsigned char verb, unsigned char option, std::string& reply) {
  const bool enable = verb == kWill || verb == kDo;
  const bool ours = verb == kDo || verb == kDont;
  Option& side = ours ? us_[option] : him_[option];
  const bool wanted = ours ? WeDo(option) : HeMay(option);
  if (enable) {
    if (!wanted) {
      Say(reply, ours ? kWont : kDont, option);
    } else if (side == Option::No) {
      side = Option::Yes;
      Say(reply, ours ? kWill : kDo, option);
    } else {
      side = Option::Yes;  // the answer to our offer
    }
    if (!ours && option == kTerminalType && !typeAsked_) {
      typeAsked_ = true;
      reply += static_cast<char>(kIac);
      reply += static_cast<char>(kSb);
      reply += static_cast<char>(kTerminalType);
      reply += static_cast<char>(kSend);
      reply += static_cast<char>(kIac);
      reply += static_cast<char>(kSe);
    }
  } else {
    if (side == Option::Yes) Say(reply, ours ? kWont : kDont, option);
    side = Option::No;  // a refusal of our offer needs no answer
  }
}

void TelnetLine::FromCaller(std::string_view bytes, std::string& in, std::string& reply) {
  Take(bytes, in, reply, true);
}

void TelnetLine::ChildFromCaller(std::string_view bytes, std::string& in, std::string& reply) {
  // An Enter the door read just before the child came is over: what
  // follows it is the child's data.
  if (read_ == Read::AfterCr) read_ = Read::Data;
  Take(bytes, in, reply, false);
}

void TelnetLine::Take(std::string_view bytes, std::string& in, std::string& reply, bool foldCr) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    switch (read_) {
      case Read::AfterCr:
        read_ = Read::Data;
        if (c == 0 || c == '\n') break;  // CR NUL and CR LF are one Enter
        [[fallthrough]];
      case Read::Data:
        if (c == kIac) {
          read_ = Read::Command;
        } else {
          in += ch;
          if (c == '\r' && foldCr) read_ = Read::AfterCr;
        }
        break;
      case Read::Command:
        read_ = Read::Data;
        if (c == kIac) {
          in += ch;  // an escaped 0xFF
        } else if (c == kSb) {
          sub_.clear();
          read_ = Read::Sub;
        } else if (c >= kWill) {
          verb_ = c;
          read_ = Read::Verb;
        }  // every other command (NOP, GA, AYT, IP...) is dropped
        break;
      case Read::Verb:
        Negotiate(verb_, c, reply);
        read_ = Read::Data;
        break;
      case Read::Sub:
        if (c == kIac) {
          read_ = Read::SubCommand;
        } else if (sub_.size() < kSubLimit) {
          sub_ += ch;
        }
        break;
      case Read::SubCommand:
        if (c == kSe) {
          SubnegotiationEnded();
          read_ = Read::Data;
        } else {
          if (c == kIac && sub_.size() < kSubLimit) sub_ += ch;  // an escaped 0xFF
          read_ = Read::Sub;
        }
        break;
    }
  }
}

// "TERMINAL-TYPE IS name": the caller's terminal named itself.
void TelnetLine::SubnegotiationEnded() {
  if (sub_.size() > 2 && static_cast<unsigned char>(sub_[0]) == kTerminalType &&
      static_cast<unsigned char>(sub_[1]) == kIs)
    TerminalTypeNamed(sub_.substr(2));
  sub_.clear();
}

std::unique_ptr<LineFilter> NewTelnetLine() { return std::make_unique<TelnetLine>(); }

}  // namespace serial
