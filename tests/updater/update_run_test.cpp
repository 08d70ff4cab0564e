/*
 * Runs RunUpdate against a data server made of a map and checks what it requests, reports and
 * leaves on disk. The fixture's download service looks names up in `served`, so a test describes a
 * server by editing that map before it calls Run. Order matters there: a manifest is built from
 * the bytes served at that moment, so a body swapped after SignManifest no longer matches it.
 * Failed and stopped runs are held to one rule: the program folder keeps or regains its old files.
 */
#include "updater/update_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "common/os.h"
#include "common/sha256.h"
#include "support/temp_folder.h"
#include "updater/update_manifest.h"

namespace updater {
namespace {

constexpr char kBaseUrl[] = "http://127.0.0.1:8787/sv_ticklark/websys/";
// Must start with kBaseUrl and end in "prims/": the download service below cuts this length off a
// URL to get the served name.
constexpr char kFilesUrl[] = "http://127.0.0.1:8787/sv_ticklark/websys/prims/";
// A manifest of this same version is accepted, one of 3099 is refused as an older release.
constexpr int kInstalledVersion = 3100;

// What stands in for a CMS signature here: the signer and the digest of the bytes it signed.
std::string FakeSignature(const std::string& signer, const std::string& manifest) {
    // Depends on the whole manifest text, so another signer or one changed byte gives a different
    // string.
    return signer + ":" + Sha256Hex(manifest);
}

// A manifest of `version` listing each (target, bytes) with its size and SHA-256.
std::string ManifestOf(int version, const std::vector<std::pair<std::string, std::string>>& files) {
    std::string text = "TicklarkUpdateManifest 1\r\nversion " + std::to_string(version) + "\r\n";
    for (const auto& [target, bytes] : files) {
        // For the pair "a.txt" and "a" this writes the digest, then " 1 a.txt": the size is in
        // bytes, and the target is a path inside the program folder.
        text += Sha256Hex(bytes) + " " + std::to_string(bytes.size()) + " " + target + "\r\n";
    }
    return text;
}

// A program folder (inside a folder of its own, to see that nothing lands beside it) and what a
// data server would serve below "prims/".
class UpdateRunTest : public ::testing::Test {
  protected:
    UpdateRunTest() {
        os::MakeFolder(program);
        os::MakeFolder(program + "system");
        // The old contents differ from the served ones, so reading a file tells which release it
        // came from. No doc folder is made, so its absence later shows that c.txt was not
        // installed.
        WriteBytes(program + "Ticklark.exe", "old program");
        os::MakeFolder(program + "sound");
        WriteBytes(program + "sound\\x.wav", "old sound");
        services.download = [this](const std::string& url, const std::string& path) {
            // Recorded before the lookup, so requests that fail count too; the expected totals and
            // stopRequested rely on this.
            requested.push_back(url);
            const auto file = served.find(url.substr(std::string(kFilesUrl).size()));
            if (file == served.end()) {
                return false;  // as an error status
            }
            WriteBytes(path, file->second);
            return true;
        };
        services.isSignedManifest = [](const std::string& manifest, const std::string& signature) {
            // Both arguments are paths, so the comparison is made on the bytes that reached the
            // disk.
            return ReadBytes(signature) == FakeSignature("pinned", ReadBytes(manifest));
        };
        services.isTrustedProgram = [this](const std::string& path) {
            // Only the first bytes decide: "signed new program" passes, "new program" does not.
            return ReadBytes(path).starts_with("signed");
        };
        services.move = os::MoveReplacing;
        services.progress = [this](const std::string& status) { statuses.push_back(status); };
        // With stopAfter empty no stop is requested. Otherwise this turns true at the given count
        // and stays true for the rest of the run, as `requested` only grows.
        services.stopRequested = [this] { return stopAfter && requested.size() >= *stopAfter; };
    }

