// The block stack: screens park a copy of some state and take it back later.
#pragma once

#include <cstddef>

namespace pn {

void PushBlock(const void* data, std::size_t size);
void PopBlock(void* data, std::size_t size);
void FreeBlocks();  // exit action: frees what is still parked

}  // namespace pn
