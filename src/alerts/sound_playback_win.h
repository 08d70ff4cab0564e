// Playing sounds on Windows: each sound on a thread of its own through the media control
// interface, or, when the settings ask for it, through the system wave player.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "alerts/sound_player.h"
#include "common/sleeper.h"
#include "model/settings.h"

// The system's sound services, a seam so that tests can record what would be played.
class MediaControl {
  public:
    virtual ~MediaControl() = default;
    // A string command of the media control interface; errors are ignored. Called on playback
    // threads, possibly on several at once.
    virtual void Send(const std::string& command) = 0;
    // Starts a wave file with the system wave player and returns at once.
    virtual void PlayWaveFile(const std::string& path) = 0;
};

class MciMediaControl final : public MediaControl {
  public:
    void Send(const std::string& command) override;
    void PlayWaveFile(const std::string& path) override;
};

// Owns the running playbacks: the alias counter and the table of thread handles. Everything but
// the threads' own work runs on the user-interface thread.
class SoundPlayback final : public SoundPlayer {
  public:
    // `settings` is read at every playSound (playSoundDirect) and must outlive this object;
    // `programFolder` ends with "\".
    SoundPlayback(const Settings& settings, std::string programFolder,
                  std::shared_ptr<MediaControl> media = std::make_shared<MciMediaControl>(),
                  std::shared_ptr<Sleeper> sleeper = std::make_shared<SystemSleeper>());
    // Closes the handles left, as CloseAll; running threads finish on their own.
    ~SoundPlayback() override;
    SoundPlayback(const SoundPlayback&) = delete;
    SoundPlayback& operator=(const SoundPlayback&) = delete;

    // The window that receives app_message::kSoundDone from playbacks started from now on.
    void SetMainWindow(HWND window) { mainWindow_ = window; }

    // With playSoundDirect the wave player starts the file at once (the delay is ignored);
    // otherwise a playback thread is started and listed. When no thread can be created, nothing
    // plays.
    void playSound(const std::string& path, int delayMs) override;

    // The handler of app_message::kSoundDone (its wParam): closes the thread's handle and removes
    // its entry. False when the playback is not listed (closed by CloseAll, or not ours).
    bool OnSoundDone(WPARAM playback);

    // Shutdown: closes the handle of every thread still listed and empties the table without
    // waiting for the threads.
    void CloseAll();

    // Playbacks whose done message has not been handled yet.
    size_t RunningCount() const { return threads_.size(); }

  private:
    struct Shared;
    struct Job;
    static unsigned __stdcall RunPlayback(void* job);

    const Settings& settings_;
    std::string programFolder_;
    // What the threads use, kept alive by every running thread: a playback may outlive this
    // object because shutdown does not wait for it.
    std::shared_ptr<Shared> shared_;
    HWND mainWindow_ = nullptr;
    uintptr_t lastPlayback_ = 0;
    std::map<uintptr_t, HANDLE> threads_;
};
