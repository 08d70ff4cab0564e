/*
 * Finds the sample server through its state file and talks to it over loopback.
 * SampleServerControl and SampleServerLiveTick both go through Request, which reads the port anew
 * for each call.
 */
#include "support/sample_server.h"

#include <cstdlib>
#include <vector>

#include "common/files.h"
#include "net/http_client.h"
#include "support/temp_folder.h"

int SampleServerPort() {
    const char* stateFile = std::getenv("TKL_SAMPLE_SERVER_STATE");
    std::vector<std::string> lines;
    // The port is on the second line, so a shorter file counts as no server.
    if (stateFile == nullptr || !files::ReadLines(stateFile, lines) || lines.size() < 2) {
        return 0;
    }
    return std::atoi(lines[1].c_str());
}

std::vector<std::string> SampleServerLog() {
    const char* stateFile = std::getenv("TKL_SAMPLE_SERVER_STATE");
    std::vector<std::string> lines;
    if (stateFile != nullptr) {
        files::ReadLines(std::string(stateFile) + ".log", lines);
    }
    return lines;
}

std::string SampleServerBaseUrl(const std::string& faultPrefix) {
    return "http://127.0.0.1:" + std::to_string(SampleServerPort()) + "/" + faultPrefix +
           "sv_ticklark/websys/";
}

namespace {

std::optional<std::string> Request(const std::string& path) {
    // Each request gets its own cache folder, removed on return, so requests share no cache file.
    const TempFolder cache;
    std::string answer;
    if (!HttpClient(5000).FetchBySocket("127.0.0.1:" + std::to_string(SampleServerPort()), path,
                                        answer, cache.File("answer"), HttpVersion::Http10, "")) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace

std::optional<std::string> SampleServerControl(const std::string& request) {
    const std::optional<std::string> answer = Request("/_control/" + request);
    if (!answer) {
        return std::nullopt;
    }
    // The body is returned as a string of its own, because answer ends with this function.
    return std::string(ResponseBody(*answer));
}

bool SampleServerLiveTick() {
    return Request("/_live/tick").has_value();
}
