#pragma once
#include <cstddef>
#include <vector>

namespace rs {

class Object;

// A first-in-first-out queue of pooled objects on a ring buffer: taking the front and appending
// it again (what every spawn does) never allocates.
class ObjectQueue {
  public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    Object* front() const { return ring_[head_]; }
    Object* back() const { return ring_[(head_ + count_ - 1) % ring_.size()]; }
    Object* operator[](std::size_t i) const { return ring_[(head_ + i) % ring_.size()]; }

    // The queue front to back (a copy, for inspection).
    std::vector<Object*> Items() const {
        std::vector<Object*> out;
        out.reserve(count_);
        for (std::size_t i = 0; i < count_; ++i) out.push_back((*this)[i]);
        return out;
    }

    void pop_front() {
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    void push_back(Object* o) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) % ring_.size()] = o;
        ++count_;
    }

  private:
    void Grow() {
        std::vector<Object*> bigger(ring_.empty() ? 8 : ring_.size() * 2, nullptr);
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = (*this)[i];
        ring_.swap(bigger);
        head_ = 0;
    }

    std::vector<Object*> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace rs
