// The data server's "Date" header, which sets how far the alerts' clock is moved: whatever it
// holds, a date that reads lies in the years the reader accepts, and the header reads the same
// inside an answer as alone.
#include <string>

#include "common/text.h"
#include "fuzz_support.h"
#include "net/http_date.h"

namespace {

constexpr int64_t kYear10000 = 253402300800;  // 10000-01-01 00:00:00 UTC

// A value a header line can carry as it is: one line, no blanks around it.
bool FitsAHeaderLine(std::string_view value) {
    std::string trimmed(value);
    text::Trim(trimmed);
    return trimmed == value && value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view value = fuzz::Text(data, size);
    const std::optional<int64_t> date = ParseHttpDate(value);
    if (date) {
        FUZZ_CHECK(*date >= 0 && *date < kYear10000);
    }
    if (FitsAHeaderLine(value)) {
        const std::string answer =
            "HTTP/1.1 200 OK\r\nDate: " + std::string(value) + "\r\nContent-Length: 0\r\n\r\n";
        FUZZ_CHECK(ResponseDate(answer) == date);
    }
    ResponseDate(value);  // the input as a whole answer, its header lines walked
    return 0;
}
