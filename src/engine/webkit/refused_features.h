#ifndef ENGINE_WEBKIT_REFUSED_FEATURES_H_
#define ENGINE_WEBKIT_REFUSED_FEATURES_H_

#include <webkit2/webkit2.h>

namespace engine {
namespace webkit {

// The program installs no download or print handler, so the engine refuses
// both: a page can neither write files nor open the native print dialog.
// Each refusal is logged with the page's origin.

// Cancels every download of `context` before anything is written.
void RefuseDownloads(WebKitWebContext* context);
// Answers `view`'s print requests without a dialog.
void RefusePrinting(WebKitWebView* view);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_REFUSED_FEATURES_H_
