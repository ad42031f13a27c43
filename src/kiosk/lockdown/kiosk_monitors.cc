/*
 * Reconciles the desktop's monitors with what was last placed on them. The constructor runs the
 * first pass itself, and each change the watch reports runs another. A pass reads the whole list
 * afresh, picks the kiosk's monitor, then compares the covers it wants with those already up. Both
 * records are copies, so a monitor that only changed place or size is noticed.
 */
#include "kiosk/lockdown/kiosk_monitors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/lockdown/kiosk_window_control.h"

namespace kiosk {
namespace {

bool SamePlace(const DisplayMonitor& a, const DisplayMonitor& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Strict comparisons, so monitors that only touch don't overlap: with widths of 1920 at x 0 and x
// 1920, 1920 < 1920 fails and the second gets a cover.
bool Overlap(const DisplayMonitor& a, const DisplayMonitor& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

const DisplayMonitor* Find(const std::vector<DisplayMonitor>& monitors,
                           int id) {
  auto it = std::find_if(
      monitors.begin(), monitors.end(),
      [id](const DisplayMonitor& monitor) { return monitor.id == id; });
  return it == monitors.end() ? nullptr : &*it;
}

}  // namespace

KioskMonitors::KioskMonitors(DisplayMonitors& monitors,
                             KioskWindowControl& window_control,
                             engine::WindowHandle window)
    : monitors_(monitors), window_control_(window_control), window_(window) {
  ENGINE_REQUIRE_UI_THREAD();
  Update();
  monitors_.Watch([this] { Update(); });
}

KioskMonitors::~KioskMonitors() {
  ENGINE_REQUIRE_UI_THREAD();
  monitors_.StopWatching();
  if (covers_.empty()) return;
  for (const auto& [id, monitor] : covers_) monitors_.Uncover(id);
  LOG(INFO) << "Monitor covers: 0";
}

void KioskMonitors::Update() {
  const std::vector<DisplayMonitor> monitors = monitors_.List();
  const DisplayMonitor* kiosk = Find(monitors, kiosk_.id);
  if (!kiosk) kiosk = Find(monitors, monitors_.PreferredMonitorFor(window_));
  if (!kiosk && !monitors.empty()) kiosk = &monitors.front();

  if (kiosk && (kiosk->id != kiosk_.id || !SamePlace(*kiosk, kiosk_))) {
    LOG(INFO) << "The kiosk goes full screen on the monitor at " << kiosk->x
              << "," << kiosk->y << " (" << kiosk->width << "x" << kiosk->height
              << ")";
    window_control_.EnterFullScreen(window_, kiosk->id);
  }
  // An empty list resets the record, so the next monitor to appear counts as new and gets the
  // window full screen.
  kiosk_ = kiosk ? *kiosk : DisplayMonitor();

  std::map<int, DisplayMonitor> wanted;
  for (const DisplayMonitor& monitor : monitors) {
    if (kiosk && monitor.id != kiosk->id && !Overlap(monitor, *kiosk)) {
      wanted[monitor.id] = monitor;
    }
  }
  bool changed = false;
  // A kiosk that moved onto a covered monitor loses that cover here, as its own monitor is never
  // in `wanted`.
  for (const auto& [id, monitor] : covers_) {
    if (!wanted.count(id)) {
      monitors_.Uncover(id);
      changed = true;
    }
  }
  for (const auto& [id, monitor] : wanted) {
    auto covered = covers_.find(id);
    if (covered == covers_.end()) {
      monitors_.Cover(id, window_);
      changed = true;
    } else if (!SamePlace(covered->second, monitor)) {
      // Laid again for the new place; the number of covers stays the same, so this alone logs
      // nothing.
      monitors_.Cover(id, window_);
    }
  }
  covers_ = std::move(wanted);
  if (changed) LOG(INFO) << "Monitor covers: " << covers_.size();
}

}  // namespace kiosk
