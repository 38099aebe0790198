#include "door/context/proper_case.h"

#include <cstring>

namespace session {

namespace {

// Only a..z and A..Z change case, as on the PC.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

}  // namespace

std::string CapitaliseName(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    bool wordStart = i == 0 || out[i - 1] == ' ' || out[i - 1] == '-';
    out[i] = wordStart ? Upper(out[i]) : Lower(out[i]);
  }
  return out;
}

std::string ProperCase(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    bool wordStart = i == 0 || (out[i - 1] != '\0' && std::strchr(" (-./<[{", out[i - 1]));
    out[i] = wordStart ? Upper(out[i]) : Lower(out[i]);
  }
  ReplaceAll(out, "Bbs", "BBS");
  if (out == "Remote Acces") out = "RemoteAccess";
  ReplaceAll(out, "Of", "of");
  ReplaceAll(out, "Ra", "RA");
  ReplaceAll(out, "Bc", "BC");
  ReplaceAll(out, "V2", "v2");
  ReplaceAll(out, "Remoteaccess", "RemoteAccess");
  ReplaceAll(out, "Superbbs", "SuperBBS");
  ReplaceAll(out, "Pcb", "PCB");
  return out;
}

}  // namespace session
