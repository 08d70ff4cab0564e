// tklupdater as installed: the built updater in "system" of a temporary program folder whose
// Ticklark.exe is a stand-in that records how it was started, against a sample server that
// serves each case's list, files and signed manifest, made at test time with the build's own
// certificate and throwaway ones (tests/updater/updater_server.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/os.h"
#include "common/text.h"
#include "common/wide_win.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "res/resource.h"
#include "res/version.h"
#include "model/settings.h"
#include "model/settings_file.h"
#include "support/sample_server.h"
#include "support/temp_folder.h"
#include "updater/staged_install.h"
#include "updater/update_manifest.h"
#include "updater/update_run.h"

namespace {

constexpr wchar_t kUpdaterTitle[] = L"Ticklark Updater";
constexpr wchar_t kAboutTitle[] = L"tklupdater のバージョン情報";
constexpr char kInstalledSound[] = "installed sound";
// List dates on either side of the last update.
constexpr char kBeforeLastUpdate[] = "2020/01/01 00:00";
constexpr char kAfterLastUpdate[] = "2030/01/01 00:00";

// The fixture's folder (a host path that Wine shows below Z:).
std::string TestFile(const std::string& relative) {
    const char* root = std::getenv("TKL_UPDATER_TEST_FILES");
    return std::string(root ? root : "") + "\\" + relative;
}

std::string Signed(const std::string& name) {
    return ReadBytes(TestFile("signed\\" + name));
}

// A file of an update set as the server serves it: its bytes are those its manifest lists.
std::string Shipped(const std::string& name, const std::string& set = "build-signer") {
    return ReadBytes(TestFile("sets\\" + set + "\\prims\\" + name));
}

// The moment of the last update that the cases' dates lie around, as Ticklark hands it over.
std::wstring NewerOnlyArguments() {
    const std::optional<int64_t> lastUpdate = os::LocalToUtc({2025, 1, 1, 0, 0, 0});
    return L"S" + std::to_wstring(lastUpdate.value_or(0));
}

// One line of the served list and the file's body; none: listed but not served (404).
struct Listed {
    std::string name;
    std::string subfolder;
    std::string date;
    std::optional<std::string> body;
};

// Makes the server serve this list and these files below "prims/", with the manifest and
// signature of the update set `set` (none for an empty name), and nothing else there.
void Serve(const std::vector<Listed>& files, const std::string& set = "build-signer") {
    const std::filesystem::path prims = TestFile("served\\prims");
    std::filesystem::remove_all(prims);
    std::filesystem::create_directories(prims);
    if (!set.empty()) {
        for (const std::string_view name : {updater::kManifestName, updater::kManifestSignatureName}) {
            WriteBytes((prims / name).string(), Shipped(std::string(name), set));
        }
    }
    std::string list;
    for (const Listed& file : files) {
        list += file.name + "//" + file.subfolder + "//" + file.date + "\r\n";
        if (file.body) {
            WriteBytes((prims / file.name).string(), *file.body);
        }
    }
    WriteBytes((prims / "cfiles.dat").string(), list);
}

// The requests the server logged since `from` lines, for resources below "prims/".
std::vector<std::string> FetchedFiles(size_t from) {
    constexpr std::string_view kFilesPath = "/sv_ticklark/websys/prims/";
    std::vector<std::string> fetched;
    const std::vector<std::string> log = SampleServerLog();
    for (size_t i = from; i < log.size(); ++i) {
        const size_t at = log[i].find(kFilesPath);
        if (at != std::string::npos) {
            const size_t name = at + kFilesPath.size();
            fetched.push_back(log[i].substr(name, log[i].find(' ', name) - name));
        }
    }
    return fetched;
}

// The texts of a window's child controls.
std::set<std::wstring> ChildTexts(HWND window) {
    std::set<std::wstring> texts;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) {
            reinterpret_cast<std::set<std::wstring>*>(found)->insert(ControlText(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// A process of the updater in a program folder; ended when the object goes.
// tklupdater of a program folder, started with `arguments`.
class UpdaterProcess {
  public:
    UpdaterProcess(const std::string& programFolder, const std::wstring& arguments) {
        started_ =
            process_.Start(programFolder + "system\\tklupdater.exe", arguments, programFolder);
    }

    bool Started() const { return started_; }
    bool Ended(DWORD milliseconds) const { return process_.WaitForExit(milliseconds) != -1; }

  private:
    ChildProcess process_;
    bool started_ = false;
};

// A program folder inside a temporary folder of its own (so that a file put beside the program
// folder shows): the unsigned stand-in as Ticklark.exe, the built updater in "system", a sound,
// and Ticklark.ini naming the test server.
class InstalledProgram {
  public:
    InstalledProgram() {
        std::filesystem::create_directories(folder_ + "system");
        std::filesystem::create_directories(folder_ + "sound\\default");
        std::filesystem::copy_file(TestFile("signed\\unsigned.exe"), folder_ + "Ticklark.exe");
        std::filesystem::copy_file(BuiltProgramFile("system\\tklupdater.exe"),
                                   folder_ + "system\\tklupdater.exe");
        WriteBytes(folder_ + "sound\\default\\0.wav", kInstalledSound);
        WriteIni();
    }

    const std::string& Folder() const { return folder_; }

    void WriteIni(const std::string& faultPrefix = "", const std::string& more = "") const {
        WriteBytes(folder_ + "Ticklark.ini",
                   "[server]\r\nBaseUrl=" + SampleServerBaseUrl(faultPrefix) + "\r\n" + more);
    }

    std::string Ini() const { return ReadBytes(folder_ + "Ticklark.ini"); }

    // Compares without printing a whole program when they differ.
    ::testing::AssertionResult Holds(const std::string& relative, const std::string& bytes) const {
        const std::string held = ReadBytes(folder_ + relative);
        if (held == bytes) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << relative << " holds other bytes (" << held.size()
                                             << " of them, not " << bytes.size() << ")";
    }

    // The lines the stand-in program recorded when the updater started it.
    std::string StartedWith() const { return ReadBytes(folder_ + "started.txt"); }

    void ExpectNothingReplaced() const {
        EXPECT_TRUE(Holds("Ticklark.exe", Signed("unsigned.exe")));
        EXPECT_TRUE(Holds("sound\\default\\0.wav", kInstalledSound));
        const std::string staging = folder_ + std::string(updater::kStagingFolder);
        EXPECT_TRUE(!std::filesystem::exists(staging) || std::filesystem::is_empty(staging));
        std::vector<std::string> beside;
        for (const auto& entry : std::filesystem::directory_iterator(temp_.Path())) {
            beside.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(beside, std::vector<std::string>{"program"});
    }

  private:
    TempFolder temp_;
    const std::string folder_ = temp_.Path() + "program\\";
};

// The requests of a run before any listed file: the manifest, its signature and the list.
const std::vector<std::string> kBeforeFiles = {"update_manifest.dat", "update_manifest.p7s",
                                               "cfiles.dat"};

std::vector<std::string> FetchedBeforeFilesAnd(const std::vector<std::string>& files) {
    std::vector<std::string> fetched = kBeforeFiles;
    fetched.insert(fetched.end(), files.begin(), files.end());
    return fetched;
}

// The update ran to the message that it is complete; the program was started after it.
void ExpectCompleted(const UpdaterProcess& updater, const InstalledProgram& program) {
    ASSERT_NE(WaitForWindow(kDialogClass, kUpdaterTitle), nullptr);
    const std::optional<Message> done = AnswerMessage(60000);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text, Widen(updater::kCompletedMessage));
    EXPECT_TRUE(done->icon);
    EXPECT_TRUE(updater.Ended(10000));
    EXPECT_TRUE(WaitUntil([&program] { return !program.StartedWith().empty(); }));
    EXPECT_EQ(program.StartedWith(), "byupdater\n");
}

// The update failed on `fileName` for `failure`: the status line names both, the message says
// so, the window stays until "終了", and then the unchanged program is started without a word.
void ExpectFailedOn(const UpdaterProcess& updater, const InstalledProgram& program,
                    const std::string& fileName,
                    updater::UpdateFailure failure = updater::UpdateFailure::Download) {
    HWND window = WaitForWindow(kDialogClass, kUpdaterTitle);
    ASSERT_NE(window, nullptr);
    const std::optional<Message> failed = AnswerMessage(60000);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, Widen(updater::kFailedMessage));
    EXPECT_EQ(ControlText(GetDlgItem(window, IDC_UPDATER_STATUS)),
              Widen(updater::FailureStatus(failure, fileName)));
    EXPECT_FALSE(updater.Ended(500));
    Press(window, IDCANCEL);
    EXPECT_TRUE(WaitForWindowGone(window));
    EXPECT_TRUE(updater.Ended(10000));
    EXPECT_TRUE(WaitUntil([&program] { return program.StartedWith() == "\n"; }));
}

class UpdaterE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no updater test server was started";
        logBefore = SampleServerLog().size();
    }

    size_t logBefore = 0;
};

TEST_F(UpdaterE2e, NewerOnlyUpdatesTheFilesChangedSinceTheLastUpdateAndRestartsTheProgram) {
    const InstalledProgram program;
    Serve({{"Ticklark.exe", "", kAfterLastUpdate, Shipped("Ticklark.exe")},
           {"0.wav", "sound\\default", kBeforeLastUpdate, Shipped("0.wav")},
           {"changes.txt", "doc\\history", kAfterLastUpdate, Shipped("changes.txt")}});
    const UpdaterProcess updater(program.Folder(), NewerOnlyArguments());
    ASSERT_TRUE(updater.Started());
    ExpectCompleted(updater, program);
    EXPECT_TRUE(program.Holds("Ticklark.exe", Signed("build-signer.exe")));
    EXPECT_TRUE(program.Holds("sound\\default\\0.wav", kInstalledSound));
    EXPECT_TRUE(program.Holds("doc\\history\\changes.txt", Shipped("changes.txt")));
    // Every file is asked for by its bare name below "prims/", whatever its subfolder.
    EXPECT_EQ(FetchedFiles(logBefore), FetchedBeforeFilesAnd({"Ticklark.exe", "changes.txt"}));
}

TEST_F(UpdaterE2e, WithoutAParameterEveryFileIsUpdatedTheUpdaterItselfToo) {
    const InstalledProgram program;
    Serve({{"Ticklark.exe", "", kBeforeLastUpdate, Shipped("Ticklark.exe")},
           {"tklupdater.exe", "system", kBeforeLastUpdate, Shipped("tklupdater.exe")},
           {"0.wav", "sound\\default", kBeforeLastUpdate, Shipped("0.wav")}});
    const UpdaterProcess updater(program.Folder(), L"");
    ASSERT_TRUE(updater.Started());
    ExpectCompleted(updater, program);
    EXPECT_TRUE(program.Holds("Ticklark.exe", Signed("build-signer.exe")));
    EXPECT_TRUE(program.Holds("system\\tklupdater.exe", Signed("build-signer.exe")));
    EXPECT_TRUE(program.Holds("sound\\default\\0.wav", Shipped("0.wav")));
    EXPECT_EQ(FetchedFiles(logBefore),
              FetchedBeforeFilesAnd({"Ticklark.exe", "tklupdater.exe", "0.wav"}));
}

TEST_F(UpdaterE2e, AMissingSecondFileInstallsNothingAndTheAboutBoxStillOpens) {
    const InstalledProgram program;
    Serve({{"Ticklark.exe", "", kAfterLastUpdate, Shipped("Ticklark.exe")},
           {"missing.dat", "", kAfterLastUpdate, std::nullopt},
           {"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav")}});
    const UpdaterProcess updater(program.Folder(), L"");
    ASSERT_TRUE(updater.Started());
    HWND window = WaitForWindow(kDialogClass, kUpdaterTitle);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(AnswerMessage(60000));
    EXPECT_EQ(ControlText(GetDlgItem(window, IDC_UPDATER_STATUS)),
              Widen(updater::FailureStatus(updater::UpdateFailure::Download, "missing.dat")));

