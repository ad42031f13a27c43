// The engine's entry points on WebKitGTK.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "bundle_layout.h"
#include "engine/backend.h"
#include "engine/check.h"
#include "engine/command_line.h"
#include "engine/executable_path.h"
#include "engine/logging.h"
#include "engine/thread.h"
#include "engine/webkit/engine_state.h"
#include "engine/webkit/gl_driver_avoidance.h"
#include "engine/webkit/internal_scheme.h"
#include "engine/webkit/outbound_session.h"
#include "engine/webkit/refused_features.h"
#include "engine/webkit/route_service.h"
#include "engine/webkit/webkit_backend.h"
#include "engine/webkit/webkit_browser.h"
#include "engine/webkit/webkit_cookie_store.h"

namespace engine {
namespace webkit {
namespace {

// Set as the last step of setting up in Initialize and cleared in Shutdown. Null means the engine
// is not running, and the entry points below test for that.
EngineState* g_state = nullptr;

// The app may change the switches before the command line becomes global, so Initialize and other
// readers see its edits.
RefPtr<CommandLine> BuildCommandLine(const MainArgs& args, App* app) {
  auto command_line = CommandLine::CreateCommandLine();
  command_line->InitFromArgv(args.argc, args.argv);
  if (app) app->OnBeforeCommandLineProcessing(std::string(), command_line);
  CommandLine::SetGlobalCommandLine(command_line);
  return command_line;
}

bool OpenDisplay(const MainArgs& args) {
  // GTK may consume its own options; it gets a copy of the arguments.
  std::vector<char*> argv(args.argv, args.argv + args.argc);
  int argc = args.argc;
  char** argv_ptr = argv.data();
  // Unlike gtk_init, this reports a display that cannot be opened instead of ending the process.
  return gtk_init_check(&argc, &argv_ptr);
}

// Returns a new reference that the caller owns. An empty cache path keeps all website data in
// memory; with a path such as /tmp/x, data and cache go under it and cookies into
// /tmp/x/cookies.sqlite.
WebKitWebContext* CreateContext(const Settings& settings,
                                const RouteService& route_service) {
  WebKitWebsiteDataManager* manager =
      settings.cache_path.empty()
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new(
                "base-data-directory", settings.cache_path.c_str(),
                "base-cache-directory", settings.cache_path.c_str(), nullptr);
  WebKitWebContext* context =
      webkit_web_context_new_with_website_data_manager(manager);
  if (!settings.cache_path.empty()) {
    std::string cookies = settings.cache_path + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager),
        cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  }
  // The context holds its own reference to the manager.
  g_object_unref(manager);

