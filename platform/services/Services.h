#pragma once
// The installed services, reached by the game. Before anything is installed each one is a fresh
// in-memory service. Installing replaces them: references taken earlier must not be kept.
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/RumbleDevice.h"
#include "platform/services/TuningConfig.h"

namespace rs::Services {

PrefsStore& Prefs();
TuningConfig& Tuning();
Analytics& Events();
Haptics& Haptic();

// A null argument installs the in-memory service in its place.
void Install(std::unique_ptr<PrefsStore> prefs, std::unique_ptr<TuningConfig> tuning,
             std::unique_ptr<Analytics> events, std::unique_ptr<Haptics> haptics);
void InstallInMemory();

// The frame's flush points (a level starts or is won, a purchase, the app going to the background
// or quitting): stored progress and the events so far are made safe from a power cut. Without a
// writer thread this is where they are written; with one it returns at once.
void Sync();

// Frame thread, when a scene has been built and before it wakes: remote tuning that arrived
// since the last scene load takes effect now (see TuningConfig::SceneLoading).
void SceneLoading();
// Has `engine` call SceneLoading() for every scene it loads, and drive the analytics' batch timer
// with its frames (Analytics::Tick).
void FollowSceneLoads(Engine& engine);

// From now on, the app's lifecycle (AppLifecycle) reaches the installed services: losing focus
// or going to the background pauses the sound, saves the progress and sends the events waiting
// (waiting for the disk in the background, and when the app is ended); coming back lets the sound
// go on. Once is enough.
void FollowAppLifecycle();

// Lets the installed haptics rumble `device` (null: none). The window code calls it when a
// controller connects or goes. False when the installed haptics cannot rumble.
bool SetRumbleDevice(RumbleDevice* device);

// Sound. Before anything is installed (and after InstallInMemory) it only records what plays.
Audio& Sound();
// A null argument installs the recording one in its place.
void InstallSound(std::unique_ptr<Audio> sound);
// Lets the installed sound play into `device` (null: none). The window code calls it. False when
// the installed sound cannot play into a device or the device did not open (the game plays on).
bool SetAudioDevice(AudioDevice* device);

}  // namespace rs::Services
