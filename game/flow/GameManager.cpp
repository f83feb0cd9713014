#include "game/flow/GameManager.h"

#include <vector>

#include "game/Tags.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GameSounds.h"
#include "game/player/CameraRigManager.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ObjectPooler.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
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
#include "platform/render/ScreenText.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

GameManager* GameManager::instance = nullptr;

namespace {
PrefsStore& Prefs() {
    return Services::Prefs();
}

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
    if (Prefs().GetInt("LevelsFinished") != 0) {
        std::vector<int> candidates;
        for (int i = 0; i < count; ++i) candidates.push_back(i);
        if (Prefs().GetInt("RandomizedLevels") == 0) Prefs().SetInt("RandomizedLevels", 1);
        const int old = Prefs().GetInt("OldRandomLevel");
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (*it == old) {
                candidates.erase(it);
                break;
            }
        const int next = DrawFrom(candidates);
        Prefs().SetInt("OldRandomLevel", next);
        return next;
    }
    if (current < count - 1) return current + 1;
    Prefs().SetInt("LevelsFinished", 1);
    std::vector<int> candidates;
    for (int i = 0; i < count - 1; ++i) candidates.push_back(i);
    if (Prefs().GetInt("RandomizedLevels") == 0) Prefs().SetInt("RandomizedLevels", 1);
    for (auto it = candidates.begin(); it != candidates.end(); ++it)
        if (*it == 0) {
            candidates.erase(it);
            break;
        }
    const int next = DrawFrom(candidates);
    Prefs().SetInt("OldRandomLevel", next);
    return next;
}

// Scenes that failed to load since a level last woke; past the scene count, the game gives up.
int gFailedLoadsInARow = 0;
}  // namespace

void GameManager::Awake() {
    instance = this;
    // The start screen's control starts the level, the win screen's goes on to the next one,
    // the failure screen's plays the level again.
    Button::Bind(startCanvas, "start", [this] { StartGame(); });
    Button::Bind(winCanvas, "next", [this] { NextLevel(); });
    Button::Bind(failCanvas, "retry", [] { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); });
    const std::string text = Services::Tuning().GetString("GameSpecs", _defaultGameSpecs.text);
    RecordResult read = ReadPlainRecord(text, _gameSpecs);
    if (!read.ok) {
        Log::Printf("GameSpecs from tuning unreadable (%s); using the shipped copy", read.error.c_str());
        read = ReadPlainRecord(_defaultGameSpecs.text, _gameSpecs);
        if (!read.ok) Log::Printf("the shipped GameSpecs is unreadable too: %s", read.error.c_str());
    }
    GameSettings::Apply();
    lifecycle_ = AppLifecycle::Listen([this](AppEvent e) {
        if (e == AppEvent::Back && Phase() == GamePhase::Waiting) AppLifecycle::RequestQuit();
    });
    Time::SetTargetFrameRate(60);
    Input::SetMultiTouchEnabled(false);
    RefreshCoinText();
    if (Prefs().GetInt("Level") == 0) Prefs().SetInt("Level", 1);
    if (levelText) {
        textScratch_ = "Level ";
        textScratch_ += std::to_string(Prefs().GetInt("Level"));
        levelText->SetText(textScratch_);
    }
    if (Prefs().GetInt("LevelPref") == 0) Prefs().SetInt("LevelPref", 1);
    gFailedLoadsInARow = 0;
    int wanted = Prefs().GetInt("LevelPref");
    const int count = SceneManager::SceneCount();
    if (count > 0 && (wanted < 0 || wanted >= count)) {
        // A list shorter than it was (an update shipped fewer levels) or a damaged value: as if
        // the last scene had been played, the next level comes from the random order.
        const int next = ChooseNextScene(count - 1);
        Log::Printf("stored LevelPref %d is not a scene of the list of %d; going on to scene %d", wanted,
                    count, next);
        Prefs().SetInt("LevelPref", next);
        wanted = next;
    }
    if (wanted != SceneManager::ActiveSceneIndex()) SceneManager::LoadScene(wanted);
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    if (CameraRigManager::instance) CameraRigManager::instance->SetCam(0);
}

