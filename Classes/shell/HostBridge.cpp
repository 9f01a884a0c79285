/*
 * Sends each notification to one process-wide bridge and also keeps it in a shared list until that
 * list is taken.
 */
#include "shell/HostBridge.h"

#include "engine/core/Log.h"

namespace {
std::unique_ptr<HostBridge>& current() {
  static std::unique_ptr<HostBridge> b = std::make_unique<LoggingHostBridge>();
  return b;
}
std::vector<HostNotification>& recent() {
  static std::vector<HostNotification> r;
  return r;
}
}  // namespace

void LoggingHostBridge::notify(int code, int a, int b) { eng::log("host: notify %d %d %d", code, a, b); }

HostBridge& hostBridge() { return *current(); }

void installHostBridge(std::unique_ptr<HostBridge> bridge) {
  // A null bridge is ignored, so hostBridge() has an object to dereference.
  if (bridge) current() = std::move(bridge);
}

std::vector<HostNotification> takeHostNotifications() {
  std::vector<HostNotification> out;
  // The swap empties the shared list, so the next call returns only later notifications.
  out.swap(recent());
  return out;
}

void sendHostNotification(int code, int a, int b) {
  recent().push_back({code, a, b});
  hostBridge().notify(code, a, b);
}
