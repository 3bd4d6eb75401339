// The lock-free cache of free backtracking-stack blocks (see
// match/block_cache.hpp). The slot array is
// created on first use; the blocks left in it are freed at process exit.
#include "match/block_cache.hpp"

#include <array>
#include <atomic>
#include <new>

#include "limits.hpp"

namespace ostrel {
namespace re_detail {

namespace {

class block_slots {
 public:
  block_slots() noexcept {
    for (auto& slot : slots_) slot.store(nullptr, std::memory_order_relaxed);
  }
  block_slots(const block_slots&) = delete;
  block_slots& operator=(const block_slots&) = delete;
  ~block_slots() {
    for (auto& slot : slots_) ::operator delete(slot.exchange(nullptr, std::memory_order_acquire));
  }

  void* take() noexcept {
    for (auto& slot : slots_) {
      void* block = slot.load(std::memory_order_relaxed);
      if (block != nullptr &&
          slot.compare_exchange_strong(block, nullptr, std::memory_order_acquire, std::memory_order_relaxed))
        return block;
    }
    return nullptr;
  }

  bool put(void* block) noexcept {
    for (auto& slot : slots_) {
      void* empty = nullptr;
      if (slot.load(std::memory_order_relaxed) == nullptr &&
          slot.compare_exchange_strong(empty, block, std::memory_order_release, std::memory_order_relaxed))
        return true;
    }
    return false;
  }

 private:
  std::array<std::atomic<void*>, block_cache_slots> slots_;  // null or a free block
};

block_slots& cache() noexcept {
  static block_slots slots;
  return slots;
}

}  // namespace

void* take_stack_block() {
  if (void* block = cache().take()) return block;
  return ::operator new(stack_block_size);
}

void return_stack_block(void* block) noexcept {
  if (!cache().put(block)) ::operator delete(block);
}

}  // namespace re_detail
}  // namespace ostrel
