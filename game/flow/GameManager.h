#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/flow/GameSpecs.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Object.h"
#include "platform/io/TextAsset.h"
#include "platform/render/Material.h"
#include "platform/routine/Routine.h"

namespace rs {

class ScreenText;

// Where a level stands: on the start screen, running (`started`), or ended by a win or a failure.
enum class GamePhase { Waiting, Running, Won, Failed };
// "waiting", "running", "won", "failed": the names the headless summary prints.
const char* PhaseName(GamePhase phase);

// The one controller of a level: loads the tuning document, restores the level number and coin
// balance, makes sure the stored scene is the one running, and holds the level's phase
// (waiting, running while `started`, won or failed). Chooses the next scene on NextLevel.
class GameManager : public Behaviour {
  public:
    static GameManager* instance;
    // The random level order after the last level draws from the scene list; fewer scenes than
    // this leave it nothing to draw from (validate reports such a list).
    static constexpr std::size_t kMinScenesForRandomOrder = 5;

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
    // The stored coin balance when the level started (after the start screen's purchases): what
    // the level has earned is the balance now less this.
    float coinsAtStart = 0;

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

    GamePhase Phase() const;

  private:
    GamePhase ended_ = GamePhase::Waiting;  // Won or Failed once the level has ended
    AppLifecycle::Subscription lifecycle_;  // the back key on the start screen ends the app
    std::string textScratch_;
    // The shown values of coin count-ups (several may overlap), taken in turn.
    std::array<float, 8> shownCoins_{};
    std::size_t nextShownCoins_ = 0;
};

}  // namespace rs
