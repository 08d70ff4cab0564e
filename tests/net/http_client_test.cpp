#include "net/http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/os.h"
#include "common/record_format.h"
#include "common/stop_signal.h"
#include "support/sample_server.h"
#include "support/temp_folder.h"

namespace {

TEST(HttpRequest, BuildsTheThreeRequestForms) {
    EXPECT_EQ(BuildGetRequest("http://h/sv/a.dat", HttpVersion::Http10, "h", ""),
              "GET http://h/sv/a.dat HTTP/1.0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(BuildGetRequest("/sv/a.dat", HttpVersion::Http11, "h:8787", "X-A: 1\r\n"),
              "GET /sv/a.dat HTTP/1.1\r\nHOST: h:8787\r\nX-A: 1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(BuildGetRequest("/sv/a.dat", HttpVersion::Http11, "", ""),
              "GET /sv/a.dat HTTP/1.1\r\nConnection: close\r\n\r\n");
}

TEST(HttpRequest, ResponseBodyFollowsTheFirstEmptyLine) {
    EXPECT_EQ(ResponseBody("HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody\r\n\r\nmore"), "body\r\n\r\nmore");
    EXPECT_EQ(ResponseBody("3100"), "3100");
}

TEST(HttpResponse, AnAnswerIsCutShortWhenItsBodyFallsShortOfItsContentLength) {
    struct Case {
        const char* name;
        std::string_view response;
        bool cutShort;
    };
    const Case cases[] = {
        {"whole", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabcd", false},
        {"one byte short", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcd", true},
        {"empty body of a length", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n", true},
        {"longer than its length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nabcd", false},
        {"name in any case, blanks around the value",
         "HTTP/1.0 200 OK\r\nDate: x\r\ncontent-LENGTH: \t 5 \r\nA: b\r\n\r\nabcd", true},
        {"the first length counts",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Length: 9\r\n\r\nabcd", false},
        {"a line of the body is no header", "HTTP/1.1 200 OK\r\n\r\nContent-Length: 99\r\n", false},
        // Without a readable length the close ends the body, as it always did.
        {"no length", "HTTP/1.1 200 OK\r\nA: b\r\n\r\nab", false},
        {"no headers", "HTTP/1.1 200 OK\r\n\r\n", false},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 1e3\r\n\r\nab", false},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nab", false},
        {"empty length", "HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\nab", false},
        {"length beyond any answer",
         "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nab", false},
        // The head never ended: the server closed before the body began.
        {"cut inside the head", "HTTP/1.1 200 OK\r\nContent-Le", true},
        {"status line alone", "HTTP/1.1 200 OK\r\n", true},
        {"nothing", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCutShort(c.response), c.cutShort) << c.name;
    }
}

// Talks to the sample data server that ctest starts for these suites.
class ServerHttpClient : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server: run through ctest";
    }

    std::string Url(const std::string& resource, const std::string& fault = "") const {
        return SampleServerBaseUrl(fault) + resource;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(SampleServerPort()); }

    // The three ways in, so one table can run a case through each.
    enum class Path { Url, Socket, System };
    static const char* Name(Path path) {
        return path == Path::Url      ? "FetchUrl"
               : path == Path::Socket ? "FetchBySocket"
                                      : "DownloadBySystem";
    }
    bool Fetch(const HttpClient& fetcher, Path path, const std::string& url, std::string& result) {
        switch (path) {
            case Path::Url:
                return fetcher.FetchUrl(url, cache, result, HttpVersion::Http10, "");
            case Path::Socket:
                return fetcher.FetchBySocket(Host(), url, result, cache, HttpVersion::Http10, "");
            case Path::System:
                return fetcher.DownloadBySystem(url, result, cache);
        }
        return false;
    }

    TempFolder folder;
    std::string cache = folder.File("iaweb0.dat");
    HttpClient client{2000};
};

TEST_F(ServerHttpClient, AnHttp11AnswerToTheHttp10RequestIsAcceptedAndCached) {
    std::string result;
    ASSERT_TRUE(client.FetchUrl(Url("prims/version.dat"), cache, result, HttpVersion::Http10, ""));
    EXPECT_EQ(result.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(record::ParseDecimal(ResponseBody(result)), 3100);
    EXPECT_EQ(ReadBytes(cache), result);  // the whole response, headers included
}

TEST_F(ServerHttpClient, OtherStatusLinesFailTheSocketAttemptAndTheNextOneFollows) {
    const char* const statuses[] = {"HTTP%2F1.1%20200%20Ok", "HTTP%2F1.1%20204%20No%20Content",
                                    "HTTP%2F1.1%20404%20Not%20Found"};
    for (const char* status : statuses) {
        const std::string fault = std::string("_fault/status=") + status + "/";
        std::string result;
        EXPECT_FALSE(client.FetchBySocket(Host(), Url("prims/version.dat", fault), result, cache,
                                          HttpVersion::Http10, ""))
            << status;
        EXPECT_EQ(result.rfind("HTTP/1.1 ", 0), 0u) << "the result keeps the response";
        EXPECT_FALSE(os::PathExists(cache));
    }
    // With "200 Ok" both socket attempts fail and the system download brings the body alone.
    std::string result;
    ASSERT_TRUE(client.FetchUrl(Url("prims/version.dat", "_fault/status=HTTP%2F1.1%20200%20Ok/"),
                                cache, result, HttpVersion::Http10, ""));
    EXPECT_EQ(record::ParseDecimal(result), 3100);
    EXPECT_EQ(result.find("HTTP/"), std::string::npos);
    EXPECT_EQ(ReadBytes(cache), result);
}

TEST_F(ServerHttpClient, ARejectedAbsoluteFormIsServedOriginRelative) {
    std::string result;
    ASSERT_TRUE(client.FetchUrl(Url("prims/version.dat", "_fault/reject-absolute/"), cache, result,
                                HttpVersion::Http10, ""));
    EXPECT_EQ(result.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);  // headers kept
    EXPECT_EQ(record::ParseDecimal(ResponseBody(result)), 3100);
}

TEST_F(ServerHttpClient, AUrlWithoutPathSkipsTheOriginRelativeAttempt) {
    const size_t before = SampleServerLog().size();
    std::string result;
    // What the system download makes of the server's 404 is the system's business.
    client.FetchUrl("http://" + Host(), cache, result, HttpVersion::Http10, "");
    // One socket attempt with the absolute URL, then the system download; nothing between. The
    // server may log the last request just after the client has its answer: wait for it.
    std::vector<std::string> log = SampleServerLog();
    for (int waited = 0; log.size() < before + 2 && waited < 3000; waited += 50) {
        os::SleepMilliseconds(50);
        log = SampleServerLog();
    }
    ASSERT_EQ(log.size() - before, 2u);
    EXPECT_NE(log[before].find(" http://" + Host() + " "), std::string::npos) << log[before];
}

// The socket speaks plain HTTP: asking a secure address over it would send the request in the
// clear. Here the secure address names the plain sample server, so the system download's TLS
// handshake fails, and no plain request may reach the server.
TEST_F(ServerHttpClient, ASecureAddressIsNeverAskedInTheClear) {
    const size_t before = SampleServerLog().size();
    std::string result;
    for (const std::string scheme : {"https://", "HTTPS://"}) {
        SCOPED_TRACE(scheme);
        EXPECT_FALSE(client.FetchUrl(scheme + Host() + "/sv_ticklark/websys/zrnhnd_data.dat", cache,
                                     result, HttpVersion::Http10, ""));
        EXPECT_TRUE(result.empty());
    }
    os::SleepMilliseconds(200);  // a request would be logged just after its answer
    const std::vector<std::string> log = SampleServerLog();
    for (size_t line = before; line < log.size(); ++line) {
        EXPECT_EQ(log[line].find("zrnhnd_data.dat"), std::string::npos) << log[line];
    }
}

// Every answer of the sample server names its Content-Length; each of these brings less. The
// trickle sends a byte at a time (at least a millisecond apart) and closes when its time is over,
// sent or not: short of a whole answer, an orderly close.
TEST_F(ServerHttpClient, CutOffAndOversizedAnswersFailTheAttempt) {
    struct Case {
        const char* fault;
        const char* resource;
    };
    const Case cases[] = {
        {"_fault/reset-body/", "iadat2.dat"},
        {"_fault/huge-body=40000000/", "iadat2.dat"},
        // A NUL byte inside a block ends the text there; the rest of the body is missing.
        {"_fault/nul-body/", "prims/cfiles.dat"},
        // The NUL byte arrives as a block of its own, which ends the answer.
        {"_fault/trickle=2/_fault/nul-body/", "zrnhnd_trader.dat"},
        // Closed in the middle of the body, and inside the head.
        {"_fault/trickle=0.5/", "iadat2.dat"},
        {"_fault/trickle=0.05/", "iadat2.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + c.resource);
        std::string result = "previous";
        EXPECT_FALSE(client.FetchBySocket(Host(), Url(c.resource, c.fault), result, cache,
                                          HttpVersion::Http10, ""));
        EXPECT_TRUE(result.empty());
        EXPECT_FALSE(os::PathExists(cache));
    }
    std::string downloaded;
    EXPECT_FALSE(client.DownloadBySystem(Url("iadat2.dat", "_fault/huge-body=40000000/"),
                                         downloaded, cache));
}

TEST_F(ServerHttpClient, SilentOrTricklingServersAreLeftAfterTheTimeOutAndTheDeadline) {
    HttpClient quick(1000);
    struct Case {
        const char* fault;
        int64_t latestMs;  // generous: the point is that the transfer ends
    };
    const Case cases[] = {{"_fault/stall=30/", 4000}, {"_fault/trickle=30/", 6000}};
    for (const Case& c : cases) {
        const int64_t start = os::MonotonicMilliseconds();
        std::string result;
        EXPECT_FALSE(quick.FetchBySocket(Host(), Url("prims/version.dat", c.fault), result, cache,
                                         HttpVersion::Http10, ""))
            << c.fault;
        EXPECT_LT(os::MonotonicMilliseconds() - start, c.latestMs) << c.fault;
    }
}

TEST_F(ServerHttpClient, UnreachableHostsFailAtOnce) {
    const std::string hosts[] = {"no-such-host.invalid", "127.0.0.1:1"};
    for (const std::string& host : hosts) {
        std::string result = "kept";
        EXPECT_FALSE(client.FetchBySocket(host, "/sv_ticklark/websys/iadat2.dat", result, cache,
                                          HttpVersion::Http10, ""))
            << host;
        EXPECT_EQ(result, "kept") << host;
    }
}

TEST_F(ServerHttpClient, TheSystemDownloadKeepsTheBodyAlone) {
    std::string socketResult;
    ASSERT_TRUE(client.FetchBySocket(Host(), Url("zrnhnd_data.dat"), socketResult, cache,
                                     HttpVersion::Http10, ""));
    std::string downloaded;
    ASSERT_TRUE(client.DownloadBySystem(Url("zrnhnd_data.dat"), downloaded, cache));
    EXPECT_EQ(downloaded, ResponseBody(socketResult));
    EXPECT_EQ(ReadBytes(cache), downloaded);
}

TEST_F(ServerHttpClient, TheSystemDownloadTakesOnlyA2xxStatus) {
    struct Case {
        const char* status;
        bool succeeds;
    };
    const Case cases[] = {
        {"HTTP%2F1.0%20404%20Not%20Found", false},
        {"HTTP%2F1.0%20500%20Internal%20Server%20Error", false},
        {"HTTP%2F1.0%20302%20Found", false},  // no Location: nothing to follow
        {"HTTP%2F1.0%20203%20Non-Authoritative%20Information", true},
    };
    std::string reference;
    ASSERT_TRUE(client.DownloadBySystem(Url("zrnhnd_data.dat"), reference, cache));
    for (const Case& c : cases) {
        const std::string url =
            Url("zrnhnd_data.dat", std::string("_fault/status=") + c.status + "/");
        // FetchUrl's socket attempts refuse anything but "200 OK", so it ends with the system
        // download's answer.
        for (const Path path : {Path::System, Path::Url}) {
            SCOPED_TRACE(std::string(c.status) + " " + Name(path));
            std::string result = "previous";
            EXPECT_EQ(Fetch(client, path, url, result), c.succeeds);
            if (c.succeeds) {
                EXPECT_EQ(result, reference);
                EXPECT_EQ(ReadBytes(cache), reference);
            } else {
                EXPECT_TRUE(result.empty());
                EXPECT_FALSE(os::PathExists(cache));
            }
        }
    }
}

TEST_F(ServerHttpClient, AStopFromAnotherThreadEndsAStalledOrTricklingFetch) {
    struct Case {
        Path path;
        const char* fault;
        const char* resource;
    };
    // Silence, and bytes that keep coming (so no idle time-out would ever fire). The system
    // download looks at the stop when the system reports progress, which urlmon does not do
    // while the server keeps silent: its case trickles.
    const Case cases[] = {
        {Path::Url, "_fault/stall=30/", "prims/version.dat"},
        {Path::Socket, "_fault/stall=30/", "prims/version.dat"},
        {Path::Socket, "_fault/trickle=30/", "prims/version.dat"},
        {Path::System, "_fault/trickle=30/", "iadat2.dat"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(Name(c.path)) + " " + c.fault;
        StopSignal stop;
        // Time-out and deadline far beyond the bound below: only the stop can end the fetch.
        const HttpClient stoppable(20000, &stop);
        std::string result = "previous";
        const int64_t start = os::MonotonicMilliseconds();
        std::thread stopper([&stop] {
            os::SleepMilliseconds(300);
            stop.Stop();
        });
        const bool fetched = Fetch(stoppable, c.path, Url(c.resource, c.fault), result);
        const int64_t elapsed = os::MonotonicMilliseconds() - start;
        stopper.join();
        EXPECT_FALSE(fetched) << label;
        EXPECT_TRUE(result.empty()) << label;
        EXPECT_FALSE(os::PathExists(cache)) << label;
        EXPECT_GE(elapsed, 250) << label << ": ended before the stop";
        EXPECT_LT(elapsed, 3000) << label << ": the stop went unnoticed";  // generous
    }
}

TEST_F(ServerHttpClient, AStoppedClientSendsNoRequest) {
    // The origin-relative form passes this fault untouched; it marks this test's requests in the
    // server's log, apart from the stalled ones other tests leave behind.
    const std::string marker = "_fault/reject-absolute/";
    const auto markedRequests = [] {
        size_t count = 0;
        for (const std::string& line : SampleServerLog()) {
            count += line.find("faults=reject-absolute") != std::string::npos;
        }
        return count;
    };
    const size_t before = markedRequests();
    StopSignal stop;
    stop.Stop();
    const HttpClient stopped(2000, &stop);
    for (const Path path : {Path::Url, Path::Socket, Path::System}) {
        std::string result = "previous";
        EXPECT_FALSE(Fetch(stopped, path, Url("prims/version.dat", marker), result)) << Name(path);
        EXPECT_TRUE(result.empty()) << Name(path);
        EXPECT_FALSE(os::PathExists(cache)) << Name(path);
    }
    // The server logs a request once it has answered it: one marked request sent now, logged
    // after anything the stopped client might have sent, must be the only new one.
    const std::string target = Url("prims/version.dat", marker).substr(("http://" + Host()).size());
    std::string result;
    ASSERT_TRUE(client.FetchBySocket(Host(), target, result, cache, HttpVersion::Http10, ""));
    for (int waited = 0; markedRequests() < before + 1 && waited < 3000; waited += 50) {
        os::SleepMilliseconds(50);
    }
    os::SleepMilliseconds(200);
    EXPECT_EQ(markedRequests() - before, 1u);
}

TEST_F(ServerHttpClient, AStopSignalThatIsNeverGivenChangesNothing) {
    std::string reference;
    ASSERT_TRUE(client.DownloadBySystem(Url("zrnhnd_data.dat"), reference, cache));
    ASSERT_FALSE(reference.empty());
    struct Case {
        Path path;
        const char* fault;
    };
    // The trickle keeps the receive loop going round its short waits for two seconds (the
    // server closes when they are over, sent or not: slow enough for the whole file).
    const Case cases[] = {{Path::Url, ""}, {Path::Socket, "_fault/trickle=2/"}, {Path::System, ""}};
    for (const Case& c : cases) {
        const std::string label = std::string(Name(c.path)) + " " + c.fault;
        StopSignal stop;
        const HttpClient stoppable(2000, &stop);
        std::string result;
        ASSERT_TRUE(Fetch(stoppable, c.path, Url("zrnhnd_data.dat", c.fault), result)) << label;
        EXPECT_EQ(c.path == Path::System ? std::string_view(result) : ResponseBody(result),
                  reference)
            << label;
        EXPECT_EQ(ReadBytes(cache), result) << label;
    }
}

TEST_F(ServerHttpClient, TheReadinessWaitSeesSilenceTheAnswerAndTheClose) {
    EXPECT_EQ(os::WaitReadable(os::kNoSocket, 100), os::SocketWait::Failed);

    HttpClient::Connection connection;
    ASSERT_TRUE(client.ConnectHost(Host(), connection, true, -1));
    // Nothing asked yet: the wait runs its full length.
    const int64_t start = os::MonotonicMilliseconds();
    EXPECT_EQ(os::WaitReadable(connection.socket, 300), os::SocketWait::TimedOut);
    EXPECT_GE(os::MonotonicMilliseconds() - start, 250);

    const std::string request =
        BuildGetRequest("/sv_ticklark/websys/prims/version.dat", HttpVersion::Http10, "", "");
    ASSERT_EQ(os::SendBytes(connection.socket, request), static_cast<long>(request.size()));
    EXPECT_EQ(os::WaitReadable(connection.socket, 5000), os::SocketWait::Ready);
    std::string response;
    char buffer[4096];
    long received;
    while ((received = os::ReceiveBytes(connection.socket, buffer, sizeof buffer)) > 0) {
        response.append(buffer, received);
    }
    EXPECT_EQ(received, 0) << "the server closes after its answer";
    EXPECT_EQ(record::ParseDecimal(ResponseBody(response)), 3100);
    // A closed connection is ready at once: the receive reports the close.
    EXPECT_EQ(os::WaitReadable(connection.socket, 5000), os::SocketWait::Ready);
    EXPECT_EQ(os::ReceiveBytes(connection.socket, buffer, sizeof buffer), 0);
    os::CloseSocket(connection.socket);
}

}  // namespace
