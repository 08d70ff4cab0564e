/*
 * Passes save results through and shows a message for the first failure only.
 */
#include "common/save_report.h"

bool SaveReport::Note(bool saved) {
    // Without a sink told_ stays false, so a later failure can still be shown.
    if (!saved && !told_ && sink_ != nullptr) {
        told_ = true;  // before showing: a message box lets the timers save again
        sink_->ShowError(SaveFailureText(folder_));
    }
    return saved;
}

std::string SaveFailureText(const std::string& folder) {
    return "設定とデータを保存できませんでした。\n"
           "保存先のフォルダ: " +
           folder +
           "\n"
           "フォルダが書き込み禁止になっていないか、ディスクの空きが足りているか、"
           "ほかのソフトがファイルを開いたままにしていないかを確認してください。\n"
           "データはティックラークの中に残り、次に保存するときにもう一度書き込まれます。";
}
