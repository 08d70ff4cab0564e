// The parts of the seam that are the same on every platform.
#include <cstdlib>

#include "common/os.h"

namespace os {
namespace {
testing::WriteFault g_fault = testing::WriteFault::None;
size_t g_bytesBeforeFault = 0;
}  // namespace

bool WriteBytes(std::FILE* file, std::string_view bytes) {
    if (g_fault != testing::WriteFault::None && bytes.size() > g_bytesBeforeFault) {
        std::fwrite(bytes.data(), 1, g_bytesBeforeFault, file);
        std::fflush(file);
        if (g_fault == testing::WriteFault::Crash) {
            std::_Exit(86);
        }
        return false;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

namespace testing {
void InjectWriteFault(WriteFault fault, size_t bytesBeforeFault) {
    g_fault = fault;
    g_bytesBeforeFault = bytesBeforeFault;
}
}  // namespace testing
}  // namespace os
