#include "platform/memory.h"

#include <cstdlib>
#include <new>

namespace pn {

namespace {
bool limited = false;
std::size_t available = 0;
}  // namespace

bool MemoryAvailable(std::size_t bytes) { return !limited || bytes <= available; }

void ChargeMemory(std::size_t bytes) {
  if (limited) available = bytes <= available ? available - bytes : 0;
}

void ReleaseMemory(std::size_t bytes) {
  if (limited) available += bytes;
}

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

}  // namespace pn
