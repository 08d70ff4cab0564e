// The one way the alert timing, the feeds and the sound settings dialog start a sound.
#pragma once

#include <string>

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;

    // Starts playing `path` (a sound file as the settings hold it, relative to the program folder
    // or absolute) after `delayMs` milliseconds (0 for none) and returns at once. Failures are
    // silent: a file that cannot be played plays nothing.
    virtual void playSound(const std::string& path, int delayMs) = 0;
};
