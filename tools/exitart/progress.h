// The running percentage of the generator: three digits right-aligned and
// "%", written at the cursor as into video memory, so the cursor stays.
#pragma once

#include <cstdint>

namespace exitart {

// (bytes before the current one + 2) * 100 div size, never above 100.
int ProgressPercent(std::int64_t before, std::int64_t size);
void ShowPercent(int percent, int colour);

}  // namespace exitart
