// One line of a DSZLOG transfer log, as a protocol program wrote it.
#include <cstdint>
#include <string>

#include "door/export/transfer_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exporting::TransferLog log = exporting::ParseTransferLine(std::string(reinterpret_cast<const char*>(data), size));
  (void)log;
  return 0;
}
