// exitart's template filling: any template text over nine entries whose
// fields hold texts of every length.
#include <cstdint>
#include <string>

#include "tools/exitart/template_fill.h"

namespace {

exitart::Entries MakeEntries() {
  exitart::Entries entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    store::BbsRecord& r = entries[i];
    std::string text(i * 7, static_cast<char>('A' + i));
    r.Name = text;
    r.SysOp = text;
    r.Phone = text;
    r.Location = text;
    r.Software = text;
    r.Hours = text;
    r.Networks = text;
    r.AddedBy = text;
    r.Extra = text;
    r.MinBaud = static_cast<std::uint8_t>(i);
    r.MaxBaud = static_cast<std::uint8_t>(i * 3);
    r.Verified = r.Created = 2450000 + static_cast<std::int32_t>(i) * 1000;
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const exitart::Entries entries = MakeEntries();
  std::string out = exitart::FillTemplate(std::string(reinterpret_cast<const char*>(data), size), entries);
  (void)out;
  return 0;
}