  // WebKit wants the sandbox and its extra paths set before the first web process starts. FALSE in
  // the next call makes the socket directory writable, not read-only.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_add_path_to_sandbox(
      context, route_service.socket_dir().c_str(), FALSE);
  std::string extensions_dir = GetExecutableDir() + "/../" LUMORA_HELPER_SUBDIR;
  webkit_web_context_set_web_extensions_directory(context,
                                                  extensions_dir.c_str());
  // The variant is floating and the context takes it over, so it is not released here. It gives
  // the extension in each web process the path of the route service's socket.
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(s)", route_service.socket_path().c_str()));
  RegisterInternalSchemes(context);
  RefuseDownloads(context);
  return context;
}

// Ties the engine's life together: Initialize builds the shared state, the loop runs on it, and
// Shutdown takes it apart. DisableHardwareAcceleration has to come before Initialize, which reads
// the flag.
class WebKitBackend : public Backend {
 public:
  bool Initialize(const MainArgs& args, const Settings& settings,
                  RefPtr<App> app) override {
    // A second call while the engine runs is refused and leaves the running state alone.
    if (g_state) return false;
    RefPtr<CommandLine> command_line = BuildCommandLine(args, app.get());
    if (!OpenDisplay(args)) {
      LOG(ERROR) << "Cannot open a display: set DISPLAY to a running X "
                    "server (or start under xvfb-run)";
      return false;
    }
    StartThreads();
    auto state = std::make_unique<EngineState>();
    state->app = app;
    // "enable-speech-input" and "use-mock-keychain" have no counterpart
    // here.
    state->enable_media_stream = command_line->HasSwitch("enable-media-stream");
    state->grant_media_requests =
        command_line->HasSwitch("use-fake-ui-for-media-stream");
    state->software_compositing = !hardware_acceleration_;
    state->route_service = RouteService::Start();
    // The threads are already running, so this failure must stop them. The state was not yet
    // published and is freed on return.
    if (!state->route_service) {
      StopThreads();
      return false;
    }
    state->context = CreateContext(settings, *state->route_service);
    // Web processes inherit the environment, so this happens while none can have been started for
    // a browser: CreateBrowser refuses until g_state is set.
    if (!hardware_acceleration_) RestoreGlDriverEnvironment();
    state->outbound_session = std::make_unique<OutboundSession>();
    state->loop = g_main_loop_new(nullptr, FALSE);
    // Published only when every member is filled in, so GetEngineState never returns a half-built
    // state.
    g_state = state.release();
    if (app && app->GetBrowserProcessHandler()) {
      // Posted after g_state is set, since a handler that creates a browser would otherwise get
      // false. The lambda keeps its own reference to the app.
      PostTask(TID_UI, [app] {
        app->GetBrowserProcessHandler()->OnContextInitialized();
      });
    }
    return true;
  }

  void DisableHardwareAcceleration() override {
    // Later, the environment it sets would reach web processes, which need
    // EGL.
    ENGINE_CHECK(!g_state);
    hardware_acceleration_ = false;
    KeepGlDriverOutOfBrowserProcess();
  }

  void RunMessageLoop() override {
    if (g_state) g_main_loop_run(g_state->loop);
  }

  void QuitMessageLoop() override {
    if (g_state) g_main_loop_quit(g_state->loop);
  }

  // Does nothing when the engine is not running. The order matters: services close while their
  // thread still runs, the threads stop, and only then is the state cleared and released.
  void Shutdown() override {
    EngineState* state = g_state;
    if (!state) return;
    // Both need the IO thread.
    state->route_service->Stop();
    state->outbound_session->Close();
    StopThreads();
    g_state = nullptr;
    g_object_unref(state->context);
    state->route_service.reset();
    g_main_loop_unref(state->loop);
    delete state;
  }

  bool CreateBrowser(const WindowInfo& window_info, RefPtr<Client> client,
                     const std::string& url,
                     const BrowserSettings& settings) override {
    if (!g_state || !client) return false;
    auto browser = MakeRef<WebKitBrowser>(client, window_info);
    // True means that the task was queued, not that the browser exists. The lambda's reference
    // keeps the browser alive until then, and g_state is tested again because Shutdown may have
    // come in between.
    return PostTask(TID_UI, [browser, url] {
      if (g_state) browser->Create(g_state->context, url);
    });
  }

  RefPtr<URLRequest> CreateURLRequest(
      RefPtr<Request> request, RefPtr<URLRequestClient> client) override {
    // On the IO thread, which Shutdown stops before it clears the state.
    if (!g_state) return nullptr;
    return g_state->outbound_session->IOT_CreateURLRequest(std::move(request),
                                                           std::move(client));
  }

  RefPtr<CookieManager> GetGlobalCookieManager() override {
    if (!g_state) return nullptr;
    // Each call makes a new wrapper around the same context's cookies, so two wrappers see the
    // same store.
    return MakeRef<WebKitCookieStore>(g_state->context);
  }

 private:
  bool hardware_acceleration_ = true;
};

}  // namespace

// Null before Initialize has succeeded and after Shutdown, so callers must check.
EngineState* GetEngineState() { return g_state; }

void UseWebKitEngine() {
  // Static, so the pointer handed to SetBackend stays valid until the process exits.
  static WebKitBackend backend;
  SetBackend(&backend);
}

}  // namespace webkit
}  // namespace engine
