#pragma once
// What the game tells its host application: (code, a, b) notifications.
// The game never waits for the host and never depends on what it does with them.
#include <memory>
#include <string>
#include <vector>

// The notification codes the host understands.
// The back key on the title: the game is about to close. a and b are 0.
constexpr int kHostQuit = 8;
// Something happened to a level: a is the level, b one of the level events below.
constexpr int kHostLevelEvent = 80;

// What happened to the level in a kHostLevelEvent notification.
namespace level_event {
constexpr int kStarted = 0;
constexpr int kWon = 1;
constexpr int kFailed = 2;
constexpr int kAbandoned = 3;
constexpr int kPaused = 10;
}  // namespace level_event

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void notify(int code, int a, int b) = 0;
};

// The desktop host's bridge: logs each notification as one line.
class LoggingHostBridge : public HostBridge {
 public:
  void notify(int code, int a, int b) override;
};

// The bridge in use (a LoggingHostBridge until a host installs another).
HostBridge& hostBridge();
void installHostBridge(std::unique_ptr<HostBridge> bridge);

struct HostNotification {
  int code, a, b;
};
// Every notification sent since the last call (for the scripted driver's dump).
std::vector<HostNotification> takeHostNotifications();
// Sends through the installed bridge and records it.
void sendHostNotification(int code, int a, int b);
