#include "game/flow/GameManager.h"

#include <vector>

#include "game/finale/FinishManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/PlayEvents.h"
#include "game/level/Tags.h"
#include "game/player/CameraRigManager.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/PlainRecord.h"
#include "platform/io/SceneValidator.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenText.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

namespace {
// Draws a list position p with 2 <= p < length and answers the entry there. A list of two or
// fewer entries has no such position: the last entry is taken instead, with a log line.
int DrawFrom(const std::vector<int>& candidates) {
    const int length = static_cast<int>(candidates.size());
    if (length > 2) return candidates[static_cast<std::size_t>(Random::Range(2, length))];
    Log::Printf("the random level order needs at least five scenes; taking scene %d",
                length ? candidates.back() : 0);
    return length ? candidates.back() : 0;
}

// The scene NextLevel goes to after `current`: the next in scene order, or a random one once the
// last scene has been played. Stores the random order's keys on the way.
int ChooseNextScene(int current) {
    const int count = SceneManager::SceneCount();
    if (kProgress.levelsFinished.Get() != 0) {
        std::vector<int> candidates;
        for (int i = 0; i < count; ++i) candidates.push_back(i);
        kProgress.randomizedLevels.ReplaceZero(1);
        const int old = kProgress.lastRandomScene.Get();
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (*it == old) {
                candidates.erase(it);
                break;
            }
        const int next = DrawFrom(candidates);
        kProgress.lastRandomScene.Set(next);
        return next;
    }
    if (current < count - 1) return current + 1;
    kProgress.levelsFinished.Set(1);
    std::vector<int> candidates;
    for (int i = 0; i < count - 1; ++i) candidates.push_back(i);
    kProgress.randomizedLevels.ReplaceZero(1);
    for (auto it = candidates.begin(); it != candidates.end(); ++it)
        if (*it == 0) {
            candidates.erase(it);
            break;
        }
    const int next = DrawFrom(candidates);
    kProgress.lastRandomScene.Set(next);
    return next;
}

// Scenes that failed to load since a level last woke; past the scene count, the game gives up.
int gFailedLoadsInARow = 0;
}  // namespace

void GameManager::JoinLevel() {
    LevelContext::Of(*this).flow.Join(*this);
}

void GameManager::Awake() {
    JoinLevel();
    // The start screen's control starts the level, the win screen's goes on to the next one,
    // the failure screen's plays the level again.
    Button::Bind(startCanvas, "start", [this] { StartGame(); });
    Button::Bind(winCanvas, "next", [this] { NextLevel(); });
    Button::Bind(failCanvas, "retry", [] { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); });
    // Every control of the game's screens answers a tap.
    Button::OnEveryPress([](const Button&) { GameSounds{}.Play(GameSound::Tap); });
    const std::string text = Tuning::Document(TuningKeys::GameSpecs, shippedSpecs.text);
    GameSpecs& specs = LevelContext::Of(*this).specs;
    RecordResult read = ReadPlainRecord(text, specs);
    if (!read.ok) {
        Log::Printf("GameSpecs from tuning unreadable (%s); using the shipped copy", read.error.c_str());
        read = ReadPlainRecord(shippedSpecs.text, specs);
        if (!read.ok) Log::Printf("the shipped GameSpecs is unreadable too: %s", read.error.c_str());
    }
    GameSettings::Apply();
    lifecycle_ = AppLifecycle::Listen([this](AppEvent e) {
        if (e == AppEvent::Back && Phase() == GamePhase::Waiting) AppLifecycle::RequestQuit();
    });
    Time::SetTargetFrameRate(60);
    Input::SetMultiTouchEnabled(false);
    scene().Module<RenderSettings>().textDistance = startTextDistance;
    RefreshCoinText();
    kProgress.level.ReplaceZero(1);
    if (levelText) {
        textScratch_ = "Level ";
        textScratch_ += std::to_string(kProgress.level.Get());
        levelText->SetText(textScratch_);
    }
    kProgress.levelScene.ReplaceZero(1);
    gFailedLoadsInARow = 0;
    int wanted = kProgress.levelScene.Get();
    const int count = SceneManager::SceneCount();
    if (count > 0 && (wanted < 0 || wanted >= count)) {
        // A list shorter than it was (an update shipped fewer levels) or a damaged value: as if
        // the last scene had been played, the next level comes from the random order.
        const int next = ChooseNextScene(count - 1);
        Log::Printf("stored LevelPref %d is not a scene of the list of %d; going on to scene %d", wanted,
                    count, next);
        kProgress.levelScene.Set(next);
        wanted = next;
    }
    if (wanted != SceneManager::ActiveSceneIndex()) SceneManager::LoadScene(wanted);
}

void GameManager::OnDestroy() {
    LevelContext::Of(*this).flow.Leave(*this);
}

void GameManager::Start() {
    if (CameraRigManager* cameras = LevelContext::Of(*this).cameras.get()) cameras->SetCamera(0);
}

void GameManager::Update() {
    if (Input::DevKeyDown(Key::N)) {
        NextLevel();
    } else if (Input::KeyDown(Key::R)) {
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
    }
}

