#include "tools/spy/spy_run.h"

#include "platform/console.h"
#include "platform/console_presenter.h"
#include "platform/console_viewer.h"
#include "platform/environment.h"
#include "platform/local_keyboard.h"
#include "platform/spy_link.h"
#include "platform/stderr_writer.h"

namespace spy {
namespace {

// A lone ESC counts as the Escape key after 30 ms, so while one waits the
// loop looks again that soon; otherwise it sleeps until the door or the
// sysop's terminal has something (the door's clock comes twice a second).
constexpr int kEscapeWaitMs = 30;
constexpr int kIdleWaitMs = 1000;

int ParseNode(const std::string& text) {
  if (text.empty() || text.size() > 3) return -1;
  int node = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    node = node * 10 + (c - '0');
  }
  return node >= 1 && node <= 255 ? node : -1;
}

void Leave(const std::string& text) {
  platform::PresenterStop();
  if (!text.empty()) platform::WriteStderr("veldrix-spy: " + text + "\n");
}

std::string ShellDone(platform::ShellOutcome outcome) {
  switch (outcome) {
    case platform::ShellOutcome::Ran: return std::string(1, '\0');
    case platform::ShellOutcome::NotEnoughMemory: return "\x02";
    default: return "\x01";
  }
}

// The sysop's keys as the door reads them; false when the sysop detached.
bool SendKeys(platform::SpyClient& client) {
  std::string keys;
  while (platform::LocalKeyPressed()) {
    unsigned char key = platform::LocalReadKey();
    if (key == kDetachKey) {
      client.SendKeys(keys);
      return false;
    }
    keys += static_cast<char>(key);
    if (key == 0 && platform::LocalKeyPressed()) keys += static_cast<char>(platform::LocalReadKey());
  }
  client.SendKeys(keys);  // a paste may be larger than one message takes
  return true;
}

bool FirstMessage(platform::SpyClient& client, platform::SpyMessage& message) {
  for (int waited = 0; waited < 3000; waited += 100) {
    bool open = client.Read();
    if (client.Next(message)) return true;
    if (!open) return false;
    client.Wait(100);
  }
  return false;
}

}  // namespace

std::string DoorHome() {
  std::string home = platform::GetEnv("VELDRIX_HOME");
  if (home.empty()) return platform::HomeDir();
  return home.back() == '/' ? home : home + "/";
}

int RunSpy(const std::vector<std::string>& args) {
  int node = args.size() > 1 ? ParseNode(args[1]) : 1;
  if (node < 0 || args.size() > 2) {
    platform::WriteStderr("usage: veldrix-spy [NODE]   (NODE 1-255, 1 when not given)\n");
    return 2;
  }
  platform::SpyClient client;
  std::string error;
  if (!client.Connect(platform::SpySocketPath(DoorHome(), node), error)) {
    platform::WriteStderr("veldrix-spy: node " + std::to_string(node) + ": " + error + "\n");
    return 1;
  }
  // The door answers at once with its screen, or with why it refuses.
  platform::SpyMessage first;
  if (!FirstMessage(client, first)) {
    platform::WriteStderr("veldrix-spy: node " + std::to_string(node) + " did not answer\n");
    return 1;
  }
  if (first.type == platform::kSpyRefused) {
    platform::WriteStderr("veldrix-spy: " + first.payload + "\n");
    return 1;
  }
  platform::ConsoleReset();
  platform::ApplyConsoleScreen(first.payload);
  if (!platform::PresenterStart(0, 1)) {
    platform::WriteStderr("veldrix-spy: the viewer needs a terminal on standard input and output\n");
    return 1;
  }
  const std::string nodeText = "node " + std::to_string(node);
  for (;;) {
    client.Wait(platform::LocalKeyboardSequencePending() ? kEscapeWaitMs : kIdleWaitMs);
    bool open = client.Read();
    platform::SpyMessage message;
    while (client.Next(message)) {
      if (message.type == platform::kSpyScreen) {
        platform::ApplyConsoleScreen(message.payload);
      } else if (message.type == platform::kSpyBell) {
        int bells = message.payload.empty() ? 1 : static_cast<unsigned char>(message.payload[0]);
        for (int i = 0; i < bells; ++i) platform::ConsoleWriteChar(7);
      } else if (message.type == platform::kSpyShell) {
        client.Send(platform::kSpyShellDone, ShellDone(platform::RunShellAtViewer()));
      } else if (message.type == platform::kSpyRefused) {
        Leave(message.payload);
        return 1;
      }
    }
    if (!open) {
      Leave("the session on " + nodeText + " has ended");
      return 0;
    }
    if (!SendKeys(client)) {
      Leave("detached from " + nodeText + "; the session goes on");
      return 0;
    }
    if (platform::ViewerKeyFds().empty()) {
      Leave("");  // the sysop's terminal went away
      return 0;
    }
    platform::RefreshViewers();
  }
}

}  // namespace spy
