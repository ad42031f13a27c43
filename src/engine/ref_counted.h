#ifndef ENGINE_REF_COUNTED_H_
#define ENGINE_REF_COUNTED_H_

#include <atomic>
#include <cstddef>
#include <utility>

namespace engine {

// Base of every shared engine object. The count is atomic because objects
// such as query callbacks are handed between threads.
class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
  // Returns true when this call dropped the last reference. The object is
  // deleted then, or later on the UI thread for one that must die there.
  bool Release() const {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
    if (!delete_on_ui_thread_ || !PostDeletionToUIThread()) delete this;
    return true;
  }
  bool HasOneRef() const { return count_.load(std::memory_order_acquire) == 1; }

 protected:
  // Where the object's destructor runs. Objects that own or touch UI-thread
  // state (browsers, frames, clients) declare kUIThread: the last release
  // on another thread then hands the deletion to the UI thread.
  enum class DeleteOn { kAnyThread, kUIThread };

  RefCounted() = default;
  explicit RefCounted(DeleteOn where)
      : delete_on_ui_thread_(where == DeleteOn::kUIThread) {}
  virtual ~RefCounted() = default;

 private:
  // False when the deletion belongs here: on the UI thread, or when no UI
  // thread runs (the web process, or the engine's threads have stopped and
  // the UI thread waits for them, so nothing there can race it).
  bool PostDeletionToUIThread() const;

  mutable std::atomic<int> count_{0};
  const bool delete_on_ui_thread_ = false;
};

// Intrusive counted reference, the engine's equivalent of a smart pointer.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
  template <typename U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <typename U>
  RefPtr(RefPtr<U>&& other) noexcept : ptr_(other.release()) {}
  ~RefPtr() {
    if (ptr_) ptr_->Release();
  }

  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  void reset() { RefPtr().swap(*this); }
  void swap(RefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }
  // Gives up ownership without releasing; the caller takes the reference.
  T* release() { return std::exchange(ptr_, nullptr); }

 private:
  T* ptr_ = nullptr;
};

template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
  return a.get() == b.get();
}
template <typename T, typename U>
bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b) {
  return a.get() != b.get();
}
template <typename T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}
template <typename T>
bool operator!=(const RefPtr<T>& a, std::nullptr_t) {
  return a.get() != nullptr;
}

template <typename T, typename... Args>
RefPtr<T> MakeRef(Args&&... args) {
  return RefPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine

#endif  // ENGINE_REF_COUNTED_H_
