// "setting\tklextras.ini", our own file beside the settings: whatever it holds, every value is
// in its range, and what a save writes reads back as the same settings, so a file edited by hand
// settles after one save instead of changing at every start.
#include "fuzz_support.h"
#include "model/extras_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ExtraSettings extras = ExtrasFile::Parse(fuzz::Text(data, size));
    FUZZ_CHECK(extras.minimumImportance >= kLowestImportanceChoice &&
               extras.minimumImportance <= kHighestImportanceChoice);
    FUZZ_CHECK(extras.muteUntil >= 0 && extras.indicatorDataArrivedAt >= 0);
    FUZZ_CHECK(ExtrasFile::Parse(ExtrasFile::Format(extras)) == extras);
    return 0;
}
