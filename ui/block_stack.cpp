#include "ui/block_stack.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"

namespace pn {

namespace {

struct SavedBlock {
  void* data = nullptr;  // none for an empty block
  std::size_t length = 0;
  SavedBlock* older = nullptr;
  SavedBlock* newer = nullptr;
};

SavedBlock* top = nullptr;
SavedBlock* bottom = nullptr;

void RemoveTop() {
  SavedBlock* entry = top;
  top = entry->older;
  if (top != nullptr) {
    top->newer = nullptr;
  } else {
    bottom = nullptr;
  }
  FreeBlock(entry->data, entry->length);
  DeleteRecord(entry);
}

}  // namespace

void PushBlock(const void* data, std::size_t size) {
  if (!MemoryAvailable(sizeof(SavedBlock) + size)) return;
  SavedBlock* entry = NewRecord<SavedBlock>();
  if (entry == nullptr) return;
  if (size > 0) {
    entry->data = AllocateBlock(size);
    if (entry->data == nullptr) {
      DeleteRecord(entry);
      return;
    }
    std::memcpy(entry->data, data, size);
  }
  entry->length = size;
  entry->older = top;
  if (top != nullptr) {
    top->newer = entry;
  } else {
    bottom = entry;
  }
  top = entry;
}

void PopBlock(void* data, std::size_t size) {
  if (top == nullptr) return;
  std::size_t count = std::min(size, top->length);
  if (count > 0) std::memcpy(data, top->data, count);
  RemoveTop();
}

void FreeBlocks() {
  while (top != nullptr) RemoveTop();
}

}  // namespace pn
