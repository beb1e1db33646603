#include "platform/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace pn {

using memory_detail::available;
using memory_detail::limited;

namespace memory_detail {

void* SlotFromNewChunk(SlotPool& pool) {
  // About 64 KB per chunk, less the heap's own header, and at least one slot.
  constexpr std::size_t kChunkBytes = 65536 - 64;
  // Slots of 48 bytes give 65472 / 48 = 1364; a slot larger than the chunk gives 0, raised to 1.
  const std::size_t slots = kChunkBytes / pool.slotSize > 0 ? kChunkBytes / pool.slotSize : 1;
  auto* chunk = static_cast<std::byte*>(std::malloc(slots * pool.slotSize));
  if (chunk == nullptr) return nullptr;
  pool.unused = chunk + pool.slotSize;
  pool.unusedEnd = chunk + slots * pool.slotSize;
  return chunk;
}

bool MakeRoomForFreeSlot(SlotPool& pool) {
  // The taken part of the queue is reused before it grows: moved out of the
  // way once it is at least half of it, so each slot is moved at most once
  // on average.
  const std::size_t waiting = pool.freeEnd - pool.freeFirst;
  if (pool.freeCapacity != 0 && pool.freeFirst >= waiting) {
    std::memmove(static_cast<void*>(pool.freeSlots), pool.freeSlots + pool.freeFirst,
                 waiting * sizeof(void*));
    pool.freeFirst = 0;
    pool.freeEnd = waiting;
    return true;
  }
  const std::size_t capacity = pool.freeCapacity == 0 ? 1024 : 2 * pool.freeCapacity;
  void* grown = std::realloc(static_cast<void*>(pool.freeSlots), capacity * sizeof(void*));
  if (grown == nullptr) return false;
  pool.freeSlots = static_cast<void**>(grown);
  pool.freeCapacity = capacity;
  return true;
}

}  // namespace memory_detail

void* AllocateBlock(std::size_t bytes) {
  if (bytes == 0 || !MemoryAvailable(bytes)) return nullptr;
  void* block = std::malloc(bytes);
  if (block != nullptr) ChargeMemory(bytes);
  return block;
}

void* AllocateBlockUnchecked(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  void* block = std::malloc(bytes);
  if (block == nullptr) throw std::bad_alloc();
  ChargeMemory(bytes);
  return block;
}

void FreeBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  std::free(block);
  // The block does not record its size: `bytes` must be the size it was allocated with, or the
  // budget drifts.
  ReleaseMemory(bytes);
}

ScopedMemoryBudget::ScopedMemoryBudget(std::size_t bytes) {
  limited = true;
  available = bytes;
}

ScopedMemoryBudget::~ScopedMemoryBudget() {
  limited = false;
  available = 0;
}

std::size_t ScopedMemoryBudget::Left() const { return available; }

ScopedRefusal::ScopedRefusal(std::size_t n) : n_(n) {
  memory_detail::checks = 0;
  memory_detail::refuseAt = n;
}

ScopedRefusal::~ScopedRefusal() {
  memory_detail::refuseAt = 0;
  memory_detail::checks = 0;
}

std::size_t ScopedRefusal::Checks() const { return memory_detail::checks; }

}  // namespace pn
