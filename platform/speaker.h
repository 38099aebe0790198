// The PC speaker. A Linux terminal has only its bell, so a tone sequence
// rings it once; the calls are recorded so tests can see the tones asked for.
#pragma once

#include <vector>

namespace platform {

struct SpeakerCall {
  int hertz;  // 0 = NoSound
};

void Sound(int hertz);
void NoSound();
const std::vector<SpeakerCall>& SpeakerLog();
void SpeakerReset();

}  // namespace platform
