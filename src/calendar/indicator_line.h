// One record's line in the indicator store file: the release time (its low 32 bits), name,
// forecast, actual and previous value, then country, importance, highlight, done steps, flags
// (1 alert on, 2 silenced) and id, each field followed by 0x07, numbers as "%08X"; "\r\n" ends
// the line. A read decodes a name's "&amp;" into "&" (text::ReplaceAll).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/indicator_record.h"
#include "common/record_format.h"

namespace indicator_line {

// Sets every field of `record` from the line (without its line end), reusing its strings. A
// field that has no 0x07 after it reads as empty, a missing number as 0.
void Parse(std::string_view line, IndicatorRecord& record);

// At most the bytes Put writes for the record.
size_t PutLimit(const IndicatorRecord& record);
// Writes the line with its end straight as it goes to disk (each "\n" in a text as "\r\n"):
// a store is megabytes, and converting the line ends in a second pass would copy it all again.
// Returns the end of what was written.
char* Put(char* out, const IndicatorRecord& record);

// What a Put and a Parse do to a record, for a rebuild without the file:

// The release time as the line keeps it: the low 32 bits, read back unsigned.
inline int64_t StoredTime(int64_t releaseTime) {
    return record::TimeFromLow32(static_cast<uint32_t>(releaseTime));
}
// Whether a read could change the name.
bool NameHoldsAnEscape(const IndicatorRecord& record);
// What every read of a name does.
void DecodeName(IndicatorRecord& record);
// Whether the line gives back every text as it is: a line or field end inside one would split
// the record.
bool TextsReadBackWhole(const IndicatorRecord& record);

}  // namespace indicator_line
