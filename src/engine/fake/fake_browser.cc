#include "engine/fake/fake_browser.h"

#include "engine/fake/fake_engine.h"

namespace engine {
namespace fake {

FakeBrowser::FakeBrowser(FakeEngine* engine, int id, RefPtr<Client> client,
                         const WindowInfo& window_info, const std::string& url)
    : id_(id),
      client_(std::move(client)),
      window_info_(window_info),
      start_url_(url),
      host_(MakeRef<FakeBrowserHost>(engine, this)),
      main_frame_(MakeRef<FakeFrame>(this, id * 100, true)) {
  main_frame_->set_url(url);
}

FakeBrowser::~FakeBrowser() {
  host_->Detach();
  InvalidateFrames();
}

void FakeBrowser::InvalidateFrames() {
  main_frame_->Invalidate();
  for (auto& frame : subframes_) frame->Invalidate();
}

RefPtr<BrowserHost> FakeBrowser::GetHost() { return host_; }

RefPtr<FakeFrame> FakeBrowser::AddSubframe() {
  auto frame = MakeRef<FakeFrame>(
      this, id_ * 100 + 1 + static_cast<int64_t>(subframes_.size()), false);
  subframes_.push_back(frame);
  return frame;
}

void FakeBrowser::FinishLoad() {
  if (LoadHandler* handler = client_->GetLoadHandler()) {
    handler->OnLoadEnd(this, main_frame_);
  }
}

void FakeBrowser::TerminateRenderProcess(TerminationStatus status) {
  for (auto& frame : subframes_) frame->Invalidate();
  subframes_.clear();
  if (RequestHandler* handler = client_->GetRequestHandler()) {
    handler->OnRenderProcessTerminated(this, status, 0, "");
  }
}

void FakeBrowserHost::CloseBrowser(bool force_close) {
  close_requests_.push_back(force_close);
  if (closing_ || closed_) return;
  closing_ = true;
  RefPtr<FakeBrowserHost> self(this);
  engine_->Enqueue([self] { self->RunDoClose(); });
}

bool FakeBrowserHost::TryCloseBrowser() {
  if (closed_) return true;
  CloseBrowser(false);
  return false;
}

WindowHandle FakeBrowserHost::GetWindowHandle() {
  return IsWindowRenderingDisabled() ? nullptr : browser_;
}

bool FakeBrowserHost::IsWindowRenderingDisabled() {
  return browser_ && browser_->window_info().windowless_rendering_enabled;
}

void FakeBrowserHost::RunDoClose() {
  if (!browser_) return;
  RefPtr<Browser> browser(browser_);
  LifeSpanHandler* handler = browser_->client()->GetLifeSpanHandler();
  if (handler && handler->DoClose(browser)) {
    closing_ = false;  // refused: a later request may close it
    return;
  }
  RefPtr<FakeBrowserHost> self(this);
  engine_->Enqueue([self] { self->RunOnBeforeClose(); });
}

void FakeBrowserHost::RunOnBeforeClose() {
  if (!browser_ || closed_) return;
  closed_ = true;
  browser_->InvalidateFrames();
  RefPtr<Browser> browser(browser_);
  LifeSpanHandler* handler = browser_->client()->GetLifeSpanHandler();
  if (handler) handler->OnBeforeClose(browser);
}

}  // namespace fake
}  // namespace engine
