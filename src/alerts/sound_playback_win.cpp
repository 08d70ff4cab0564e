#include "alerts/sound_playback_win.h"

#include <mmsystem.h>
#include <process.h>

#include <atomic>
#include <utility>

#include "alerts/media_playback.h"
#include "common/wide_win.h"
#include "ui/app_messages.h"

struct SoundPlayback::Shared {
    std::shared_ptr<MediaControl> media;
    std::shared_ptr<Sleeper> sleeper;
    // Taken and incremented by the threads, so overlapping sounds never share an alias.
    std::atomic<uint32_t> aliasCounter{0};
};

// Handed from playSound to its thread, which frees it before the sound starts.
struct SoundPlayback::Job {
    std::string path;  // absolute
    int delayMs;
    uintptr_t identity;
    HWND window;
    std::shared_ptr<Shared> shared;
};

void MciMediaControl::Send(const std::string& command) {
    mciSendStringW(Widen(command).c_str(), nullptr, 0, nullptr);
}

void MciMediaControl::PlayWaveFile(const std::string& path) {
    PlaySoundW(Widen(path).c_str(), nullptr, SND_ASYNC | SND_FILENAME);
}

SoundPlayback::SoundPlayback(const Settings& settings, std::string programFolder,
                             std::shared_ptr<MediaControl> media, std::shared_ptr<Sleeper> sleeper)
    : settings_(settings),
      programFolder_(std::move(programFolder)),
      shared_(std::make_shared<Shared>()) {
    shared_->media = std::move(media);
    shared_->sleeper = std::move(sleeper);
}

SoundPlayback::~SoundPlayback() {
    CloseAll();
}

void SoundPlayback::playSound(const std::string& path, int delayMs) {
    std::string absolute = AbsoluteSoundPath(path, programFolder_);
    if (settings_.playSoundDirect != 0) {
        shared_->media->PlayWaveFile(absolute);
        return;
    }
    // A serial number rather than the job's address identifies the playback: the thread frees
    // its job at once, and the next job may get the same address while the first still plays.
    const uintptr_t identity = ++lastPlayback_;
    auto job =
        std::make_unique<Job>(Job{std::move(absolute), delayMs, identity, mainWindow_, shared_});
    // Started suspended so that the table holds the handle before the thread can report done.
    const uintptr_t started = _beginthreadex(nullptr, 0, &SoundPlayback::RunPlayback, job.get(),
                                             CREATE_SUSPENDED, nullptr);
    if (started == 0) {
        return;
    }
    job.release();  // the thread's now
    const HANDLE thread = reinterpret_cast<HANDLE>(started);
    threads_[identity] = thread;
    ResumeThread(thread);
}

unsigned __stdcall SoundPlayback::RunPlayback(void* param) {
    std::unique_ptr<Job> job(static_cast<Job*>(param));
    const std::string path = std::move(job->path);
    const int delayMs = job->delayMs;
    const uintptr_t identity = job->identity;
    const HWND window = job->window;
    const std::shared_ptr<Shared> shared = std::move(job->shared);
    job.reset();

    // A negative delay would be a wait of about 49 days.
    if (delayMs > 0) {
        shared->sleeper->Wait(delayMs);
    }
    const std::string alias = MediaAlias(shared->aliasCounter.fetch_add(1));
    for (const MediaStep& step : MediaPlaybackSteps(path, alias)) {
        if (step.kind == MediaStep::Kind::Send) {
            shared->media->Send(step.command);
        } else {
            shared->sleeper->Wait(step.milliseconds);
        }
    }
    PostMessageW(window, app_message::kSoundDone, identity, 0);
    return 0;
}

bool SoundPlayback::OnSoundDone(WPARAM playback) {
    const auto entry = threads_.find(playback);
    if (entry == threads_.end()) {
        return false;
    }
    CloseHandle(entry->second);
    threads_.erase(entry);
    return true;
}

void SoundPlayback::CloseAll() {
    for (const auto& [identity, thread] : threads_) {
        CloseHandle(thread);
    }
    threads_.clear();
}
