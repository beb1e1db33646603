// The heap check made before every record is allocated: "is a block of this
// size available? if not, the record is simply not created".
//
// Without a budget every request is granted. Tests set a budget of free bytes
// (ScopedMemoryBudget) so that the "no memory" paths can be exercised; records
// made through NewRecord / DeleteRecord and blocks made through AllocateBlock /
// FreeBlock draw on it and give it back.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace pn {

namespace memory_detail {
// The budget: while `limited`, only `available` more bytes may be taken.
inline bool limited = false;
inline std::size_t available = 0;
// For ScopedRefusal: checks asked so far, and the one to refuse (0: none).
inline std::size_t checks = 0;
inline std::size_t refuseAt = 0;
}  // namespace memory_detail

inline bool MemoryAvailable(std::size_t bytes) {
  if (memory_detail::refuseAt != 0 && ++memory_detail::checks == memory_detail::refuseAt)
    return false;
  return !memory_detail::limited || bytes <= memory_detail::available;
}
// Whether every check says yes: no budget and no refusal set.
inline bool EveryRequestGranted() {
  return !memory_detail::limited && memory_detail::refuseAt == 0;
}
inline void ChargeMemory(std::size_t bytes) {
  using namespace memory_detail;
  if (limited) available = bytes <= available ? available - bytes : 0;
}
inline void ReleaseMemory(std::size_t bytes) {
  if (memory_detail::limited) memory_detail::available += bytes;
}

namespace memory_detail {

// Records of one size come from a pool of fixed slots carved out of large
// chunks: a model of tens of thousands of cells costs a few chunk allocations
// instead of one heap allocation per cell, and a released model's slots serve
// the next one. Chunks are kept for the run. The memory check still counts
// every record. Sanitizer builds allocate each record on its own, so that
// misuse of a released record is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledRecords = false;
#else
inline constexpr bool kPooledRecords = true;
#endif

// Freed slots wait in a queue of their addresses and are taken in the order
// they were freed: a released model's cells come back to the next one in the
// order they had, one after the other in memory, where a stack would hand
// them out backwards. Taking one reads the next entry of an array, where a
// list threaded through the slots would wait on a cache miss for every
// record of a large model.
struct SlotPool {
  std::size_t slotSize;
  void** freeSlots = nullptr;
  std::size_t freeFirst = 0;  // the next one to take
  std::size_t freeEnd = 0;    // after the last one freed
  std::size_t freeCapacity = 0;
  std::byte* unused = nullptr;  // the untouched rest of the newest chunk
  std::byte* unusedEnd = nullptr;
};

// A new chunk for the pool and a slot from it; nullptr when the heap has none.
void* SlotFromNewChunk(SlotPool& pool);
// Room at the end of the queue for one more freed slot; false when the heap
// has none.
bool MakeRoomForFreeSlot(SlotPool& pool);

inline void* TakeSlot(SlotPool& pool) {
  if (pool.freeFirst != pool.freeEnd) return pool.freeSlots[pool.freeFirst++];
  if (pool.unused != pool.unusedEnd) {
    void* slot = pool.unused;
    pool.unused += pool.slotSize;
    return slot;
  }
  return SlotFromNewChunk(pool);
}

// A slot that finds no room in the queue stays unused: its record's bytes are
// still given back to the memory check.
inline void GiveSlot(SlotPool& pool, void* slot) {
  if (pool.freeEnd == pool.freeCapacity && !MakeRoomForFreeSlot(pool)) return;
  pool.freeSlots[pool.freeEnd++] = slot;
}

template <std::size_t Size, std::size_t Align>
SlotPool& PoolFor() {
  constexpr std::size_t kSize = (Size + Align - 1) / Align * Align;
  static_assert(Align <= alignof(std::max_align_t), "chunks are aligned for any ordinary type");
  static SlotPool pool{kSize};  // trivially destructible: usable by destructors at exit
  return pool;
}

}  // namespace memory_detail

// Record allocation with the check: nullptr when the memory is not available.
template <class T, class... Args>
T* NewRecord(Args&&... args) {
  if (!MemoryAvailable(sizeof(T))) return nullptr;
  T* record = nullptr;
  if constexpr (memory_detail::kPooledRecords) {
    void* slot = memory_detail::TakeSlot(memory_detail::PoolFor<sizeof(T), alignof(T)>());
    if (slot == nullptr) return nullptr;
    record = new (slot) T{std::forward<Args>(args)...};
  } else {
    record = new (std::nothrow) T{std::forward<Args>(args)...};
    if (record == nullptr) return nullptr;
  }
  ChargeMemory(sizeof(T));
  return record;
}

template <class T>
void DeleteRecord(T* record) {
  if (record == nullptr) return;
  if constexpr (memory_detail::kPooledRecords) {
    record->~T();
    memory_detail::GiveSlot(memory_detail::PoolFor<sizeof(T), alignof(T)>(), record);
  } else {
    delete record;
  }
  ReleaseMemory(sizeof(T));
}

// Raw byte blocks (row data, saved blocks). AllocateBlock checks first and gives
// nullptr when the memory is not available; size 0 gives nullptr as well.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes);
// For the few places that allocate without asking first: running out of
// memory there ends the program (std::bad_alloc). Charged like AllocateBlock
// and freed with FreeBlock; size 0 gives nullptr.
void* AllocateBlockUnchecked(std::size_t bytes);

// For tests: while it lives, only `bytes` more bytes are available.
class ScopedMemoryBudget {
 public:
  explicit ScopedMemoryBudget(std::size_t bytes);
  ~ScopedMemoryBudget();
  ScopedMemoryBudget(const ScopedMemoryBudget&) = delete;
  ScopedMemoryBudget& operator=(const ScopedMemoryBudget&) = delete;

  // What is left of it: everything given back brings it to its start again.
  std::size_t Left() const;
};

// For tests: while it lives, the n-th memory check from its start (counting
// from 1; every MemoryAvailable, NewRecord and AllocateBlock asks one) is
// refused, every other one answered as usual. Sweeping n over every check a
// piece of work makes runs each of its "no memory" paths once.
class ScopedRefusal {
 public:
  explicit ScopedRefusal(std::size_t n);
  ~ScopedRefusal();
  ScopedRefusal(const ScopedRefusal&) = delete;
  ScopedRefusal& operator=(const ScopedRefusal&) = delete;

  std::size_t Checks() const;  // asked so far
  bool Refused() const { return Checks() >= n_; }

 private:
  std::size_t n_;
};

}  // namespace pn