    // The manifest of the served files, signed by `signer`.
    void SignManifest(int version = kInstalledVersion, const std::string& signer = "pinned") {
        // Sizes and digests are taken from `served` now, and operator[] would add an empty body
        // for a missing name, so the three files must be served already. The list is not part of
        // the manifest, which lets a test replace cfiles.dat without signing again.
        ServeManifest(ManifestOf(version, {{"Ticklark.exe", served["Ticklark.exe"]},
                                           {"sound\\x.wav", served["x.wav"]},
                                           {"doc\\history\\c.txt", served["c.txt"]}}),
                      signer);
    }

    void ServeManifest(const std::string& manifest, const std::string& signer = "pinned") {
        served[std::string(kManifestName)] = manifest;
        // The digest fits the manifest whoever signs, so with a signer other than "pinned" the
        // signer is the only thing wrong.
        served[std::string(kManifestSignatureName)] = FakeSignature(signer, manifest);
    }

    UpdateOutcome Run(const UpdateMode& mode = {}) {
        return RunUpdate({program, kBaseUrl, mode, kInstalledVersion}, services);
    }

    std::string Url(const std::string& name) const { return kFilesUrl + name; }

    // Nothing of the run is left in the staging folder.
    bool StagingIsEmpty() const {
        std::string staging = program + std::string(kStagingFolder);
        // On hosts other than Windows std::filesystem takes a backslash as an ordinary character.
        // Without this the check could look at a path that does not exist and pass for that
        // reason.
        std::replace(staging.begin(), staging.end(), '\\',
                     static_cast<char>(std::filesystem::path::preferred_separator));
        // A missing folder counts as empty, and exists has to come first because is_empty throws
        // for a missing path.
        return !std::filesystem::exists(staging) || std::filesystem::is_empty(staging);
    }

    void ExpectProgramUntouched() const {
        EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "old program");
        EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), "old sound");
        EXPECT_FALSE(os::PathExists(program + "doc"));
        EXPECT_TRUE(StagingIsEmpty());
    }

    // Declared before `program`, whose initializer calls temp.Path(): members are initialized in
    // the order of declaration.
    TempFolder temp;
    const std::string program = temp.Path() + "program\\";
    // A list line holds name, subfolder and date, separated by "//"; the empty subfolder of
    // Ticklark.exe means the program folder itself. The blank third line makes c.txt number 4 of
    // 4.
    std::map<std::string, std::string> served = {
        {"cfiles.dat",
         "Ticklark.exe////2024/05/11 08:00\r\n"
         "x.wav//sound//2024/05/01 08:00\r\n"
         "\r\n"
         "c.txt//doc\\history//2024/05/11 09:00\r\n"},
        {"Ticklark.exe", "signed new program"},
        {"x.wav", "new sound"},
        {"c.txt", "new text"},
    };
    UpdateServices services;
    std::vector<std::string> requested;
    std::vector<std::string> statuses;
    std::optional<size_t> stopAfter;  // the number of downloads after which the user stops
};

// The manifest and its signature, then the list, come before any file.
constexpr size_t kRequestsBeforeFiles = 3;

TEST_F(UpdateRunTest, EveryFileIsFetchedByItsBareNameAndInstalled) {
    SignManifest();
    const UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.result, UpdateOutcome::Result::Completed);
    // The subfolder decides where a file is installed but is not part of its URL: c.txt is
    // requested directly below prims/ and ends up in doc\history.
    EXPECT_EQ(requested, (std::vector<std::string>{
                             Url("update_manifest.dat"), Url("update_manifest.p7s"),
                             Url("cfiles.dat"), Url("Ticklark.exe"), Url("x.wav"), Url("c.txt")}));
    // Six requests give five status lines, since the signature has none of its own. (3/4) is
    // absent because the third line of the list is blank.
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"(1/1) update_manifest.dat", "(1/1) cfiles.dat",
                                        "(1/4) Ticklark.exe", "(2/4) x.wav", "(4/4) c.txt"}));
    EXPECT_EQ(ReadBytes(program + "cfiles.dat"), served["cfiles.dat"]);
    EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "signed new program");
    EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), "new sound");
    EXPECT_EQ(ReadBytes(program + "doc\\history\\c.txt"), "new text");
    EXPECT_TRUE(StagingIsEmpty());
}