void GameManager::StartGame() {
    LevelContext& level = LevelContext::Of(*this);
    if (CameraRigManager* cameras = level.cameras.get()) cameras->SetCamera(1);
    PlayEvents::LevelStarted();
    if (startCanvas) startCanvas->SetActive(false);
    scene().Module<RenderSettings>().textDistance = 0.0f;
    level.coinsAtStart = kProgress.coins.Get();
    level.startedAt = Time::TimeSinceStart();
    if (inGameCanvas) inGameCanvas->SetActive(true);
    level.SetPhase(GamePhase::Running);
    Services::Sync();  // a flush point: the level start and what was bought before it
    if (ShootingScript* gun = level.gun.get()) {
        gun->GameStarted();
    } else {
        Log::Info("the level has no gun; nothing fires");
    }
}

void GameManager::WinGame() {
    LevelContext& level = LevelContext::Of(*this);
    if (!level.Running()) return;
    // A run that broke every row of the finale counts as the row past the last.
    FinishManager* finish = level.finish.get();
    if (finish) finish->LevelWon();
    PlayEvents::LevelWon(finish ? finish->ReachedRow() : -1, kProgress.coins.Get() - level.coinsAtStart,
                         Time::TimeSinceStart() - level.startedAt);
    Services::Haptic().Success();
    level.sounds.Play(GameSound::Win);
    if (ShootingScript* gun = level.gun.get()) gun->firing.stopShooting = true;
    if (Camera* cam = Camera::Main())
        if (auto* effect = cam->object().GetComponentInChildren<ParticleSystem>()) effect->Play();
    StartRoutine(BringUp(winCanvas));
    level.SetPhase(GamePhase::Won);
    Services::Sync();  // the coins of the level are safe from a power cut
}

void GameManager::FailGame() {
    LevelContext& level = LevelContext::Of(*this);
    if (!level.Running()) return;
    StartRoutine(BringUp(failCanvas));
    level.SetPhase(GamePhase::Failed);
}

Routine GameManager::BringUp(Object* screen) {
    if (inGameCanvas) inGameCanvas->SetActive(false);
    co_await Wait(1.0f);
    if (!screen) {
        Log::Info("no end screen to bring up");
        co_return;
    }
    screen->transform().SetLocalScale(Vec3(0.0f));
    screen->SetActive(true);
    Tweens::Scale(screen->transform(), Vec3(1.0f), 0.2f);
}

void GameManager::RefreshCoinText() {
    if (!coinText) return;
    FormatWhole(kProgress.coins.Get(), textScratch_);
    coinText->SetText(textScratch_);
}

void GameManager::NextLevel() {
    const int next = ChooseNextScene(kProgress.levelScene.Get());
    kProgress.levelScene.Set(next);
    kProgress.level.Set(SaturatingAdd(kProgress.level.Get(), 1));
    Services::Sync();  // the level's end is safe from a power cut
    SceneManager::LoadScene(kProgress.levelScene.Get());
}

void GameManager::SkipFailedLevel(int failed) {
    if (++gFailedLoadsInARow > SceneManager::SceneCount()) {
        Log::Warn("no level of the scene list could be loaded; the game has nothing to play");
        return;
    }
    const int next = ChooseNextScene(failed);
    Log::Warn("level scene %d could not be loaded; going on to scene %d", failed, next);
    kProgress.levelScene.Set(next);
    SceneManager::LoadScene(next);
}

namespace {

// The popup's one screen text: on the popup or one of its children.
ScreenText* PopupText(Object& popup) {
    return popup.GetComponentInChildren<ScreenText>();
}

void PlacePopup(Object& popup, const Vec3& where, Object* inGameCanvas);

// Both reward popups: stop what the reused popup still did, show "+<amount><suffix>" in green,
// then grow it in and float it up from the place of the reward.
void ShowPopup(Object& popup, void (*format)(float, std::string&), float amount, const char* suffix,
               const Vec3& where, Object* inGameCanvas) {
    // A reused popup may still be moving, growing or fading out: all of it stops.
    Tweens::Kill(&popup.transform());
    if (ScreenText* text = PopupText(popup)) {
        Tweens::Kill(text);
        text->color = Colors::Green;
        std::string number;
        format(amount, number);
        text->SetText("+" + number + suffix);
    }
    PlacePopup(popup, where, inGameCanvas);
}

void PlacePopup(Object& popup, const Vec3& where, Object* inGameCanvas) {
    // On screen where the reward was earned, as a child of the in-run screen.
    const Vec2 at = Camera::Main() ? Camera::Main()->WorldToCanvasPoint(where) : Vec2(0.0f);
    if (inGameCanvas) popup.transform().SetParent(&inGameCanvas->transform(), false);
    popup.transform().SetLocalPosition(Vec3(at, 0.0f));
    popup.transform().SetLocalScale(Vec3(0.0f));
    Tweens::Scale(popup.transform(), Vec3(0.8f), 0.2f);
    Tweens::LocalMoveY(popup.transform(), at.y + 300.0f, 1.4f);
}

void FadePopup(Object& popup) {
    if (ScreenText* text = PopupText(popup))
        Tweens::Color(
            text, &popup, [text] { return text->color; }, [text](Color c) { text->color = c; }, Colors::Clear,
            0.3f);
    Tweens::Scale(popup.transform(), Vec3(0.0f), 0.2f);
}

}  // namespace

