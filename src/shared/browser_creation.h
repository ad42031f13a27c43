#ifndef SHARED_BROWSER_CREATION_H_
#define SHARED_BROWSER_CREATION_H_

#include <string>

#include "engine/client.h"
#include "engine/window_info.h"

namespace shared {

// Creates a browser in a new top-level window; asynchronous.
void CreateBrowser(engine::RefPtr<engine::Client> client,
                   const std::string& url,
                   const engine::BrowserSettings& settings);

// Decided once from the global command line.
bool IsViewsEnabled();
bool IsAlloyStyleEnabled();

}  // namespace shared

#endif  // SHARED_BROWSER_CREATION_H_
