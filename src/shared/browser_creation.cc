/*
 * Opens browsers with a runtime style chosen from the global command line. Each switch is read on
 * the first call and kept in a function-local static, so the command line must be in place before
 * then; later changes go unnoticed.
 */
#include "shared/browser_creation.h"

#include "engine/browser_host.h"
#include "engine/command_line.h"

namespace shared {
namespace {

// Without a global command line a switch counts as absent: views then come out enabled and the
// Alloy style disabled.
bool GlobalHasSwitch(const char* name) {
  engine::RefPtr<engine::CommandLine> command_line =
      engine::CommandLine::GetGlobalCommandLine();
  return command_line && command_line->HasSwitch(name);
}

}  // namespace

bool IsViewsEnabled() {
  static const bool enabled = !GlobalHasSwitch("use-native");
  return enabled;
}

bool IsAlloyStyleEnabled() {
  static const bool enabled = GlobalHasSwitch("use-alloy-style");
  return enabled;
}

void CreateBrowser(engine::RefPtr<engine::Client> client,
                   const std::string& url,
                   const engine::BrowserSettings& settings) {
  engine::WindowInfo window_info;
  window_info.runtime_style = IsAlloyStyleEnabled()
                                  ? engine::RUNTIME_STYLE_ALLOY
                                  : engine::RUNTIME_STYLE_DEFAULT;
  engine::BrowserHost::CreateBrowser(window_info, client, url, settings);
}

}  // namespace shared
