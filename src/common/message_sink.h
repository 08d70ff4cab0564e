// Where the core reports a failure the user must see; the Windows layer shows a message box with
// the product caption, tests record the texts.
#pragma once

#include <string_view>

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void ShowError(std::string_view text) = 0;
};
