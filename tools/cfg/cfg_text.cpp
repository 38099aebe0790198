#include "tools/cfg/cfg_text.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include "door/records/config_record.h"
#include "platform/cp437.h"
#include "tools/cfg/cfg_defaults.h"
#include "tools/cfg/cfg_fields.h"

namespace cfgtool {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Quote(const std::uint8_t* chars, int length) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (int i = 0; i < length; ++i) {
    std::uint8_t c = chars[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out + "\"";
}

std::string ValueText(const FieldSpec& f, const std::uint8_t* record) {
  const std::uint8_t* p = record + f.offset;
  switch (f.kind) {
    case FieldKind::Byte:
      return std::to_string(p[0]);
    case FieldKind::Word:
      return std::to_string(p[0] | (p[1] << 8));
    case FieldKind::Long:
      return std::to_string(static_cast<std::int32_t>(
          static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24)));
    case FieldKind::Flag:
      return p[0] == 0 ? "false" : p[0] == 1 ? "true" : std::to_string(p[0]);
    case FieldKind::Char:
      return p[0] == 0 ? "\"\"" : Quote(p, 1);
    case FieldKind::Text: {
      int length = p[0] > f.capacity ? f.capacity : p[0];
      return Quote(p + 1, length);
    }
    case FieldKind::RawHex: {
      static const char* hex = "0123456789ABCDEF";
      std::string out;
      for (int i = 0; i < f.capacity; ++i) {
        out += hex[p[i] >> 4];
        out += hex[p[i] & 15];
      }
      return out;
    }
  }
  return "";
}

void DumpRecord(const std::vector<FieldSpec>& fields, const std::uint8_t* record,
                std::string& out) {
  for (const FieldSpec& f : fields) {
    out += "# ";
    out += f.help;
    out += "\n";
    out += f.key;
    out += " = " + ValueText(f, record) + "\n";
  }
}

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// UTF-8 typed in a value as CP437 bytes; a character CP437 has no form for
// is an error, not a "?" the sysop would find only on the caller's screen.
bool AppendCp437(const std::string& utf8, std::string& bytes, std::string& error) {
  std::string converted;
  char32_t bad = 0;
  bool badByte = false;
  if (platform::Utf8ToCp437Exact(utf8, converted, bad, badByte)) {
    bytes += converted;
    return true;
  }
  static const char* hex = "0123456789ABCDEF";
  std::string code;
  for (int shift = bad > 0xFFFF ? 16 : bad > 0xFF || !badByte ? 12 : 4; shift >= 0; shift -= 4)
    code += hex[(bad >> shift) & 15];
  error = (badByte ? "byte " + code + " is not UTF-8" : "U+" + code + " has no CP437 form") +
          " (a CP437 byte is written \\xHH)";
  return false;
}

// A quoted value into CP437 bytes; the rest of the line may hold a comment.
bool ParseQuoted(const std::string& value, std::string& bytes, std::string& error) {
  bytes.clear();
  if (value.empty() || value[0] != '"') {
    error = "a text value must be in double quotes";
    return false;
  }
  std::string utf8;
  std::size_t i = 1;
  for (; i < value.size() && value[i] != '"'; ++i) {
    char c = value[i];
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    if (++i >= value.size()) break;
    char e = value[i];
    if (e == '"' || e == '\\') {
      utf8 += e;
    } else if (e == 'x' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 &&
               HexDigit(value[i + 2]) >= 0) {
      // An escaped byte is a CP437 byte already; keep it apart from UTF-8.
      if (!AppendCp437(utf8, bytes, error)) return false;
      utf8.clear();
      bytes += static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
      i += 2;
    } else {
      error = std::string("unknown escape \\") + e + " (use \\\", \\\\ or \\xHH)";
      return false;
    }
  }
  if (i >= value.size()) {
    error = "the closing double quote is missing";
    return false;
  }
  if (!AppendCp437(utf8, bytes, error)) return false;
  std::string rest = Trim(value.substr(i + 1));
  if (!rest.empty() && rest[0] != '#') {
    error = "unexpected text after the closing quote";
    return false;
  }
  return true;
}

bool ParseNumber(const std::string& value, long long low, long long high, long long& number,
                 std::string& error) {
  std::string v = value;
  if (std::size_t hash = v.find('#'); hash != std::string::npos) v = Trim(v.substr(0, hash));
  if (v.empty()) {
    error = "a number is missing";
    return false;
  }
  // Decimal, or hexadecimal with 0x; a leading zero is not octal, so that
  // "PurgeDays = 030" means thirty days.
  std::size_t digits = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  bool hex = v.size() > digits + 1 && v[digits] == '0' && (v[digits + 1] == 'x' || v[digits + 1] == 'X');
  char* end = nullptr;
  errno = 0;
  number = std::strtoll(v.c_str(), &end, hex ? 16 : 10);
  if (*end != '\0' || errno != 0) {
    error = "'" + v + "' is not a number";
    return false;
  }
  if (number < low || number > high) {
    error = std::to_string(number) + " is out of range " + std::to_string(low) + ".." +
            std::to_string(high);
    return false;
  }
  return true;
}

bool SetField(const FieldSpec& f, const std::string& value, std::uint8_t* record,
              std::string& error) {
  std::uint8_t* p = record + f.offset;
  long long n = 0;
  switch (f.kind) {
    case FieldKind::Byte:
      if (!ParseNumber(value, 0, 255, n, error)) return false;
      p[0] = static_cast<std::uint8_t>(n);
      return true;
    case FieldKind::Word:
      if (!ParseNumber(value, 0, 65535, n, error)) return false;
      p[0] = static_cast<std::uint8_t>(n);
      p[1] = static_cast<std::uint8_t>(n >> 8);
      return true;
    case FieldKind::Long:
      if (!ParseNumber(value, INT32_MIN, INT32_MAX, n, error)) return false;
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(n) >> (8 * i));
      return true;
    case FieldKind::Flag: {
      std::string v = Trim(value.substr(0, value.find('#')));
      if (EqualNoCase(v, "true") || EqualNoCase(v, "yes") || EqualNoCase(v, "on")) {
        p[0] = 1;
        return true;
      }
      if (EqualNoCase(v, "false") || EqualNoCase(v, "no") || EqualNoCase(v, "off")) {
        p[0] = 0;
        return true;
      }
      if (!ParseNumber(v, 0, 255, n, error)) {
        error = "expected true, false or a number 0..255";
        return false;
      }
      p[0] = static_cast<std::uint8_t>(n);
      return true;
    }
    case FieldKind::Char: {
      std::string bytes;
      if (!ParseQuoted(value, bytes, error)) return false;
      if (bytes.size() > 1) {
        error = "expected one character in quotes";
        return false;
      }
      p[0] = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
      return true;
    }
    case FieldKind::Text: {
      std::string bytes;
      if (!ParseQuoted(value, bytes, error)) return false;
      if (static_cast<int>(bytes.size()) > f.capacity) {
        error = "text of " + std::to_string(bytes.size()) + " characters is longer than the " +
                std::to_string(f.capacity) + " the field holds";
        return false;
      }
      p[0] = static_cast<std::uint8_t>(bytes.size());
      for (int i = 0; i < f.capacity; ++i)
        p[1 + i] = i < static_cast<int>(bytes.size()) ? static_cast<std::uint8_t>(bytes[i]) : 0;
      return true;
    }
    case FieldKind::RawHex: {
      std::string v = Trim(value.substr(0, value.find('#')));
      if (v.size() % 2 != 0 || static_cast<int>(v.size()) > 2 * f.capacity) {
        error = "expected up to " + std::to_string(2 * f.capacity) +
                " hexadecimal digits, in pairs";
        return false;
      }
      for (int i = 0; i < f.capacity; ++i) {
        if (2 * i + 1 < static_cast<int>(v.size())) {
          int hi = HexDigit(v[2 * i]), lo = HexDigit(v[2 * i + 1]);
          if (hi < 0 || lo < 0) {
            error = "'" + v + "' is not hexadecimal";
            return false;
          }
          p[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        } else {
          p[i] = 0;
        }
      }
      return true;
    }
  }
  return false;
}

constexpr std::size_t kProtocolCountOffset = 307;
constexpr std::size_t kListFormatsOffset = 152;
constexpr unsigned kAllFormats = 0x1F;  // the five download formats

const FieldSpec* FindField(const std::vector<FieldSpec>& fields, const std::string& key) {
  for (const FieldSpec& f : fields)
    if (EqualNoCase(f.key, key)) return &f;
  return nullptr;
}

}  // namespace