    PostMessageW(window, WM_SYSCOMMAND, IDM_UPDATER_ABOUT, 0);
    HWND about = WaitForWindow(kDialogClass, kAboutTitle);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(ChildTexts(about).contains(L"tklupdater Version " + Widen(TKL_VERSION_TEXT)));
    Press(about, IDOK);
    EXPECT_TRUE(WaitForWindowGone(about));

    Press(window, IDCANCEL);
    EXPECT_TRUE(WaitForWindowGone(window));
    EXPECT_TRUE(updater.Ended(10000));
    EXPECT_TRUE(WaitUntil([&program] { return program.StartedWith() == "\n"; }));
    program.ExpectNothingReplaced();
    EXPECT_EQ(FetchedFiles(logBefore), FetchedBeforeFilesAnd({"Ticklark.exe", "missing.dat"}));
}

// Each program is in its set's signed manifest: only its own signature refuses it.
TEST_F(UpdaterE2e, ProgramsNotSignedByAPinnedSignerAreRefused) {
    for (const char* set : {"other-signer", "unsigned", "tampered", "unpinned"}) {
        SCOPED_TRACE(set);
        const InstalledProgram program;
        Serve({{"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav", set)},
               {"Ticklark.exe", "", kAfterLastUpdate, Shipped("Ticklark.exe", set)}},
              set);
        const UpdaterProcess updater(program.Folder(), L"");
        ASSERT_TRUE(updater.Started());
        ExpectFailedOn(updater, program, "Ticklark.exe", updater::UpdateFailure::NotSigned);
        program.ExpectNothingReplaced();
    }
}

