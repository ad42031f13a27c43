#include "support/ui_loop.h"

#include <glib.h>

namespace test_support {

void RunUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) {
    // Never blocks: what is awaited may happen on another thread without
    // waking the loop. The pause keeps the wait from spinning.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
}

void RunReadyUiTasks() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace test_support
