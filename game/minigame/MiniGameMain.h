#pragma once
#include <string>
#include <vector>

#include "game/player/MiniGameEntryListener.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rs {

class BulletCase;
class Text3D;

// The mini game at the end of a conveyor: collected pieces add power, power thresholds decide how
// many of its bullet cases stand up as targets ("+3 Row"), and when the runner arrives the shown
// cases go to the gun as new cylinders.
class MiniGameMain : public Behaviour, public MiniGameEntryListener {
  public:
    std::vector<Transform*> triplePositions;
    std::vector<Transform*> fivePositions;
    std::vector<Transform*> caseParents;
    std::vector<BulletCase*> bulletCases;
    std::vector<Object*> closeObjects;
    std::vector<int> powerNeededForMiniGame;
    int currentLevelNumber = 0;
    float currentPower = 0;
    int oldLevel = 0;
    Text3D* addAmountText = nullptr;

    void Awake() override;
    void Start() override;

    void AddPower(float amount);
    void SetText();
    void ArrangeCases();
    void MiniGameEntered() override;
    Routine GiveCases();

    // The thresholds in force: the tuning document's own list once the first frame has run (but on
    // level 1, where the designer's list stays).
    const std::vector<int>& PowerNeeded() const {
        return thresholdsInUse_ ? *thresholdsInUse_ : powerNeededForMiniGame;
    }
    bool Entered() const { return entered_; }

  private:
    const std::vector<int>* thresholdsInUse_ = nullptr;
    bool entered_ = false;
    std::string text_;
};

}  // namespace rs