// Older versions read the pin from Ticklark.ini: a file that still names one moves no trust.
TEST_F(UpdaterE2e, AnIniThatNamesAnotherSignerChangesNothing) {
    const InstalledProgram program;
    std::string pin = Signed("unpinned.sha256");
    text::Trim(pin);
    program.WriteIni("", "[updater]\r\nSignerSha256=" + pin + "\r\n");
    Serve({{"Ticklark.exe", "", kAfterLastUpdate, Shipped("Ticklark.exe", "unpinned")}},
          "unpinned");
    const UpdaterProcess updater(program.Folder(), L"");
    ASSERT_TRUE(updater.Started());
    ExpectFailedOn(updater, program, "Ticklark.exe", updater::UpdateFailure::NotSigned);
    program.ExpectNothingReplaced();
}

// What a server, a cache or anyone on the path may answer instead of the release.
TEST_F(UpdaterE2e, AnythingTheSignedManifestDoesNotVouchForFailsWithNothingChanged) {
    const std::string ini = "[server]\r\nBaseUrl=http://attacker.test/sv_ticklark/websys/\r\n";
    const struct {
        const char* trace;
        std::vector<Listed> files;
        const char* set;
        const char* failedFile;
        updater::UpdateFailure failure;
    } cases[] = {
        {"a served Ticklark.ini",
         {{"Ticklark.ini", "", kAfterLastUpdate, ini}},
         "build-signer", "Ticklark.ini", updater::UpdateFailure::ProtectedFile},
        {"a sound whose bytes differ from the manifest",
         {{"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav") + "!"}},
         "build-signer", "0.wav", updater::UpdateFailure::Altered},
        {"a file the manifest does not list",
         {{"evil.txt", "", kAfterLastUpdate, "evil"}},
         "build-signer", "evil.txt", updater::UpdateFailure::NotInManifest},
        {"a manifest signed by another certificate",
         {{"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav")}},
         "foreign", "update_manifest.dat", updater::UpdateFailure::NotSigned},
        {"a signature with signed attributes",
         {{"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav")}},
         "with-attributes", "update_manifest.dat", updater::UpdateFailure::NotSigned},
        {"no manifest",
         {{"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav")}},
         "", "update_manifest.dat", updater::UpdateFailure::Download},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        const InstalledProgram program;
        const std::string iniBefore = program.Ini();
        Serve(c.files, c.set);
        const UpdaterProcess updater(program.Folder(), L"");
        ASSERT_TRUE(updater.Started());
        ExpectFailedOn(updater, program, c.failedFile, c.failure);
        program.ExpectNothingReplaced();
        EXPECT_EQ(program.Ini(), iniBefore);
        EXPECT_FALSE(std::filesystem::exists(program.Folder() + "evil.txt"));
    }
}

