#include "platform/speaker.h"

#include "platform/console.h"

namespace platform {

namespace {
std::vector<SpeakerCall> calls;
bool sounding = false;
}  // namespace

void Sound(int hertz) {
  calls.push_back({hertz});
  if (!sounding) ++TheConsole().bells;  // the presenter rings the bell
  sounding = true;
}

void NoSound() {
  calls.push_back({0});
  sounding = false;
}

const std::vector<SpeakerCall>& SpeakerLog() { return calls; }

void SpeakerReset() {
  calls.clear();
  sounding = false;
}

}  // namespace platform
