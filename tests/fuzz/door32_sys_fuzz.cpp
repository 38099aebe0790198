// The Door32Sys reader (see drop_file_fuzz.h).
#include "tests/fuzz/drop_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadDropFile(data, size, session::ApplyDoor32Sys);
}
