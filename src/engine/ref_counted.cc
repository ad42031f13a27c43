#include "engine/ref_counted.h"

#include "engine/thread.h"

namespace engine {

bool RefCounted::PostDeletionToUIThread() const {
  if (CurrentlyOn(TID_UI)) return false;
  return PostTask(TID_UI, [this] { delete this; });
}

}  // namespace engine
