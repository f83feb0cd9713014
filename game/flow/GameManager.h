#pragma once
#include <string>
#include <vector>

#include "game/flow/GameSpecs.h"
#include "platform/core/Object.h"
#include "platform/io/TextAsset.h"
#include "platform/render/Material.h"
#include "platform/routine/Routine.h"

namespace rs {

class ScreenText;

// The one controller of a level: loads the tuning document, restores the level number and coin
// balance, makes sure the stored scene is the one running, and holds the level's phase
// (waiting, running while `started`, won or failed). Chooses the next scene on NextLevel.
class GameManager : public Behaviour {
  public:
    static GameManager* instance;

    Object* startCanvas = nullptr;
    Object* inGameCanvas = nullptr;
    Object* winCanvas = nullptr;
    Object* failCanvas = nullptr;
    ScreenText* coinText = nullptr;
    ScreenText* levelText = nullptr;
    bool started = false;
    float conveyorSpeed = 0;
    Transform* coveyorPosition = nullptr;
    std::vector<int> bulletPowerNeededForNewMaterials;
    std::vector<Material> bulletTipColors;
    TextAsset _defaultGameSpecs;
    GameSpecs _gameSpecs;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void WinGame();
    void FailGame();
    void NextLevel();
    // The engine could not build the scene `failed`: go on to the scene NextLevel would choose after
    // it (without counting a level), until one loads. The app hands this to Engine::OnSceneFailed.
    static void SkipFailedLevel(int failed);
    void RefreshCoinText();
    Routine CanvasSummon(Object* canvasToSummon);
    Routine InstNewMoney(Vec3 instPos, float price);
    Routine InstPowerAmountText(Vec3 instPos, float price);

    // What the level is doing, for the headless summary: "waiting", "running", "won", "failed".
    const char* Phase() const;

  private:
    enum class Ended { No, Won, Failed };
    Ended ended_ = Ended::No;
    std::string textScratch_;
};

}  // namespace rs
