#ifndef ENGINE_WEBKIT_BROWSER_SNAPSHOT_H_
#define ENGINE_WEBKIT_BROWSER_SNAPSHOT_H_

#include <cstdint>
#include <string>

#include "engine/browser.h"
#include "engine/client.h"

namespace engine {
namespace webkit {

class WebKitBrowser;

// A browser as the IO thread sees it: its identifier, its client and a
// snapshot of its main frame, taken on the UI thread and never changed
// afterwards (a new snapshot replaces it when the main frame's URL
// changes). What needs the browser itself (its host, reloading) belongs to
// the UI thread and is not part of a snapshot: asking for it fails a check.
class BrowserSnapshot : public Browser {
 public:
  // UI thread.
  static RefPtr<BrowserSnapshot> Take(WebKitBrowser* browser);

  RefPtr<BrowserHost> GetHost() override;
  RefPtr<Frame> GetMainFrame() override { return main_frame_; }
  int GetIdentifier() override { return id_; }
  bool IsSame(RefPtr<Browser> that) override {
    return that && that->GetIdentifier() == id_;
  }
  void Reload() override;

  const RefPtr<Client>& client() const { return client_; }

 private:
  BrowserSnapshot(int id, RefPtr<Client> client, RefPtr<Frame> main_frame)
      : id_(id),
        client_(std::move(client)),
        main_frame_(std::move(main_frame)) {}

  const int id_;
  const RefPtr<Client> client_;
  const RefPtr<Frame> main_frame_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_BROWSER_SNAPSHOT_H_