TEST_F(UpdaterE2e, EntriesLeavingTheProgramFolderAreRefusedBeforeTheyAreFetched) {
    const struct {
        const char* name;
        const char* subfolder;
        bool served;  // a plain name the server has a file for
    } cases[] = {
        {"..\\evil.txt", "", false}, {"evil.txt:stream", "", false},
        {"evil.txt", "..", true},    {"evil.txt", "sound\\..\\..", true},
        {"evil.txt", "C:\\", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.subfolder);
        const InstalledProgram program;
        const size_t logBeforeCase = SampleServerLog().size();
        Serve({{"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav")},
               {c.name, c.subfolder, kAfterLastUpdate,
                c.served ? std::optional<std::string>("evil") : std::nullopt}});
        const UpdaterProcess updater(program.Folder(), L"");
        ASSERT_TRUE(updater.Started());
        ExpectFailedOn(updater, program, c.name);
        program.ExpectNothingReplaced();  // and nothing beside the program folder
        // The list is judged whole before any of its files is fetched.
        EXPECT_EQ(FetchedFiles(logBeforeCase), kBeforeFiles);
    }
}

TEST_F(UpdaterE2e, StoppingDuringTheUpdateFetchesAndInstallsNothingMore) {
    const InstalledProgram program;
    // Every answer trickles over three seconds: the stop comes during the first file.
    program.WriteIni("_fault/trickle=3/");
    Serve({{"readme.txt", "", kAfterLastUpdate, Shipped("readme.txt")},
           {"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav")}});
    const UpdaterProcess updater(program.Folder(), L"");
    ASSERT_TRUE(updater.Started());
    HWND window = WaitForWindow(kDialogClass, kUpdaterTitle);
    ASSERT_NE(window, nullptr);
    HWND status = GetDlgItem(window, IDC_UPDATER_STATUS);
    ASSERT_TRUE(WaitUntil([status] { return ControlText(status) == L"(1/2) readme.txt"; }));
    Press(window, IDCANCEL);
    EXPECT_TRUE(WaitForWindowGone(window, 10000));
    EXPECT_TRUE(updater.Ended(10000));
    EXPECT_EQ(FindMessageBox(), nullptr);
    EXPECT_TRUE(WaitUntil([&program] { return program.StartedWith() == "\n"; }));
    EXPECT_FALSE(std::filesystem::exists(program.Folder() + "readme.txt"));
    program.ExpectNothingReplaced();
    // The stop aborts the first file's download at once: its request may not have gone out yet,
    // or the server may still be trickling it; the second file is never asked for.
    std::vector<std::string> fetched = FetchedFiles(logBefore);
    if (fetched.size() > kBeforeFiles.size() && fetched.back() == "readme.txt") {
        fetched.pop_back();
    }
    EXPECT_EQ(fetched, kBeforeFiles);
}

