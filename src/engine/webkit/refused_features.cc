#include "engine/webkit/refused_features.h"

#include <string>

#include "engine/logging.h"
#include "engine/thread.h"
#include "engine/url.h"

namespace engine {
namespace webkit {
namespace {

std::string OriginOf(WebKitWebView* view) {
  const gchar* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  URLParts parts;
  if (!uri || !ParseURL(uri, &parts)) return "(no page)";
  return parts.origin;
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  ENGINE_REQUIRE_UI_THREAD();
  LOG(WARNING) << "Download refused: "
               << OriginOf(webkit_download_get_web_view(download));
  webkit_download_cancel(download);
}

gboolean OnPrint(WebKitWebView* view, WebKitPrintOperation*, gpointer) {
  ENGINE_REQUIRE_UI_THREAD();
  LOG(WARNING) << "Printing refused: " << OriginOf(view);
  return TRUE;
}

}  // namespace

void RefuseDownloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted),
                   nullptr);
}

void RefusePrinting(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(OnPrint), nullptr);
}

}  // namespace webkit
}  // namespace engine
