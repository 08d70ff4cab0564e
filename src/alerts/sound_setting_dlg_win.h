// The notification and sound settings dialog: for each sound slot whether it sounds and which
// file it plays, with a test play of the file shown. The settings change, and are saved, only on
// OK.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "alerts/sound_player.h"
#include "alerts/sound_settings.h"
#include "model/settings.h"
#include "ui/dialog.h"

// Lets the user pick a sound file.
class SoundFileChooser {
  public:
    virtual ~SoundFileChooser() = default;
    // The chosen file's full path, or nothing when the user cancelled. `waveOnly` offers wave
    // files alone.
    virtual std::optional<std::string> Choose(HWND owner, bool waveOnly) = 0;
};

// The system's open-file dialog. It opens in the folder of the file chosen last, for as long as
// this object lives (the gadget keeps one for the program's run).
class OpenFileSoundChooser final : public SoundFileChooser {
  public:
    std::optional<std::string> Choose(HWND owner, bool waveOnly) override;

    const std::string& LastFolder() const { return lastFolder_; }

  private:
    std::string lastFolder_;
};

// What the dialog works on, handed in by the gadget.
struct SoundSettingContext {
    Settings& settings;
    // Plays "PLAY" the way every other sound plays, settings and all.
    SoundPlayer& player;
    SoundFileChooser& chooser;
    std::string programFolder;  // ends with "\"
    // Writes the settings file; false when it could not be written.
    std::function<bool()> saveSettings;
};

// CSoundSettingDlg: dialog 173.
class CSoundSettingDlg final : public ui::Dialog {
  public:
    explicit CSoundSettingDlg(SoundSettingContext context);

    // The list's columns, as the user sees them.
    enum Column { kTickColumn, kLabelColumn, kFileColumn, kPlayColumn, kColumnCount };

  protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void FillList();
    void FitColumns();
    void OnListDoubleClick(POINT client);
    void ChooseFile(int row);
    SoundSettingRows ReadRows() const;
    std::string RowFile(int row) const;
    void SetRowFile(int row, const std::string& file) const;

    SoundSettingContext context_;
    HWND list_ = nullptr;
};
