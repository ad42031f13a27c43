#include "engine/thread.h"

#include <glib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// The worker a thread is, for its whole life: callbacks that a worker still
// runs while the threads stop are on that thread all the same.
thread_local int t_worker_id = -1;

// A thread running its own GLib main context; GIO objects created on it
// (sockets, HTTP sessions) dispatch there.
class WorkerThread {
 public:
  explicit WorkerThread(ThreadId id)
      : context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, FALSE)),
        thread_([this, id] { Run(id); }) {}

  ~WorkerThread() {
    g_main_context_invoke_full(
        context_, G_PRIORITY_HIGH,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_, nullptr);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  GMainContext* context() const { return context_; }

 private:
  void Run(ThreadId id) {
    t_worker_id = id;
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    g_main_context_pop_thread_default(context_);
  }

  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

struct Threads {
  std::thread::id ui_thread;
  std::unique_ptr<WorkerThread> io;
  std::unique_ptr<WorkerThread> file;
};

std::mutex g_threads_mutex;
Threads* g_threads = nullptr;

// A task on its way to another thread. GLib hands it over under locks of
// its own, which C++ tools cannot see (ThreadSanitizer took the task's
// construction and its run for a data race); the flag's release and acquire
// state the hand-off in the language's terms.
class PostedTask {
 public:
  explicit PostedTask(Task task) : task_(std::move(task)) {
    posted_.store(true, std::memory_order_release);
  }

  // On the thread that runs or drops it, after the hand-off.
  Task& Take() {
    posted_.load(std::memory_order_acquire);
    return task_;
  }

 private:
  Task task_;
  std::atomic<bool> posted_{false};
};

gboolean RunTask(gpointer data) {
  static_cast<PostedTask*>(data)->Take()();
  return G_SOURCE_REMOVE;
}

void DeleteTask(gpointer data) {
  auto* posted = static_cast<PostedTask*>(data);
  posted->Take();
  delete posted;
}

GMainContext* ContextFor(ThreadId thread) {
  switch (thread) {
    case TID_UI:
      return g_main_context_default();
    case TID_IO:
      return g_threads->io->context();
    case TID_FILE_BACKGROUND:
      return g_threads->file->context();
  }
  return nullptr;
}

}  // namespace

bool PostDelayedTask(ThreadId thread, Task task, int64_t delay_ms) {
  std::lock_guard<std::mutex> lock(g_threads_mutex);
  if (!g_threads || !task) return false;
  GSource* source = delay_ms > 0
                        ? g_timeout_source_new(static_cast<guint>(delay_ms))
                        : g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, RunTask, new PostedTask(std::move(task)),
                        DeleteTask);
  g_source_attach(source, ContextFor(thread));
  g_source_unref(source);
  return true;
}

bool PostTask(ThreadId thread, Task task) {
  return PostDelayedTask(thread, std::move(task), 0);
}

bool CurrentlyOn(ThreadId thread) {
  if (thread != TID_UI) return t_worker_id == thread;
  std::lock_guard<std::mutex> lock(g_threads_mutex);
  return g_threads && std::this_thread::get_id() == g_threads->ui_thread;
}

void StartThreads() {
  auto threads = std::make_unique<Threads>();
  threads->ui_thread = std::this_thread::get_id();
  threads->io = std::make_unique<WorkerThread>(TID_IO);
  threads->file = std::make_unique<WorkerThread>(TID_FILE_BACKGROUND);
  std::lock_guard<std::mutex> lock(g_threads_mutex);
  delete g_threads;
  g_threads = threads.release();
}

void StopThreads() {
  Threads* threads;
  {
    std::lock_guard<std::mutex> lock(g_threads_mutex);
    threads = g_threads;
    g_threads = nullptr;
  }
  // Joined outside the lock: tasks still running may post.
  delete threads;
}

}  // namespace engine
