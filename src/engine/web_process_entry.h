#ifndef ENGINE_WEB_PROCESS_ENTRY_H_
#define ENGINE_WEB_PROCESS_ENTRY_H_

#include "engine/app.h"

namespace engine {

// Runs the engine's side of a web process with the program's application
// object. `extension` and `user_data` are what the engine hands the entry
// point.
void RunWebProcess(void* extension, const void* user_data, RefPtr<App> app);

}  // namespace engine

// Defines the entry point through which the engine starts a web process's
// extension; `create_app` makes the program's application object.
#define ENGINE_DEFINE_WEB_PROCESS_ENTRY(create_app)                     \
  extern "C" __attribute__((visibility("default"))) void              \
  webkit_web_extension_initialize_with_user_data(void* extension,     \
                                                 const void* user_data) { \
    engine::RunWebProcess(extension, user_data, create_app());        \
  }

#endif  // ENGINE_WEB_PROCESS_ENTRY_H_
