// snapsweep <application-id>: waits for the application owning that id on
// the session bus to end, then removes the screenshots saved on the Desktop
// meanwhile.

#include <glib.h>

#include <memory>

#include "tools/snapsweep/app_monitor.h"
#include "tools/snapsweep/sweep_log.h"

int main(int argc, char** argv) {
  snapsweep::InstallLogWriter();
  if (argc < 2) {
    const char* program = argc > 0 ? argv[0] : "snapsweep";
    SWEEP_LOG_MESSAGE("Usage: %s <bundle-identifier>", program);
    SWEEP_LOG_MESSAGE("Example: %s com.apple.Safari", program);
    return 1;
  }
  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  std::unique_ptr<snapsweep::AppMonitor> monitor =
      snapsweep::AppMonitor::initWithBundleID(argv[1], loop);
  if (monitor->startMonitoring()) g_main_loop_run(loop);
  return 0;
}