void GameManager::Update() {
    if (Input::DevKeyDown(Key::N)) {
        NextLevel();
    } else if (Input::KeyDown(Key::R)) {
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
    }
}

void GameManager::StartGame() {
    if (CameraRigManager::instance) CameraRigManager::instance->SetCam(1);
    Services::Events().LevelStarted(Prefs().GetInt("Level"));
    if (startCanvas) startCanvas->SetActive(false);
    coinsAtStart = Prefs().GetFloat("Coin");
    if (inGameCanvas) inGameCanvas->SetActive(true);
    started = true;
    Services::Sync();  // a flush point: the level start and what was bought before it
    if (ShootingScript* gun = ShootingScript::instance) {
        gun->StartRoutine(gun->RotateToNext());
    } else {
        Log::Info("the level has no gun; nothing fires");
    }
}

void GameManager::WinGame() {
    if (!started) return;
    Services::Events().LevelCompleted(Prefs().GetInt("Level"));
    Services::Haptic().Success();
    GameSounds::Play(GameSound::Win);
    if (ShootingScript::instance) ShootingScript::instance->stopShooting = true;
    if (Camera* cam = Camera::Main())
        if (auto* effect = cam->object().GetComponentInChildren<ParticleSystem>()) effect->Play();
    ended_ = GamePhase::Won;
    StartRoutine(CanvasSummon(winCanvas));
    started = false;
    Services::Sync();  // the coins of the level are safe from a power cut
}

void GameManager::FailGame() {
    if (!started) return;
    ended_ = GamePhase::Failed;
    StartRoutine(CanvasSummon(failCanvas));
    started = false;
}

Routine GameManager::CanvasSummon(Object* canvasToSummon) {
    if (inGameCanvas) inGameCanvas->SetActive(false);
    co_await Wait(1.0f);
    if (!canvasToSummon) {
        Log::Info("no end screen to bring up");
        co_return;
    }
    canvasToSummon->transform().SetLocalScale(Vec3(0.0f));
    canvasToSummon->SetActive(true);
    Tweens::Scale(canvasToSummon->transform(), Vec3(1.0f), 0.2f);
}

void GameManager::RefreshCoinText() {
    if (!coinText) return;
    FormatWhole(Prefs().GetFloat("Coin"), textScratch_);
    coinText->SetText(textScratch_);
}

void GameManager::NextLevel() {
    const int next = ChooseNextScene(Prefs().GetInt("LevelPref"));
    Prefs().SetInt("LevelPref", next);
    Prefs().SetInt("Level", Prefs().GetInt("Level") + 1);
    Services::Sync();  // the level's end is safe from a power cut
    SceneManager::LoadScene(Prefs().GetInt("LevelPref"));
}

void GameManager::SkipFailedLevel(int failed) {
    if (++gFailedLoadsInARow > SceneManager::SceneCount()) {
        Log::Warn("no level of the scene list could be loaded; the game has nothing to play");
        return;
    }
    const int next = ChooseNextScene(failed);
    Log::Warn("level scene %d could not be loaded; going on to scene %d", failed, next);
    Prefs().SetInt("LevelPref", next);
    SceneManager::LoadScene(next);
}