TEST_F(UpdateRunTest, NewerOnlyFetchesTheFilesChangedSinceTheLastUpdate) {
    SignManifest();
    // x.wav, dated May 1, is older than this and is left out, while the other two are dated May
    // 11. The manifest still names all three, so it may cover files that a run does not fetch.
    const UpdateOutcome outcome = Run({os::LocalToUtc({2024, 5, 10, 0, 0, 0})});
    EXPECT_EQ(outcome.result, UpdateOutcome::Result::Completed);
    EXPECT_EQ(requested.size(), kRequestsBeforeFiles + 2);
    EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "signed new program");
    EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), "old sound");
    EXPECT_EQ(ReadBytes(program + "doc\\history\\c.txt"), "new text");
}

TEST_F(UpdateRunTest, AFileThatFailsStopsTheRunThereWithNothingInstalled) {
    const struct {
        std::string resource;
        std::optional<std::string> body;  // none: not served
        const char* failedFile;
        UpdateFailure failure;
        // The manifest is request 1, its signature 2, the list 3, Ticklark.exe 4, x.wav 5 and
        // c.txt 6. The empty c.txt is expected to count as a failed download, not as an altered
        // file.
        size_t requests;  // the failed file's is the last
    } cases[] = {
        {"cfiles.dat", std::nullopt, "cfiles.dat", UpdateFailure::Download, 3},
        {"x.wav", std::nullopt, "x.wav", UpdateFailure::Download, 5},
        {"c.txt", "", "c.txt", UpdateFailure::Download, 6},
        {"Ticklark.exe", "new program", "Ticklark.exe", UpdateFailure::Altered, 4},
        // Refused before any file is fetched.
        {"cfiles.dat", "Ticklark.exe////\r\n..\\evil.txt////\r\n", "..\\evil.txt",
         UpdateFailure::Download, 3},
        {"cfiles.dat", "Ticklark.exe////\r\nevil.txt//..//\r\n", "evil.txt",
         UpdateFailure::Download, 3},
    };
    // Put back for each case, as the changes below would otherwise pile up. The program folder
    // needs no such reset, because each case checks that the failed run left it as it was.
    const std::map<std::string, std::string> original = served;
    for (const auto& c : cases) {
        served = original;
        // Signed before the body is swapped, so the manifest describes the original bytes:
        // Ticklark.exe served as "new program" then fails as Altered.
        SignManifest();
        // Served so that a run which did follow the ".." entry would get a file and leave it in
        // temp, beside the program folder, where the last check of the loop looks.
        served["evil.txt"] = "evil";
        if (c.body) {
            served[c.resource] = *c.body;
        } else {
            served.erase(c.resource);
        }
        requested.clear();
        const UpdateOutcome outcome = Run();
        EXPECT_EQ(outcome.result, UpdateOutcome::Result::Failed) << c.failedFile;
        EXPECT_EQ(outcome.failedFile, c.failedFile);
        EXPECT_EQ(outcome.failure, c.failure) << c.failedFile;
        EXPECT_EQ(requested.size(), c.requests) << c.failedFile;
        ExpectProgramUntouched();
        EXPECT_FALSE(os::PathExists(temp.Path() + "evil.txt")) << c.failedFile;
    }
}

