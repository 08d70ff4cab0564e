// Where every save of the user's files reports whether it worked. A file that cannot be written
// keeps its data in memory and is tried again at the next save; the user is told of the first
// failure of a run only, naming the folder: a full disk would otherwise ask at every alert step.
#pragma once

#include <string>
#include <utility>

#include "common/message_sink.h"

class SaveReport {
  public:
    explicit SaveReport(std::string folder, MessageSink* sink = nullptr)
        : folder_(std::move(folder)), sink_(sink) {}

    // Failures before a sink is set are told to nobody: the first one told is the first one
    // after this call.
    void TellFailuresTo(MessageSink* sink) { sink_ = sink; }

    // Passes `saved` through; the first false of the run is told to the sink.
    bool Note(bool saved);

  private:
    std::string folder_;
    MessageSink* sink_ = nullptr;
    bool told_ = false;
};

// What the user is told the first time their data cannot be written, naming the folder.
std::string SaveFailureText(const std::string& folder);
