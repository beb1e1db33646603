// The fuzzer's input as the model file reader's source of bytes.
#pragma once

#include <algorithm>
#include <cstring>

#include "model/pncase.h"

namespace pn::fuzz {

class BytesSource final : public ByteSource {
 public:
  BytesSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Read(std::uint8_t* into, std::size_t size) override {
    const std::size_t n = std::min(size, size_ - position_);
    if (n != 0) std::memcpy(into, data_ + position_, n);
    position_ += n;
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace pn::fuzz
