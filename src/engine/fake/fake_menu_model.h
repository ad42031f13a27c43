#ifndef ENGINE_FAKE_FAKE_MENU_MODEL_H_
#define ENGINE_FAKE_FAKE_MENU_MODEL_H_

#include <cstddef>

#include "engine/context_menu_handler.h"

namespace engine {
namespace fake {

class FakeMenuModel : public MenuModel {
 public:
  explicit FakeMenuModel(size_t count) : count_(count) {}
  size_t GetCount() override { return count_; }
  void Clear() override { count_ = 0; }

 private:
  size_t count_;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_MENU_MODEL_H_
