#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/routine/Routine.h"

namespace rs {

// Cycles the scene's sky through its looks, one change every `delay` seconds, for ever.
class SkyboxManager : public Behaviour {
  public:
    std::vector<Material> materials;
    float delay = 10;

    void Start() override;

    int SkyboxIndex() const { return skyboxIndex; }

  private:
    Routine Cycle();
    int skyboxIndex = 0;
};

}  // namespace rs
