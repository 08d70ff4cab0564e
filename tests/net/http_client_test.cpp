#include "net/http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/os.h"
#include "common/record_format.h"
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

// The server makes the indicator feed anew for every request (actual values appear as releases
// pass), so comparisons of two fetches use files that stay the same.
TEST_F(ServerHttpClient, ANulByteEndsTheText) {
    std::string whole;
    ASSERT_TRUE(client.FetchBySocket(Host(), Url("prims/cfiles.dat"), whole, cache,
                                     HttpVersion::Http10, ""));
    std::string cut;
    ASSERT_TRUE(client.FetchBySocket(Host(), Url("prims/cfiles.dat", "_fault/nul-body/"), cut,
                                     cache, HttpVersion::Http10, ""));
    const std::string_view cutBody = ResponseBody(cut);
    EXPECT_GT(cutBody.size(), 0u);
    EXPECT_LT(cutBody.size(), ResponseBody(whole).size());
    EXPECT_EQ(ResponseBody(whole).substr(0, cutBody.size()), cutBody);
    EXPECT_EQ(cut.find('\0'), std::string::npos);
}

TEST_F(ServerHttpClient, CutOffAndOversizedAnswersFailTheAttempt) {
    const char* const faults[] = {"_fault/reset-body/", "_fault/huge-body=40000000/"};
    for (const char* fault : faults) {
        std::string result = "previous";
        EXPECT_FALSE(client.FetchBySocket(Host(), Url("iadat2.dat", fault), result, cache,
                                          HttpVersion::Http10, ""))
            << fault;
        EXPECT_TRUE(result.empty()) << fault;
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

}  // namespace
