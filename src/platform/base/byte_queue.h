#pragma once
// The line driver's output buffer: bytes go in at the tail and out at the
// head, in storage that is moved up or grown only when the tail reaches its
// end, so that putting in one byte is one store.
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace doorkit::internal {

class ByteQueue {
 public:
  size_t Size() const { return tail_ - head_; }
  std::string_view View() const { return {bytes_.data() + head_, Size()}; }

  void Push(char c) {
    if (tail_ == bytes_.size()) MakeRoom(1);
    bytes_[tail_++] = c;
  }
  void Append(std::string_view s) {
    if (s.empty()) return;
    if (bytes_.size() - tail_ < s.size()) MakeRoom(s.size());
    std::memcpy(bytes_.data() + tail_, s.data(), s.size());
    tail_ += s.size();
  }
  // n bytes have left from the head.
  void Drop(size_t n) {
    head_ += n;
    if (head_ == tail_) head_ = tail_ = 0;
  }
  // Keeps only the first n bytes.
  void Keep(size_t n) { tail_ = head_ + n; }
  void Clear() { head_ = tail_ = 0; }
  // Storage for n bytes at once, so that a queue that never holds more is
  // never grown step by step (each step leaves the last one's block behind).
  void Reserve(size_t n) {
    if (bytes_.size() >= n) return;
    MakeRoom(0);  // what is held moves to the front
    bytes_.resize(n);
  }

 private:
  [[gnu::noinline]] void MakeRoom(size_t n) {
    const size_t size = Size();
    if (head_ > 0 && size > 0) std::memmove(bytes_.data(), bytes_.data() + head_, size);
    head_ = 0;
    tail_ = size;
    if (bytes_.size() - tail_ < n) bytes_.resize(2 * (size + n));
  }

  std::vector<char> bytes_;
  size_t head_ = 0, tail_ = 0;
};

}  // namespace doorkit::internal
