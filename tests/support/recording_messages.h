// A message sink that keeps what it was told, for the tests to look at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"

class RecordingMessages : public MessageSink {
  public:
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    std::vector<std::string> errors;
};
