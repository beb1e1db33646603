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

bool MemoryAvailable(std::size_t bytes);
void ChargeMemory(std::size_t bytes);
void ReleaseMemory(std::size_t bytes);

// Record allocation with the check: nullptr when the memory is not available.
template <class T, class... Args>
T* NewRecord(Args&&... args) {
  if (!MemoryAvailable(sizeof(T))) return nullptr;
  T* record = new (std::nothrow) T{std::forward<Args>(args)...};
  if (record != nullptr) ChargeMemory(sizeof(T));
  return record;
}

template <class T>
void DeleteRecord(T* record) {
  if (record == nullptr) return;
  delete record;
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
};

}  // namespace pn
