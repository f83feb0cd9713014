#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Object.h"
#include "platform/io/TextAsset.h"
#include "platform/render/Material.h"
#include "platform/routine/Routine.h"

namespace rs {

class ScreenText;

// The one controller of a level, at the top of the game: it runs the screens and the level order.
// As it wakes it reads the GameSpecs document into the level, restores the level number and coin
// balance and makes sure the stored scene is the one running; it sets the level's phase (the start
// control starts the level, a win or a failure ends it) and chooses the next scene on NextLevel.
// The level's objects reach it through the level context, as its flow.
class GameManager : public Behaviour, public LevelFlow {
  public:
    // The random level order after the last level draws from the scene list; fewer scenes than
    // this leave it nothing to draw from (validate reports such a list).
    static constexpr std::size_t kMinScenesForRandomOrder = 5;

    Object* startCanvas = nullptr;
    Object* inGameCanvas = nullptr;
    Object* winCanvas = nullptr;
    Object* failCanvas = nullptr;
    ScreenText* coinText = nullptr;
    ScreenText* levelText = nullptr;
    // Punched when coins land on it (a coin count-up ends); without one, the coin text is.
    Transform* coinCounter = nullptr;
    float conveyorSpeed = 0;
    Transform* conveyorLine = nullptr;
    std::vector<int> bulletPowerNeededForNewMaterials;
    std::vector<Material> bulletTipColors;
    TextAsset shippedSpecs;
    // On the start screen, 3D texts farther than this from the camera stay hidden (0: all show):
    // the labels far down the track would otherwise stand among the title and its controls.
    float startTextDistance = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void WinGame() override;
    void FailGame();
    void NextLevel();
    // The engine could not build the scene `failed`: go on to the scene NextLevel would choose after
    // it (without counting a level), until one loads. The app hands this to Engine::OnSceneFailed.
    static void SkipFailedLevel(int failed);
    void RefreshCoinText() override;
    void PayCoins(const Vec3& at, float price, Behaviour& runner) override;
    Routine BringUp(Object* screen);
    Routine CoinReward(Vec3 where, float price);
    // The coin counter's punch as coins land on it: its scale swells by this share and settles.
    static constexpr float kCoinPunch = 0.18f;
    void PunchCoinCounter();
    Routine PowerReward(Vec3 where, float price);

    GamePhase Phase() const;

    Transform* ConveyorLine() const override { return conveyorLine; }
    float ConveyorSpeed() const override { return conveyorSpeed; }
    const std::vector<int>& TipThresholds() const override { return bulletPowerNeededForNewMaterials; }
    const std::vector<Material>& TipColors() const override { return bulletTipColors; }
    const TextAsset& ShippedGameSpecs() const override { return shippedSpecs; }

  protected:
    // Joins the level as its flow; the test levels' managers do only this.
    void JoinLevel();

  private:
    AppLifecycle::Subscription lifecycle_;  // the back key on the start screen ends the app
    std::string textScratch_;
    // The shown values of coin count-ups (several may overlap), taken in turn.
    std::array<float, 8> shownCoins_{};
    std::size_t nextShownCoins_ = 0;
};

}  // namespace rs
