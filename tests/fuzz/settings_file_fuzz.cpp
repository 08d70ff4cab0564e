// "iasetting.dat" as the gadget reads it at start. Whatever the file held, the record read from it
// is saved and read back as the same record.
#include "fuzz_support.h"
#include "model/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchFile("iasetting.dat");
    fuzz::WriteFile(path, fuzz::Text(data, size));
    Settings read;
    SettingsFile::Load(path, read);

    FUZZ_CHECK(SettingsFile::Save(path, read));
    Settings again;
    SettingsFile::Load(path, again);
    FUZZ_CHECK(SettingsFile::Format(again) == SettingsFile::Format(read));
    return 0;
}
