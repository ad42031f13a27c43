#ifndef ENGINE_THREAD_H_
#define ENGINE_THREAD_H_

#include <cstdint>
#include <functional>

#include "engine/check.h"

namespace engine {

// The engine's named threads. The UI thread is the thread that runs the GLib
// main loop (the GTK main thread); the others are worker threads of the
// engine, each with its own task queue.
enum ThreadId {
  TID_UI,
  TID_IO,
  TID_FILE_BACKGROUND,
};

using Task = std::function<void()>;

// Queues `task` on `thread`. Returns false when that thread is not running;
// the task is then dropped.
bool PostTask(ThreadId thread, Task task);
bool PostDelayedTask(ThreadId thread, Task task, int64_t delay_ms);

// True when called on `thread`.
bool CurrentlyOn(ThreadId thread);

// Starts the worker threads and makes the calling thread the UI thread.
// Called once by the engine's start-up (and by test fixtures).
void StartThreads();
// Drains and joins the worker threads.
void StopThreads();

}  // namespace engine

// The thread a function must run on; see ENGINE_CHECK.
#define ENGINE_REQUIRE_UI_THREAD() \
  ENGINE_CHECK(engine::CurrentlyOn(engine::TID_UI))
#define ENGINE_REQUIRE_IO_THREAD() \
  ENGINE_CHECK(engine::CurrentlyOn(engine::TID_IO))
#define ENGINE_REQUIRE_FILE_THREAD() \
  ENGINE_CHECK(engine::CurrentlyOn(engine::TID_FILE_BACKGROUND))

#endif  // ENGINE_THREAD_H_