namespace {

// The popup's one screen text: on the popup or one of its children.
ScreenText* PopupText(Object& popup) {
    return popup.GetComponentInChildren<ScreenText>();
}

void PlacePopup(Object& popup, const Vec3& instPos, Object* inGameCanvas);

// Both reward popups: stop what the reused popup still did, show "+<amount><suffix>" in green,
// then grow it in and float it up from the place of the reward.
void ShowPopup(Object& popup, void (*format)(float, std::string&), float amount, const char* suffix,
               const Vec3& instPos, Object* inGameCanvas) {
    // A reused popup may still be moving, growing or fading out: all of it stops.
    Tweens::Kill(&popup.transform());
    if (ScreenText* text = PopupText(popup)) {
        Tweens::Kill(text);
        text->color = Colors::Green;
        std::string number;
        format(amount, number);
        text->SetText("+" + number + suffix);
    }
    PlacePopup(popup, instPos, inGameCanvas);
}

void PlacePopup(Object& popup, const Vec3& instPos, Object* inGameCanvas) {
    // On screen where the reward was earned, as a child of the in-run screen.
    const Vec2 at = Camera::Main() ? Camera::Main()->WorldToCanvasPoint(instPos) : Vec2(0.0f);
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

Routine GameManager::InstNewMoney(Vec3 instPos, float price) {
    GameSounds::Play(GameSound::Coin);
    const float reward = price * Prefs().GetFloat("IncomeMultiplier");
    Object* popup = ObjectPooler::instance ? ObjectPooler::instance->SpawnFromPool(
                                                 PoolTags::GainText, transform().Position(), IdentityQuat())
                                           : nullptr;
    if (popup) ShowPopup(*popup, FormatGeneral, reward, "$", instPos, inGameCanvas);
    const float old = Prefs().GetFloat("Coin");
    Prefs().SetFloat("Coin", old + reward);
    const float balance = Prefs().GetFloat("Coin");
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
        .OnComplete([this] { RefreshCoinText(); });
    co_await Wait(1.0f);
    if (popup) FadePopup(*popup);
}

Routine GameManager::InstPowerAmountText(Vec3 instPos, float price) {
    ObjectPooler* pool =
        ObjectPooler::instance ? ObjectPooler::instance : scene().FindObjectOfType<ObjectPooler>();
    Object* popup = pool ? pool->SpawnFromPool(PoolTags::PowerAddText, instPos, IdentityQuat()) : nullptr;
    if (popup) ShowPopup(*popup, FormatOneDecimal, price, " Power", instPos, inGameCanvas);
    co_await Wait(1.0f);
    if (popup) FadePopup(*popup);
}

GamePhase GameManager::Phase() const {
    return started ? GamePhase::Running : ended_;
}

const char* PhaseName(GamePhase phase) {
    switch (phase) {
        case GamePhase::Running:
            return "running";
        case GamePhase::Won:
            return "won";
        case GamePhase::Failed:
            return "failed";
        case GamePhase::Waiting:
            break;
    }
    return "waiting";
}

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
        .Field("conveyorSpeed", &GameManager::conveyorSpeed)
        .Field("coveyorPosition", &GameManager::coveyorPosition)
        .Field("bulletPowerNeededForNewMaterials", &GameManager::bulletPowerNeededForNewMaterials)
        .Field("bulletTipColors", &GameManager::bulletTipColors)
        .Field("_defaultGameSpecs", &GameManager::_defaultGameSpecs)
        .Rule([](const GameManager& gm, SetupReport& r) {
            r.Require(gm.startCanvas, "startCanvas", "the level needs a start screen");
            r.Require(gm.inGameCanvas, "inGameCanvas", "the level needs an in-run screen");
            r.Require(gm.winCanvas, "winCanvas", "the level needs a win screen");
            r.Require(gm.coinText, "coinText", "the coin balance needs a text");
            r.Require(gm.levelText, "levelText", "the level number needs a text");
            r.Require(!gm._defaultGameSpecs.text.empty(), "_defaultGameSpecs",
                      "the shipped GameSpecs document is missing");
            r.Require(Button::FindIn(gm.startCanvas, "start") != nullptr, "startCanvas",
                      "the start screen needs a button with the action \"start\"");
            r.Require(Button::FindIn(gm.winCanvas, "next") != nullptr, "winCanvas",
                      "the win screen needs a button with the action \"next\"");
            r.Require(r.scene().FindObjectsOfType<GameManager>(true).size() == 1, "",
                      "a level holds exactly one GameManager");
        })
        .Rule(&BulletScript::TipColorsRule);
}

}  // namespace rs
