#pragma once
#include <string>
#include <vector>

#include "game/track/CollectableLayers.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/routine/Routine.h"

namespace rs {

class Text3D;

// A layered block on the track: stacked layers that bullets wear down one after the other. Each
// hit knocks parts of the current layer loose; a broken layer throws the rest, and every thrown
// part jumps onto the conveyor a second later as a piece for the mini game. One label shows the
// sum of the layers' powers. A block whose seventh layer is its last unlocks the spread shot.
class CollectablePosition : public Behaviour {
  public:
    static constexpr int kSpreadShotLayers = 7;  // a block of exactly this many layers unlocks it
    static constexpr int kCaptionLayer = 6;      // the only layer whose captions show

    ObjectTemplate singleCollectableTemplate;
    std::vector<Material> collectableMaterials;
    int collectableLength = 0;
    std::vector<Transform*> collectableReferences;
    std::vector<int> layerPowers;
    std::vector<float> miniGameAddAmounts;
    std::vector<CollectableLayer> collectableLayers;
    float explosionForce = 0;
    float pulseAmount = 1;
    Text3D* powerText = nullptr;
    Object* questionMark = nullptr;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Builds the layers from the layer template, one per reference.
    void SetCollectableLength();
    // Writes the sum of the layers' powers on the block's label.
    void SetPowerText();
    // One hit on the current layer.
    void GetHit(float hitPower);
    // Re-seats the layers after the first with a small bounce.
    Routine Open();

    // The lists in force: the tuning document's own lists once the first frame has run.
    const std::vector<int>& LayerPowers() const {
        return layerPowersInUse_ ? *layerPowersInUse_ : layerPowers;
    }
    const std::vector<float>& MiniGameAddAmounts() const {
        return addAmountsInUse_ ? *addAmountsInUse_ : miniGameAddAmounts;
    }
    int CurrentLayerNumber() const { return currentLayerNumber; }
    bool Finished() const { return finished; }

  private:
    Routine Pulse();
    Routine SendPiecesToConveyor(RecycledVector<Object*> cells, int layerNumber);
    void ThrowPart(Object& part);
    void UseUp();

    int currentLayerNumber = 0;
    bool pulsing = false;
    bool finished = false;
    const std::vector<int>* layerPowersInUse_ = nullptr;
    const std::vector<float>* addAmountsInUse_ = nullptr;
    std::string text_;
};

}  // namespace rs
