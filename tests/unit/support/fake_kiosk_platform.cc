#include "support/fake_kiosk_platform.h"

#include <algorithm>
#include <utility>

namespace test_support {
namespace {

// Records its calls into the platform's list, which outlives it in tests.
class FakeSession : public kiosk::AssessmentSession {
 public:
  FakeSession(std::vector<std::string>* calls, Observer** observer)
      : calls_(calls), observer_(observer) {}

  void setObserver(Observer* observer) override { *observer_ = observer; }
  void begin() override {
    calls_->push_back("begin");
    active_ = true;
  }
  void end() override {
    calls_->push_back("end");
    active_ = false;
  }
  bool isActive() override { return active_; }
  void requestKeyboardLock() override {
    calls_->push_back("requestKeyboardLock");
  }
  KeyboardLock keyboardLock() override {
    return active_ ? KeyboardLock::kHeld : KeyboardLock::kNotHeld;
  }

 private:
  std::vector<std::string>* calls_;
  Observer** observer_;
  bool active_ = false;
};

std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    text += (text.empty() ? "" : ",") + item;
  }
  return text;
}

}  // namespace

FakeKioskPlatform::FakeKioskPlatform() { kiosk::SetKioskPlatform(this); }

FakeKioskPlatform::~FakeKioskPlatform() { kiosk::SetKioskPlatform(nullptr); }

void FakeKioskPlatform::Press(int code) {
  ShownSheet sheet = sheets.back();
  sheet.on_response(code);
}

int FakeKioskPlatform::LayersOf(engine::WindowHandle window) const {
  auto it = covers_.find(window);
  return 1 + (it == covers_.end() ? 0 : it->second);
}

std::string FakeKioskPlatform::CoverTextOf(engine::WindowHandle window) const {
  auto it = cover_texts_.find(window);
  return it == cover_texts_.end() ? std::string() : it->second;
}

void FakeKioskPlatform::InstallScreenLockMonitor() {
  calls.push_back("InstallScreenLockMonitor");
}

std::unique_ptr<kiosk::AssessmentSession>
FakeKioskPlatform::CreateAssessmentSession(
    engine::WindowHandle window,
    const std::vector<std::string>& allowed_applications) {
  calls.push_back("CreateAssessmentSession " + Join(allowed_applications));
  return std::make_unique<FakeSession>(&calls, &session_observer);
}

void FakeKioskPlatform::ChangeMonitors(std::vector<kiosk::DisplayMonitor> now) {
  monitors = std::move(now);
  if (on_monitors_changed_) on_monitors_changed_();
}

void FakeKioskPlatform::EnterFullScreen(engine::WindowHandle window,
                                        int monitor) {
  calls.push_back("EnterFullScreen");
  full_screen_monitor = monitor;
}

void FakeKioskPlatform::ExitFullScreen(engine::WindowHandle window) {
  calls.push_back("ExitFullScreen");
}

int FakeKioskPlatform::CountPageLayers(engine::WindowHandle window) {
  return LayersOf(window);
}

void FakeKioskPlatform::AddPageCover(engine::WindowHandle window,
                                     const std::string& text) {
  calls.push_back("AddPageCover");
  ++covers_[window];
  cover_texts_[window] = text;
}

void FakeKioskPlatform::KeepOnlyPage(engine::WindowHandle window) {
  calls.push_back("KeepOnlyPage");
  covers_.erase(window);
  cover_texts_.erase(window);
}

int FakeKioskPlatform::PreferredMonitorFor(engine::WindowHandle window) {
  return preferred_monitor;
}

void FakeKioskPlatform::Watch(std::function<void()> on_change) {
  on_monitors_changed_ = std::move(on_change);
}

void FakeKioskPlatform::StopWatching() { on_monitors_changed_ = nullptr; }

void FakeKioskPlatform::Cover(int id, engine::WindowHandle owner) {
  calls.push_back("Cover " + std::to_string(id));
  monitor_covers.insert(id);
  monitor_cover_owners[id] = owner;
}

void FakeKioskPlatform::Uncover(int id) {
  calls.push_back("Uncover " + std::to_string(id));
  monitor_covers.erase(id);
}

void FakeKioskPlatform::Clear() { calls.push_back("ClearClipboard"); }

bool FakeKioskPlatform::IsCameraGranted() { return camera_granted; }

bool FakeKioskPlatform::IsMicrophoneGranted() { return microphone_granted; }

bool FakeKioskPlatform::IsDesktopFolderReadable() { return desktop_readable; }

void FakeKioskPlatform::Show(engine::WindowHandle window,
                             const kiosk::PermissionSheetContent& content,
                             std::function<void(int code)> on_response) {
  calls.push_back("ShowSheet");
  sheets.push_back({window, content, std::move(on_response)});
}

std::vector<std::string> FakeKioskPlatform::FindRunningPrograms(
    const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& program : running_programs) {
    if (std::find(names.begin(), names.end(), program) != names.end()) {
      found.push_back(program);
    }
  }
  return found;
}

void FakeKioskPlatform::Answer(int code) {
  calls.push_back("AnswerSheet");
  Press(code);
}

void FakeKioskPlatform::OpenPrivacySettings() {
  calls.push_back("OpenPrivacySettings");
}

void FakeKioskPlatform::OpenDesktopFolderParent() {
  calls.push_back("OpenDesktopFolderParent");
}

}  // namespace test_support