// What a server or anyone on the path may answer, against what the signed manifest vouches for.
TEST_F(UpdateRunTest, OnlyFilesTheSignedManifestVouchesForAreInstalled) {
    // Nine bytes long: "new sounD" has the same size and differs in the digest alone, while the
    // case with "!" added has ten bytes.
    const std::string sound = "new sound";
    const std::string ini = "[server]\r\nBaseUrl=http://attacker.test/sv_ticklark/websys/\r\n";
    const std::string soundOnly = ManifestOf(kInstalledVersion, {{"sound\\x.wav", sound}});
    // List and manifest are given separately, since either can be wrong alone. Some cases spell
    // one target in two ways, as a.txt and A.TXT or doc\h and doc/h; these must count as the same
    // target, or the second entry would pass as a new file.
    const struct {
        const char* trace;
        std::string list;
        std::map<std::string, std::string> files;  // served below "prims/"
        std::optional<std::string> manifest;       // signed by "pinned"; none: not served
        std::string signer;
        std::optional<UpdateFailure> failure;  // none: completed
        const char* failedFile;
    } cases[] = {
        {"a correct sound", "x.wav//sound//\r\n", {{"x.wav", sound}}, soundOnly, "pinned",
         std::nullopt, ""},
        {"the operator settings, even signed", "Ticklark.ini////\r\n", {{"Ticklark.ini", ini}},
         ManifestOf(kInstalledVersion, {{"Ticklark.ini", ini}}), "pinned",
         UpdateFailure::ProtectedFile, "Ticklark.ini"},
        {"the user's settings", "iasetting.dat//SETTING//\r\n", {{"iasetting.dat", "x"}},
         ManifestOf(kInstalledVersion, {{"setting\\iasetting.dat", "x"}}), "pinned",
         UpdateFailure::ProtectedFile, "iasetting.dat"},
        {"a sound not in the manifest", "x.wav//sound//\r\n", {{"x.wav", sound}},
         ManifestOf(kInstalledVersion, {{"sound\\y.wav", sound}}), "pinned",
         UpdateFailure::NotInManifest, "x.wav"},
        {"a sound with another SHA-256", "x.wav//sound//\r\n", {{"x.wav", "new sounD"}},
         soundOnly, "pinned", UpdateFailure::Altered, "x.wav"},
        {"a longer sound", "x.wav//sound//\r\n", {{"x.wav", sound + "!"}}, soundOnly, "pinned",
         UpdateFailure::Altered, "x.wav"},
        {"a manifest signed by another certificate", "x.wav//sound//\r\n", {{"x.wav", sound}},
         soundOnly, "other", UpdateFailure::NotSigned, "update_manifest.dat"},
        {"no manifest", "x.wav//sound//\r\n", {{"x.wav", sound}}, std::nullopt, "pinned",
         UpdateFailure::Download, "update_manifest.dat"},
        {"a manifest out of form", "x.wav//sound//\r\n", {{"x.wav", sound}},
         "TicklarkUpdateManifest 1\r\nversion 3100\r\nx.wav\r\n", "pinned",
         UpdateFailure::NotSigned, "update_manifest.dat"},
        {"an older release", "x.wav//sound//\r\n", {{"x.wav", sound}},
         ManifestOf(kInstalledVersion - 1, {{"sound\\x.wav", sound}}), "pinned",
         UpdateFailure::OlderRelease, "update_manifest.dat"},
        {"one target named twice", "a.txt////\r\nA.TXT////\r\n", {{"a.txt", "a"}, {"A.TXT", "a"}},
         ManifestOf(kInstalledVersion, {{"a.txt", "a"}}), "pinned", UpdateFailure::NamedTwice,
         "A.TXT"},
        {"one target named twice by its separators", "c.txt//doc\\h//\r\nc.txt//doc/h//\r\n",
         {{"c.txt", "c"}}, ManifestOf(kInstalledVersion, {{"doc\\h\\c.txt", "c"}}), "pinned",
         UpdateFailure::NamedTwice, "c.txt"},
    };
    for (const auto& c : cases) {
        // Replaces the whole map, including the manifest and signature of the case before, so a
        // case without a manifest really serves none.
        served = c.files;
        served["cfiles.dat"] = c.list;
        if (c.manifest) {
            ServeManifest(*c.manifest, c.signer);
        }
        requested.clear();
        const UpdateOutcome outcome = Run();
        if (!c.failure) {
            EXPECT_EQ(outcome.result, UpdateOutcome::Result::Completed) << c.trace;
            EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), sound) << c.trace;
            // Put back for the cases that follow, whose ExpectProgramUntouched wants the old
            // contents.
            WriteBytes(program + "sound\\x.wav", "old sound");
            continue;
        }
        EXPECT_EQ(outcome.result, UpdateOutcome::Result::Failed) << c.trace;
        EXPECT_EQ(outcome.failure, *c.failure) << c.trace;
        EXPECT_EQ(outcome.failedFile, c.failedFile) << c.trace;
        ExpectProgramUntouched();
        EXPECT_FALSE(os::PathExists(program + "Ticklark.ini")) << c.trace;
        EXPECT_FALSE(os::PathExists(program + "setting")) << c.trace;
        EXPECT_FALSE(os::PathExists(program + "a.txt")) << c.trace;
        // Nothing the list names is fetched unless the whole list passed.
        EXPECT_LE(requested.size(), kRequestsBeforeFiles + (*c.failure == UpdateFailure::Altered))
            << c.trace;
    }
}

