#ifndef SHARED_APP_FACTORY_H_
#define SHARED_APP_FACTORY_H_

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/main_args.h"

namespace shared {

// Supplied by the program built on the shell (the kiosk): its application
// object, created after its own start-up, and its engine settings.
engine::RefPtr<engine::App> CreateBrowserProcessApp(
    const engine::MainArgs& main_args);
engine::Settings CreateBrowserProcessAppSettings();

}  // namespace shared

#endif  // SHARED_APP_FACTORY_H_
