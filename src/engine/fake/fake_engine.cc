#include "engine/fake/fake_engine.h"

#include "engine/check.h"
#include "engine/command_line.h"
#include "engine/served_origins.h"

namespace engine {
namespace fake {
namespace {
FakeEngine* g_engine = nullptr;
}  // namespace

FakeEngine::FakeEngine() {
  ENGINE_CHECK(!g_engine);
  g_engine = this;
  SetBackend(this);
}

FakeEngine::~FakeEngine() {
  browsers_.clear();
  pending_.clear();
  ClearServedOriginsForTesting();
  SetBackend(nullptr);
  g_engine = nullptr;
}

FakeEngine* FakeEngine::Get() { return g_engine; }

void FakeEngine::Enqueue(std::function<void()> step) {
  pending_.push_back(std::move(step));
}

void FakeEngine::RunPending() {
  while (!pending_.empty()) {
    auto step = std::move(pending_.front());
    pending_.pop_front();
    step();
  }
}

RefPtr<ResourceHandler> FakeEngine::RouteRequest(RefPtr<FakeBrowser> browser,
                                                 const std::string& url,
                                                 ResourceType type) {
  RefPtr<Frame> frame =
      type == RT_MAIN_FRAME ? browser->GetMainFrame() : nullptr;
  return FindServedResourceHandler(browser->client(), browser, frame, url,
                                   type);
}

void FakeEngine::Navigate(RefPtr<FakeBrowser> browser, const std::string& url) {
  Enqueue([browser, url] {
    RefPtr<FakeFrame> frame = browser->main_frame();
    RequestHandler* handler = browser->client()->GetRequestHandler();
    if (!frame->IsValid() || !handler) return;
    handler->OnBeforeBrowse(browser, frame,
                            MakeRef<Request>(url, "GET", RT_MAIN_FRAME), false,
                            false);
  });
}

RefPtr<FakeBrowser> FakeEngine::FindByStartURL(const std::string& url) const {
  for (const auto& browser : browsers_) {
    if (browser->start_url() == url) return browser;
  }
  return nullptr;
}

RefPtr<FakeBrowser> FakeEngine::CreateBrowser(const WindowInfo& window_info,
                                              RefPtr<Client> client,
                                              const std::string& url) {
  auto browser = MakeRef<FakeBrowser>(
      this, static_cast<int>(browsers_.size()) + 1, client, window_info, url);
  browsers_.push_back(browser);
  Enqueue([this, browser, url] {
    if (LifeSpanHandler* handler = browser->client()->GetLifeSpanHandler()) {
      handler->OnAfterCreated(browser);
    }
    // The start page then loads, unless the client closed the browser.
    if (!browser->host()->is_closed()) Navigate(browser, url);
  });
  return browser;
}

bool FakeEngine::Initialize(const MainArgs& args, const Settings& settings,
                            RefPtr<App> app) {
  if (fail_initialize_) return false;
  settings_ = settings;
  app_ = app;
  auto command_line = CommandLine::CreateCommandLine();
  command_line->InitFromArgv(args.argc, args.argv);
  CommandLine::SetGlobalCommandLine(command_line);
  if (app) app->OnBeforeCommandLineProcessing(std::string(), command_line);
  initialized_ = true;
  if (app && app->GetBrowserProcessHandler()) {
    Enqueue([app] { app->GetBrowserProcessHandler()->OnContextInitialized(); });
  }
  return true;
}

}  // namespace fake
}  // namespace engine
