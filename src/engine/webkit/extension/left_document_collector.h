#ifndef ENGINE_WEBKIT_EXTENSION_LEFT_DOCUMENT_COLLECTOR_H_
#define ENGINE_WEBKIT_EXTENSION_LEFT_DOCUMENT_COLLECTOR_H_

#include <JavaScriptCore/JavaScript.h>
#include <glib.h>

#include <cstdint>

namespace engine {
namespace webkit {

// Frees the documents a page has left soon after it has left them. The
// script engine's own collector is timed by heuristics that, when pages
// follow each other quickly (a test moving from item to item), can leave
// dozens of left documents, each with its whole DOM, layout and images,
// in memory for minutes; and what they held is not given back to the
// system afterwards, so the process stays that much larger. Once a
// frame's document has replaced another (a test player may show its items
// in a frame of its own), one full collection therefore runs as soon as the
// process is idle. Main thread only.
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

  using FullCollection = void (*)(JSContextRef);
  // The engine's synchronous full collection, looked up when the process
  // starts; null if this engine has none, and then only its hint is given.
  const FullCollection full_collection_;
  JSGlobalContextRef pending_ = nullptr;  // retained while a collection waits
  uint64_t pending_page_ = 0;
  guint idle_source_ = 0;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_LEFT_DOCUMENT_COLLECTOR_H_
