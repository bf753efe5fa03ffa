// An origin whose bytes count what is read of them: how many reads and how
// many bytes, over every source it opens. For tests and benchmarks of what the
// reader reads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/ByteSource.h"

namespace facetwell::testing {

struct ReadCount {
  int64_t reads = 0;
  int64_t bytes = 0;
};

class CountingOrigin : public ByteOrigin {
 public:
  explicit CountingOrigin(std::shared_ptr<const ByteOrigin> inner)
      : inner_(std::move(inner)), count_(std::make_shared<ReadCount>()) {}

  std::unique_ptr<ByteSource> Open() const override {
    return std::make_unique<Counting>(inner_->Open(), count_);
  }
  const ReadCount& count() const { return *count_; }
  void Reset() const { *count_ = {}; }

 private:
  class Counting : public ByteSource {
   public:
    Counting(std::unique_ptr<ByteSource> inner, std::shared_ptr<ReadCount> count)
        : inner_(std::move(inner)), count_(std::move(count)) {}
    int64_t Size() const override { return inner_->Size(); }
    size_t ReadAt(int64_t offset, std::span<uint8_t> out) override {
      const size_t got = inner_->ReadAt(offset, out);
      ++count_->reads;
      count_->bytes += static_cast<int64_t>(got);
      return got;
    }

   private:
    std::unique_ptr<ByteSource> inner_;
    std::shared_ptr<ReadCount> count_;
  };

  std::shared_ptr<const ByteOrigin> inner_;
  std::shared_ptr<ReadCount> count_;
};

}  // namespace facetwell::testing
