// Handles of pictures, fonts and sounds: positive integers given in order
// from 1, never reused within a session; 0 and unknown handles find nothing.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace platform::internal {

template <typename T>
class HandleTable {
 public:
  int Add(T item) {
    const int handle = next_++;
    items_.emplace(handle, std::move(item));
    return handle;
  }
  // The handle the next Add gives.
  int Next() const { return next_; }
  T* Find(int handle) {
    if (handle <= 0) return nullptr;
    auto it = items_.find(handle);
    return it == items_.end() ? nullptr : &it->second;
  }
  bool Remove(int handle) { return items_.erase(handle) > 0; }
  // Forgets every item and starts the handles from 1 again.
  void Clear() {
    items_.clear();
    next_ = 1;
  }
  size_t Size() const { return items_.size(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

 private:
  std::unordered_map<int, T> items_;
  int next_ = 1;
};

}  // namespace platform::internal
