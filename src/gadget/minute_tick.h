// The work of the gadget's one-minute timer, counted in ticks: feeds fetched every 10 or 15
// minutes, the access report at the first tick and every two hours, the time correction every
// half hour while it is switched on.
#pragma once

struct MinuteTickWork {
    bool news = false;
    bool notices = false;
    bool indicators = false;
    bool accessReport = false;
    bool timeCorrection = false;
};

class MinuteTickCounters {
  public:
    static constexpr int kNewsTicks = 10;
    static constexpr int kNoticeTicks = 10;
    static constexpr int kIndicatorTicks = 15;
    static constexpr int kAccessReportTicks = 120;
    static constexpr int kTimeCorrectionTicks = 30;

    // One tick: what is due now. Each counter starts again from 0 when it fires.
    MinuteTickWork Tick(bool autoTimeAdjust);

  private:
    int news_ = 0;
    int notices_ = 0;
    int indicators_ = 0;
    int accessReport_ = kAccessReportTicks;  // so the first report goes out on the first tick
    int timeCorrection_ = 0;
};