bool DumpConfig(const std::string& fileBytes, std::string& text, std::string& error) {
  if (fileBytes.size() < static_cast<std::size_t>(session::kConfigBytes)) {
    error = "the file has " + std::to_string(fileBytes.size()) +
            " bytes; a VELDRIX.CFG has at least " + std::to_string(session::kConfigBytes);
    return false;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(fileBytes.data());
  text = "# VELDRIX.CFG as text: edit, then `veldrix-cfg build` this file.\n";
  text += "# Text values are in double quotes; \\xHH is a CP437 byte.\n\n";
  DumpRecord(MainFields(), bytes, text);
  std::size_t pos = session::kConfigBytes;
  while (pos + session::kProtocolBytes <= fileBytes.size()) {
    text += "\n[protocol]\n";
    DumpRecord(ProtocolFields(), bytes + pos, text);
    pos += session::kProtocolBytes;
  }
  if (pos < fileBytes.size())
    text += "\n# " + std::to_string(fileBytes.size() - pos) +
            " bytes after the last whole protocol record were left out\n";
  for (const std::string& warning : ConfigWarnings(fileBytes)) text += "\n# " + warning + "\n";
  std::size_t records = (pos - session::kConfigBytes) / session::kProtocolBytes;
  if (bytes[kProtocolCountOffset] != records)
    text += "\n# ProtocolCount " + std::to_string(bytes[kProtocolCountOffset]) + " does not match the " +
            std::to_string(records) + " protocol records: correct it before building\n";
  return true;
}

std::vector<std::string> ConfigWarnings(const std::string& fileBytes) {
  std::vector<std::string> warnings;
  if (fileBytes.size() <= kListFormatsOffset) return warnings;
  const auto formats = static_cast<unsigned char>(fileBytes[kListFormatsOffset]);
  if ((formats & ~kAllFormats) != 0) {
    std::string bits;
    for (int bit = 5; bit < 8; ++bit)
      if (formats & (1u << bit)) bits += (bits.empty() ? "" : ", ") + std::to_string(1u << bit);
    warnings.push_back("ListFormats " + std::to_string(formats) + ": " + bits +
                       " name no download format and are ignored (1 text, 2 Terminate, 4 Telix, "
                       "8 Telemate, 16 Lync)");
  }
  return warnings;
}

bool BuildConfig(const std::string& text, std::string& fileBytes, std::string& error) {
  session::ConfigBytes main = session::EncodeConfig(DefaultConfig());
  std::vector<session::ProtocolBytes> protocols;
  session::ProtocolRecord blank;
  blank.InUse = 1;
  const session::ProtocolBytes blankBytes = session::EncodeProtocol(blank);

  std::set<std::string> seen;  // keys of the current section, lower case
  int countLine = 0;  // where ProtocolCount was given; 0 = not given
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Editors on other systems may start the file with a UTF-8 byte-order mark.
    if (lineNo == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    std::string line = Trim(raw);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (!EqualNoCase(line, "[protocol]"))
        return fail("unknown section " + line + " (only [protocol] exists)");
      protocols.push_back(blankBytes);
      seen.clear();
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected key = value");
    std::string key = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    bool inProtocol = !protocols.empty();
    const FieldSpec* field = FindField(inProtocol ? ProtocolFields() : MainFields(), key);
    if (!field) {
      if (inProtocol && FindField(MainFields(), key))
        return fail("'" + key + "' belongs before the first [protocol] section");
      return fail("unknown key '" + key + "'");
    }
    std::string lower;
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!seen.insert(lower).second) return fail("'" + key + "' is given twice");
    std::string why;
    std::uint8_t* record = inProtocol ? protocols.back().data() : main.data();
    if (!SetField(*field, value, record, why)) return fail(field->key + std::string(": ") + why);
    if (!inProtocol && EqualNoCase(key, "ProtocolCount")) countLine = lineNo;
    // The door refuses any other version at start-up; a file it would
    // refuse is not written.
    if (!inProtocol && EqualNoCase(key, "Version") && main[0] != 1)
      return fail("Version: " + std::to_string(main[0]) +
                  " would be refused by the door: \"ERROR!  An invalid version of VELDRIX.CFG is "
                  "begin used!\" (only 1 is read)");
  }
  if (protocols.size() > 255) {
    error = "more than 255 [protocol] sections";
    return false;
  }
  // A count that claims records the file does not hold would have the door
  // read the next bytes as protocols (or none at all).
  if (countLine != 0 && main[kProtocolCountOffset] != protocols.size()) {
    error = "line " + std::to_string(countLine) + ": ProtocolCount: " + std::to_string(main[kProtocolCountOffset]) +
            " does not match the " + std::to_string(protocols.size()) + " [protocol] sections";
    return false;
  }
  main[kProtocolCountOffset] = static_cast<std::uint8_t>(protocols.size());
  fileBytes.assign(main.begin(), main.end());
  for (const auto& p : protocols) fileBytes.append(p.begin(), p.end());
  return true;
}

}  // namespace cfgtool
