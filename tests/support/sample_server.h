// The sample data server the network tests talk to: ctest starts one on a free loopback port
// and names its state file (PID and port) in TKL_SAMPLE_SERVER_STATE.
#pragma once

#include <optional>
#include <string>
#include <vector>

// 0 when no server was started for this run.
int SampleServerPort();

// The server's request log so far (one line per request).
std::vector<std::string> SampleServerLog();

// "http://127.0.0.1:PORT/" followed by an optional fault prefix ("_fault/nul-body/") and
// "sv_ticklark/websys/".
std::string SampleServerBaseUrl(const std::string& faultPrefix = "");

// A request to /_control/<request> ("clock?offset=-90", "alert?minutes=5"): the body of what
// the server answered, nullopt when it did not answer or refused the request.
std::optional<std::string> SampleServerControl(const std::string& request);

// One step of the server's live mode now: a new signal, the change counter bumped, so that the
// next update poll fetches the feeds again. False when the server did not answer.
bool SampleServerLiveTick();
