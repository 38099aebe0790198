// The whole door on a scripted caller's line: a fresh home per input with
// a configuration and a DOOR.SYS, the real start-up, the caller's keys from
// the input, and a hang-up once they are used up. The virtual clock makes
// every pause instant. The first input byte picks the caller's access
// (sysop or not) and whether the logo shows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "door/session/door_main.h"
#include "platform/fossil_driver.h"
#include "tests/fuzz/fuzz_home.h"
#include "tests/support/door_files.h"

namespace {

// The caller types the input as fast as the door reads it, from its first
// byte of output on; a purge does not take back what was typed. After the
// last key the line stays up for a few looks, so its screen is drawn,
// then the caller hangs up.
class ScriptedLine : public platform::FossilDriver {
 public:
  ScriptedLine(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint16_t Initialise() override { return platform::kFossilSignature; }
  void Deinitialise() override {}
  void SetSpeed(std::uint8_t, std::int32_t) override {}
  void Send(unsigned char) override { ++sent_; }
  unsigned char Receive() override { return Ready() ? data_[next_++] : 0; }
  platform::FossilStatus Status() override {
    platform::FossilStatus status;
    status.DataReady = Ready();
    if (next_ >= size_ && ++idleLooks_ > kIdleLooks) carrier_ = false;
    status.Carrier = carrier_;
    return status;
  }
  void FlushOutput() override {}
  void PurgeOutput() override {}
  void PurgeInput() override {}
  void Push() override {}
  int InputFd() const override { return -1; }

 private:
  static constexpr int kIdleLooks = 200;
  bool Ready() const { return carrier_ && sent_ > 0 && next_ < size_; }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::size_t sent_ = 0;
  int idleLooks_ = 0;
  bool carrier_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No external program may run: a command would find no interpreter.
  setenv("COMSPEC", "/nonexistent/veldrix-fuzz-shell", 1);
  unsetenv("DSZLOG");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool sysop = data[0] & 1;
  bool logo = data[0] & 2;
  fuzz::FuzzHome home;
  // No protocol sections: a download or upload has nothing to start.
  home.Write("VELDRIX.CFG", testsupport::ConfigFromText(std::string("BbsName = \"Fuzz BBS\"\nShowLogo = ") +
                                                        (logo ? "true" : "false") + "\nPurgeDays = 30\n"));
  testsupport::DoorSysCaller caller;
  caller.name = "FUZZ CALLER";
  caller.level = sysop ? "255" : "20";
  home.Write("DOOR.SYS", testsupport::DoorSysText(caller));
  ScriptedLine line(data + 1, size - 1);
  platform::InstallFossilDriver(&line);
  session::RunDoor({home.path() + "veldrix", "/P" + home.path()});
  platform::InstallFossilDriver(nullptr);
  return 0;
}
