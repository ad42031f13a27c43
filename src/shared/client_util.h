#ifndef SHARED_CLIENT_UTIL_H_
#define SHARED_CLIENT_UTIL_H_

#include <string>

#include "engine/browser.h"

namespace shared {

// Life-span and title events of a browser client, forwarded to the client
// manager and the window. UI thread.
void OnAfterCreated(engine::RefPtr<engine::Browser> browser);
// Returns false so that the engine goes on closing.
bool DoClose(engine::RefPtr<engine::Browser> browser);
void OnBeforeClose(engine::RefPtr<engine::Browser> browser);
void OnTitleChange(engine::RefPtr<engine::Browser> browser,
                   const std::string& title);
void PlatformTitleChange(engine::RefPtr<engine::Browser> browser,
                         const std::string& title);

// The answer to a quit request: every browser is asked to close, unless the
// manager is closing already.
void TryToTerminateApplication();

}  // namespace shared

#endif  // SHARED_CLIENT_UTIL_H_
