#pragma once

namespace rs {

// What the mini game's entry sensor tells when the runner arrives; the mini game's controller
// implements it.
class MiniGameEntryListener {
  public:
    virtual ~MiniGameEntryListener() = default;
    virtual void MiniGameEntered() = 0;
};

}  // namespace rs
