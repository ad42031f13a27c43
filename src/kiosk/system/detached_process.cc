#include "kiosk/system/detached_process.h"

#include <glib.h>

#include "engine/logging.h"

namespace kiosk {

bool StartDetachedProcess(const std::vector<std::string>& command,
                          const std::string& what) {
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Without G_SPAWN_DO_NOT_REAP_CHILD the child is detached from this
  // process, so it outlives it and leaves no zombie.
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr,
                     nullptr, nullptr, &error)) {
    LOG(ERROR) << "cannot start the " << what << " " << command.front() << ": "
               << error->message;
    g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace kiosk