void GameManager::PayCoins(const Vec3& at, float price, Behaviour& runner) {
    runner.StartRoutine(CoinReward(at, price));
}

Routine GameManager::CoinReward(Vec3 where, float price) {
    const LevelContext& level = LevelContext::Of(*this);
    level.sounds.Play(GameSound::Coin);
    const float reward = price * kProgress.incomeFactor.Get();
    Object* popup = level.Spawn(PoolTags::GainText, transform().Position(), IdentityQuat());
    if (popup) ShowPopup(*popup, FormatGeneral, reward, "$", where, inGameCanvas);
    const float old = kProgress.coins.Get();
    kProgress.coins.Set(old + reward);
    const float balance = kProgress.coins.Get();
    // Captures that fit in the tween's callbacks, so a pickup allocates nothing. A count-up still
    // running on the slot (eight pickups ago) finishes at once.
    float* shown = &shownCoins_[nextShownCoins_++ % shownCoins_.size()];
    Tweens::Kill(shown, true);
    *shown = old;
    Tweens::Float(
        shown, &object(), [shown] { return *shown; },
        [this, shown](float v) {
            *shown = v;
            if (coinText) {
                FormatGeneral(v, textScratch_);
                coinText->SetText(textScratch_);
            }
        },
        balance, 0.2f)
        .OnComplete([this] {
            RefreshCoinText();
            PunchCoinCounter();
        });
    co_await Wait(1.0f);
    if (popup) FadePopup(*popup);
}

void GameManager::PunchCoinCounter() {
    Transform* counter = coinCounter ? coinCounter : (coinText ? &coinText->transform() : nullptr);
    if (counter) Tweens::PunchScale(*counter, Vec3(kCoinPunch), 0.3f, 6, 0.5f);
}

Routine GameManager::PowerReward(Vec3 where, float price) {
    Object* popup = LevelContext::Of(*this).Spawn(PoolTags::PowerAddText, where, IdentityQuat());
    if (popup) ShowPopup(*popup, FormatOneDecimal, price, " Power", where, inGameCanvas);
    co_await Wait(1.0f);
    if (popup) FadePopup(*popup);
}

GamePhase GameManager::Phase() const {
    return LevelContext::Of(*this).Phase();
}

RS_LEVEL_ROLE(GameManager, "the game flow", ToPlay);

RS_REGISTER_COMPONENT(GameManager) {
    RegisterSceneListRule([](const std::vector<std::string>& scenes, SetupReport& r) {
        r.Require(scenes.size() >= GameManager::kMinScenesForRandomOrder, "scenes",
                  "the random level order needs at least " +
                      std::to_string(GameManager::kMinScenesForRandomOrder) + " scenes, the list has " +
                      std::to_string(scenes.size()));
    });
    type.Field("startCanvas", &GameManager::startCanvas)
        .Field("inGameCanvas", &GameManager::inGameCanvas)
        .Field("winCanvas", &GameManager::winCanvas)
        .Field("failCanvas", &GameManager::failCanvas)
        .Field("coinText", &GameManager::coinText)
        .Field("levelText", &GameManager::levelText)
        .Field("coinCounter", &GameManager::coinCounter)
        .Field("conveyorSpeed", &GameManager::conveyorSpeed)
        .Field("coveyorPosition", &GameManager::conveyorLine)
        .Field("bulletPowerNeededForNewMaterials", &GameManager::bulletPowerNeededForNewMaterials,
               FieldRange{0, 1e9})
        .Field("bulletTipColors", &GameManager::bulletTipColors)
        .Field("_defaultGameSpecs", &GameManager::shippedSpecs)
        .Field("startTextDistance", &GameManager::startTextDistance)
        .Rule([](const GameManager& gm, SetupReport& r) {
            r.Require(gm.startCanvas, "startCanvas", "the level needs a start screen");
            r.Require(gm.inGameCanvas, "inGameCanvas", "the level needs an in-run screen");
            r.Require(gm.winCanvas, "winCanvas", "the level needs a win screen");
            r.Require(gm.coinText, "coinText", "the coin balance needs a text");
            r.Require(gm.levelText, "levelText", "the level number needs a text");
            r.Require(!gm.shippedSpecs.text.empty(), "_defaultGameSpecs",
                      "the shipped GameSpecs document is missing");
            r.Require(Button::FindIn(gm.startCanvas, "start") != nullptr, "startCanvas",
                      "the start screen needs a button with the action \"start\"");
            r.Require(Button::FindIn(gm.winCanvas, "next") != nullptr, "winCanvas",
                      "the win screen needs a button with the action \"next\"");
            BulletScript::TipColorsRule(gm, r);
        });
}

}  // namespace rs
