#ifndef SHARED_CLIENT_MANAGER_H_
#define SHARED_CLIENT_MANAGER_H_

#include <list>

#include "engine/browser.h"

namespace shared {

// Keeps the open browsers and ends the message loop when the last one has
// closed. One instance per process, living for the whole message loop. UI
// thread only.
class ClientManager {
 public:
  ClientManager();
  ~ClientManager();
  ClientManager(const ClientManager&) = delete;
  ClientManager& operator=(const ClientManager&) = delete;

  // Null before construction and after destruction.
  static ClientManager* GetInstance();

  void OnAfterCreated(engine::RefPtr<engine::Browser> browser);
  void DoClose(engine::RefPtr<engine::Browser> browser);
  void OnBeforeClose(engine::RefPtr<engine::Browser> browser);
  void CloseAllBrowsers(bool force_close);
  bool IsClosing() const { return is_closing_; }
  size_t browser_count() const { return browser_list_.size(); }

 private:
  bool is_closing_ = false;
  std::list<engine::RefPtr<engine::Browser>> browser_list_;
};

}  // namespace shared

#endif  // SHARED_CLIENT_MANAGER_H_
