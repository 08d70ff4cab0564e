// The data the gadget benchmarks start from, written into a program folder as Ticklark keeps it:
// settings with the terms already accepted (no dialog blocks the start), an indicator store of
// releases around now (today's list is full), and a Ticklark.ini whose server address is by
// default a closed loopback port, so every download fails at once and nothing arrives while
// measuring.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/program_folders.h"

inline constexpr int kBenchStoreRecords = 40000;
inline constexpr std::string_view kClosedServerUrl = "http://127.0.0.1:9/sv_ticklark/websys/";

// Writes "setting\iasetting.dat", "setting\iaindex2.dat" with `records` releases and
// "Ticklark.ini" naming `serverUrl`. Releases run from about 700 days before `now` to about four
// weeks after it; those before `now` of high importance have their alert ticked, so the list
// shows both boxes while no alert falls due during a measurement.
void WriteGadgetFiles(const ProgramFolders& folders, int64_t now, int records,
                      std::string_view serverUrl = kClosedServerUrl);