// A server (or anything on the path) that sends the headers and then nothing: "終了" ends the
// download at once, not at the system's receive time-out, and the trader gets the unchanged
// gadget back.
TEST_F(UpdaterE2e, EndingTheUpdaterDuringAStalledDownloadEndsItAtOnce) {
    const InstalledProgram program;
    program.WriteIni("_fault/stall-after-head=60/");
    Serve({{"0.wav", "sound\\default", kAfterLastUpdate, Shipped("0.wav")}});
    const UpdaterProcess updater(program.Folder(), L"");
    ASSERT_TRUE(updater.Started());
    HWND window = WaitForWindow(kDialogClass, kUpdaterTitle);
    ASSERT_NE(window, nullptr);
    HWND status = GetDlgItem(window, IDC_UPDATER_STATUS);
    ASSERT_TRUE(WaitUntil([status] { return ControlText(status) == L"(1/1) update_manifest.dat"; }));
    Sleep(1500);  // inside the stalled manifest download
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    // The stall lasts a minute: gone within seconds means the download was given up at once.
    EXPECT_TRUE(WaitForWindowGone(window, 5000));
    EXPECT_TRUE(updater.Ended(5000));
    EXPECT_TRUE(WaitUntil([&program] { return program.StartedWith() == "\n"; }));
    program.ExpectNothingReplaced();
}

