#ifndef ENGINE_WEBKIT_EXTENSION_LEFT_DOCUMENT_COLLECTOR_H_
#define ENGINE_WEBKIT_EXTENSION_LEFT_DOCUMENT_COLLECTOR_H_

#include <JavaScriptCore/JavaScript.h>
#include <glib.h>

#include <chrono>
#include <cstdint>

namespace engine {
namespace webkit {

// Frees the documents a page has left soon after it has left them. The
// script engine's own collector is timed by heuristics that, when pages
// follow each other quickly (a test moving from item to item), can let
// dozens of left documents, each with its whole DOM, layout and images,
// pile up before it frees them; and then only part of what they held goes
// back to the system, so the process stays that much larger. Once a
// frame's document has replaced another (a test player may show its items
// in a frame of its own), one full collection therefore runs when the
// process is idle. Collections are spaced so that they take at most a
// fiftieth of the process's time: changes that come faster share one.
// Main thread only.
class LeftDocumentCollector {
 public:
  LeftDocumentCollector();
  ~LeftDocumentCollector();
  LeftDocumentCollector(const LeftDocumentCollector&) = delete;
  LeftDocumentCollector& operator=(const LeftDocumentCollector&) = delete;

  // `context` is the new document's, in page `page_id`; any context of the
  // process will do for a collection, which covers all of them.
  void DocumentReplaced(JSGlobalContextRef context, uint64_t page_id);

 private:
  static gboolean OnIdle(gpointer self);

  using Clock = std::chrono::steady_clock;

  using FullCollection = void (*)(JSContextRef);
  // The engine's synchronous full collection, looked up when the process
  // starts; null if this engine has none, and then only its hint is given.
  const FullCollection full_collection_;
  JSGlobalContextRef pending_ = nullptr;  // retained while a collection waits
  uint64_t pending_page_ = 0;
  guint idle_source_ = 0;
  Clock::time_point next_allowed_;  // the earliest start of the next one
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_LEFT_DOCUMENT_COLLECTOR_H_
