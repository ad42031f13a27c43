#include "engine/webkit/extension/left_document_collector.h"

#include <dlfcn.h>

#include <chrono>

#include "engine/logging.h"

namespace engine {
namespace webkit {
namespace {

// JavaScriptCore exports it without declaring it in its installed headers;
// the public JSGarbageCollect is only a hint that the collector's own timing
// may act on much later. Looked up rather than linked, so that an engine
// without it still loads this extension.
constexpr char kFullCollectionSymbol[] =
    "JSSynchronousGarbageCollectForDebugging";

void* FindFullCollection() {
  void* found = dlsym(RTLD_DEFAULT, kFullCollectionSymbol);
  if (!found) {
    LOG(WARNING) << "The script engine offers no full collection; documents "
                    "a page has left are freed when its own collector runs";
  }
  return found;
}

}  // namespace

LeftDocumentCollector::LeftDocumentCollector()
    : full_collection_(reinterpret_cast<FullCollection>(FindFullCollection())) {
}

LeftDocumentCollector::~LeftDocumentCollector() {
  if (idle_source_) g_source_remove(idle_source_);
  if (pending_) JSGlobalContextRelease(pending_);
}

void LeftDocumentCollector::DocumentReplaced(JSGlobalContextRef context,
                                             uint64_t page_id) {
  if (!full_collection_) {
    JSGarbageCollect(context);
    return;
  }
  // Pages that follow each other before the process is idle share one
  // collection.
  if (idle_source_) return;
  pending_ = JSGlobalContextRetain(context);
  pending_page_ = page_id;
  // Below the priority of input, drawing and the engine's own work, so
  // that the new document is not held up.
  idle_source_ = g_idle_add_full(G_PRIORITY_LOW, OnIdle, this, nullptr);
}

gboolean LeftDocumentCollector::OnIdle(gpointer data) {
  auto* self = static_cast<LeftDocumentCollector*>(data);
  self->idle_source_ = 0;
  auto start = std::chrono::steady_clock::now();
  self->full_collection_(self->pending_);
  // Shows what a change of document costs the page's process.
  VLOG(1) << "Full script collection after a change of document in page "
          << self->pending_page_ << ": "
          << std::chrono::duration<double, std::milli>(
                 std::chrono::steady_clock::now() - start)
                 .count()
          << " ms";
  JSGlobalContextRelease(self->pending_);
  self->pending_ = nullptr;
  return G_SOURCE_REMOVE;
}

}  // namespace webkit
}  // namespace engine
