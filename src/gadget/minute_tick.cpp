#include "gadget/minute_tick.h"

namespace {

// Counts the tick; true, and the counter back at 0, when it reached `period`.
bool Due(int& counter, int period) {
    if (++counter < period) {
        return false;
    }
    counter = 0;
    return true;
}

}  // namespace

MinuteTickWork MinuteTickCounters::Tick(bool autoTimeAdjust) {
    MinuteTickWork work;
    work.news = Due(news_, kNewsTicks);
    work.notices = Due(notices_, kNoticeTicks);
    work.indicators = Due(indicators_, kIndicatorTicks);
    work.accessReport = Due(accessReport_, kAccessReportTicks);
    work.timeCorrection = autoTimeAdjust && Due(timeCorrection_, kTimeCorrectionTicks);
    return work;
}