// The gadget's "強制アップデート" against the test build's own update set, as scripts/run.sh
// serves it: every shipped file is fetched, checked and installed (a sound changed by hand comes
// back as shipped), and the updater starts the gadget again.
TEST_F(UpdaterE2e, ForcedUpdateFromTheGadgetInstallsTheBuildsUpdateSetAndStartsItAgain) {
    const std::filesystem::path set = HostPath("TKL_UPDATE_SET_DIR") + "\\prims";
    ASSERT_TRUE(std::filesystem::exists(set / "update_manifest.dat"));
    const std::filesystem::path prims = TestFile("served\\prims");
    std::filesystem::remove_all(prims);
    std::filesystem::copy(set, prims);
    std::optional<updater::ListEntry> sound;
    for (const std::string& line : files::SplitLines(ReadBytes((set / "cfiles.dat").string()))) {
        const updater::ListEntry entry = updater::ParseListLine(line);
        if (!sound && entry.subfolder == "sound\\default") {
            sound = entry;
        }
    }
    ASSERT_TRUE(sound);

    const ProgramCopy program;
    std::filesystem::create_directories(program.Folder() + "system");
    std::filesystem::copy_file(BuiltProgramFile("system\\tklupdater.exe"),
                               program.Folder() + "system\\tklupdater.exe");
    const std::string soundPath = updater::TargetPath(program.Folder(), *sound);
    std::filesystem::create_directories(std::filesystem::path(soundPath).parent_path());
    WriteBytes(soundPath, "changed by hand");
    program.PointAtServer(SampleServerBaseUrl());
    WriteAcceptedSettings(program.Folder());
    TicklarkProcess ticklark(program);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    PostMessageW(gadget, WM_COMMAND, ID_FORCE_UPDATE, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
    ASSERT_NE(WaitForWindow(kDialogClass, kUpdaterTitle), nullptr);
    const std::optional<Message> done = AnswerMessage(120000);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text, Widen(updater::kCompletedMessage));

    HWND restarted = WaitForWindow(kDialogClass, kGadgetTitle);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(ReadBytes(soundPath), ReadBytes((set / sound->name).string()));
    EXPECT_EQ(ReadBytes(program.Folder() + "Ticklark.exe"),
              ReadBytes((set / "Ticklark.exe").string()));
    Settings after;
    EXPECT_TRUE(WaitUntil([&] {
        return SettingsFile::Load(program.SettingsPath(), after) && after.lastUpdaterStart != 0;
    }));
    PostMessageW(restarted, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitForWindowGone(restarted));
}

// An install cut short in the middle of its moves (here by the updater's own install code, ended
// by an exception where a crash or a killed process would end it): the gadget's next start
// rolls it back before anything else, so the program folder holds the old release whole.
TEST_F(UpdaterE2e, TheGadgetRollsBackAnInstallCutShortBeforeItStarts) {
    struct Crash {};
    const ProgramCopy program;
    const std::string staging = program.Folder() + std::string(updater::kStagingFolder);
    std::filesystem::create_directories(staging);
    std::filesystem::create_directories(program.Folder() + "sound\\default");
    WriteBytes(program.Folder() + "sound\\default\\0.wav", kInstalledSound);
    WriteBytes(staging + "1-0.wav", "new sound");
    WriteBytes(staging + "2-readme.txt", "new text");
    const std::vector<updater::StagedFile> files = {
        {staging + "1-0.wav", "sound\\default", program.Folder() + "sound\\default\\0.wav"},
        {staging + "2-readme.txt", "", program.Folder() + "readme.txt"},
    };
    int moves = 0;
    const updater::StagedInstall install(program.Folder(), [&moves](const std::string& from,
                                                                     const std::string& to) {
        if (++moves == 3) {
            throw Crash();  // after the sound went aside and its new copy moved in
        }
        return os::MoveReplacing(from, to);
    });
    EXPECT_THROW(install.Install(files), Crash);
    ASSERT_EQ(ReadBytes(program.Folder() + "sound\\default\\0.wav"), "new sound");

    program.PointAtServer(kClosedServerUrl);
    WriteAcceptedSettings(program.Folder());
    TicklarkProcess ticklark(program);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(ReadBytes(program.Folder() + "sound\\default\\0.wav"), kInstalledSound);
    EXPECT_FALSE(std::filesystem::exists(program.Folder() + "sound\\default\\0.wav.old"));
    EXPECT_FALSE(std::filesystem::exists(program.Folder() + "readme.txt"));
    EXPECT_FALSE(std::filesystem::exists(program.Folder() + std::string(updater::kJournalName)));
    PostMessageW(gadget, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
}

}  // namespace
