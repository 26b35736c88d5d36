#pragma once
// An entry of one of the kit's callback tables (the *_calls.h headers)
// replaced for a test's scope and put back as the scope ends: the tables
// are wiring, which no reset restores.
#include <type_traits>

template <typename Call>
class ScopedCall {
 public:
  ScopedCall(Call& entry, std::type_identity_t<Call> replacement) : entry_(entry), saved_(entry) {
    entry_ = replacement;
  }
  ~ScopedCall() { entry_ = saved_; }
  ScopedCall(const ScopedCall&) = delete;
  ScopedCall& operator=(const ScopedCall&) = delete;

 private:
  Call& entry_;
  Call saved_;
};
