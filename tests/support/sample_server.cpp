#include "support/sample_server.h"

#include <cstdlib>
#include <vector>

#include "common/files.h"
#include "net/http_client.h"
#include "support/temp_folder.h"

int SampleServerPort() {
    const char* stateFile = std::getenv("TKL_SAMPLE_SERVER_STATE");
    std::vector<std::string> lines;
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

bool SampleServerLiveTick() {
    const TempFolder cache;
    std::string answer;
    return HttpClient(5000).FetchBySocket("127.0.0.1:" + std::to_string(SampleServerPort()),
                                          "/_live/tick", answer, cache.File("tick"),
                                          HttpVersion::Http10, "");
}
