#include "engine/webkit/extension/left_document_collector.h"

#include <dlfcn.h>

#include "engine/check.h"
#include "engine/logging.h"
#include "engine/webkit/extension/web_process.h"

namespace engine {
namespace webkit {
namespace {

// JavaScriptCore exports it without declaring it in its installed headers;
// the public JSGarbageCollect is only a hint that the collector's own timing
// may act on much later. Looked up rather than linked, so that an engine
// without it still loads this extension.
constexpr char kFullCollectionSymbol[] =
    "JSSynchronousGarbageCollectForDebugging";

// A collection is followed by at least this many times its own length
// without one.
constexpr int kQuietMultiple = 49;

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
  ENGINE_CHECK(WebProcess::OnMainThread());
  if (!full_collection_) {
    JSGarbageCollect(context);
    return;
  }
  // Changes that come before the waiting collection has run share it.
  if (idle_source_) return;
  pending_ = JSGlobalContextRetain(context);
  pending_page_ = page_id;
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_allowed_ -
                                                           Clock::now());
  // Below the priority of input, drawing and the engine's own work, so
  // that the new document is not held up.
  idle_source_ = wait.count() > 0
                     ? g_timeout_add_full(G_PRIORITY_LOW, wait.count(), OnIdle,
                                          this, nullptr)
                     : g_idle_add_full(G_PRIORITY_LOW, OnIdle, this, nullptr);
}

gboolean LeftDocumentCollector::OnIdle(gpointer data) {
  ENGINE_CHECK(WebProcess::OnMainThread());
  auto* self = static_cast<LeftDocumentCollector*>(data);
  self->idle_source_ = 0;
  Clock::time_point start = Clock::now();
  self->full_collection_(self->pending_);
  Clock::time_point end = Clock::now();
  self->next_allowed_ = end + (end - start) * kQuietMultiple;
  // Shows what a change of document costs the page's process.
  VLOG(1) << "Full script collection after a change of document in page "
          << self->pending_page_ << ": "
          << std::chrono::duration<double, std::milli>(end - start).count()
          << " ms";
  JSGlobalContextRelease(self->pending_);
  self->pending_ = nullptr;
  return G_SOURCE_REMOVE;
}

}  // namespace webkit
}  // namespace engine