TEST_F(UpdateRunTest, StatusLinesNameTheCauseAndTheFile) {
    EXPECT_EQ(FailureStatus(UpdateFailure::Download, "x.wav"),
              "ファイルダウンロードに失敗しました。対象ファイル:x.wav");
    std::set<std::string> texts;
    for (const UpdateFailure failure :
         {UpdateFailure::Download, UpdateFailure::NotSigned, UpdateFailure::NotInManifest,
          UpdateFailure::Altered, UpdateFailure::OlderRelease, UpdateFailure::ProtectedFile,
          UpdateFailure::NamedTwice, UpdateFailure::NotReplaced}) {
        const std::string text = FailureStatus(failure, "x.wav");
        EXPECT_TRUE(text.ends_with("対象ファイル:x.wav")) << text;
        // insert gives false for a text already in the set, so two causes that share a message
        // fail here.
        EXPECT_TRUE(texts.insert(text).second) << text;
    }
}

TEST_F(UpdateRunTest, AnEmptyListIsAReleaseWithNothingToInstall) {
    SignManifest();
    // An empty list is valid, unlike an empty body for a file that the list names.
    served["cfiles.dat"] = "";
    EXPECT_EQ(Run().result, UpdateOutcome::Result::Completed);
    EXPECT_EQ(requested.size(), kRequestsBeforeFiles);
    ExpectProgramUntouched();
}

TEST_F(UpdateRunTest, AStopAfterAFileLeavesTheProgramUntouched) {
    SignManifest();
    // The fourth request fetches Ticklark.exe, and the stop must be noticed before x.wav is
    // requested. The program already fetched is then discarded from staging instead of being
    // installed.
    stopAfter = kRequestsBeforeFiles + 1;  // the first file
    const UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.result, UpdateOutcome::Result::Stopped);
    EXPECT_EQ(requested.size(), kRequestsBeforeFiles + 1);
    ExpectProgramUntouched();
}

TEST_F(UpdateRunTest, ADownloadCutShortByTheStopIsNoFailure) {
    // This replacement records no requests, so `requested` stays empty and a stopAfter of 0 is
    // enough to make stopRequested true. The download returns false just as a broken connection
    // would, so the run has to ask about the stop before it reports a failure.
    services.download = [this](const std::string&, const std::string&) {
        stopAfter = 0;  // the user stops during the list's download
        return false;
    };
    EXPECT_EQ(Run().result, UpdateOutcome::Result::Stopped);
    ExpectProgramUntouched();
}

TEST_F(UpdateRunTest, AnInstallCutShortIsRolledBackBeforeTheNextRunFetchesAnything) {
    SignManifest();
    int moves = 0;
    services.move = [&moves](const std::string& from, const std::string& to) {
        // The exception leaves RunUpdate with the install half done, much as a process that ends
        // would. Two moves are complete by then, enough to have the new Ticklark.exe in place, and
        // the third has not been carried out.
        if (++moves == 3) {
            throw std::runtime_error("the process ends here");
        }
        return os::MoveReplacing(from, to);
    };
    EXPECT_THROW(Run(), std::runtime_error);
    EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "signed new program");  // mid-way: a mix

    services.move = os::MoveReplacing;
    served.erase("cfiles.dat");  // the next run fails early: only the roll-back acts
    requested.clear();
    EXPECT_EQ(Run().result, UpdateOutcome::Result::Failed);
    EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "old program");
    EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), "old sound");
    // A remaining .old file would mean that the roll-back had not cleared away what the
    // interrupted install set aside.
    EXPECT_FALSE(os::PathExists(program + "Ticklark.exe.old"));
    EXPECT_FALSE(os::PathExists(program + "sound\\x.wav.old"));
}

}  // namespace
}  // namespace updater
