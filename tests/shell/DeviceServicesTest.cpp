/*
 * Covers the device services from the battery files up to HTTPS transfers. The fixture gives a
 * DeviceServices a recorder as its event sink and a queue as its main thread. Battery and script
 * events reach the recorder before the call returns, while a finished transfer shows up only once
 * the test pumps the queue. A transfer test therefore starts its call, waits for a number of
 * events, and then compares the event, the files on disk and the requests the loopback server saw.
 * The pure helpers (content types, multipart bodies, percent encoding) are checked directly on
 * their results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include <cctype>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "NetworkTestPeer.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/network/HttpAsynConnection.h"
#include "engine/network/NetworkTls.h"
#include "shell/AppDelegate.h"
#include "shell/services/BatteryMonitor.h"
#include "shell/services/ContentType.h"
#include "shell/services/DeviceServices.h"
#include "shell/services/MultipartBody.h"
#include "tests/shell/ServicesTestSupport.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace device_services_test {

using testing::ServicesEventRecorder;
using testing::ServicesLocalServer;
using testing::ServicesMainThread;
using testing::servicesCertificates;
using testing::servicesFileExists;
using testing::servicesReadFile;
using testing::servicesRun;
using testing::servicesScratchDir;
using testing::servicesWriteFile;

// ---- battery --------------------------------------------------------------

struct BatteryCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* label;
    // Entries: "<supply>/<attribute>=<content>"
    std::vector<std::string> files;
    // -100 stands for no usable reading, which keeps it apart from a real battery at 0.
    int expectedPercent;
};

class BatteryFromSysfsTest : public ::testing::TestWithParam<BatteryCase> {};

// Builds a small imitation of the power supply tree on disk, so the parsing runs on real files
// without needing a battery in the machine.
TEST_P(BatteryFromSysfsTest, ReadsTheBatteryPercent) {
    const std::string root = servicesScratchDir("battery");
    for (const std::string& entry : GetParam().files) {
        // For "BAT0/capacity=85\n" the slash is at 4 and the equals sign at 13: the folder is
        // "BAT0", the file "BAT0/capacity" and its content "85\n", newline included as in sysfs.
        const size_t slash = entry.find('/');
        const size_t eq = entry.find('=');
        // The result is not checked because the second entry of the same supply finds its folder
        // already made.
        mkdir((root + entry.substr(0, slash)).c_str(), 0755);
        servicesWriteFile(root + entry.substr(0, eq), entry.substr(eq + 1));
    }
    BatteryMonitor monitor(root);
    EXPECT_EQ(monitor.batteryPercent(), GetParam().expectedPercent);
}

// Two cases have no type file and still expect a percent, so a supply with only a capacity counts
// as a battery. "first_in_name_order" writes BAT1 before BAT0, so neither creation order nor raw
// directory order can stand in for sorting. A battery whose scope is Device is passed over even
// though its name sorts first.
INSTANTIATE_TEST_SUITE_P(
    Supplies, BatteryFromSysfsTest,
    mosaic_params::Values(
        BatteryCase{"one_battery", {"BAT0/type=Battery\n", "BAT0/capacity=85\n"}, 85},
        BatteryCase{"no_supplies", {}, -100},
        BatteryCase{"mains_only", {"AC/type=Mains\n", "AC/online=1\n"}, -100},
        // 53 and 59 would come out one lower through a float level.
        BatteryCase{"mains_and_battery", {"AC/type=Mains\n", "BAT1/type=Battery\n", "BAT1/capacity=53\n"}, 53},
        BatteryCase{"fifty_nine", {"BAT0/type=Battery\n", "BAT0/capacity=59\n"}, 59},
        BatteryCase{"peripheral_skipped",
                    {"a_mouse/type=Battery\n", "a_mouse/scope=Device\n", "a_mouse/capacity=10\n",
                     "BAT0/type=Battery\n", "BAT0/capacity=40\n"},
                    40},
        BatteryCase{"first_in_name_order", {"BAT1/capacity=20\n", "BAT0/capacity=70\n"}, 70},
        BatteryCase{"garbage_capacity", {"BAT0/type=Battery\n", "BAT0/capacity=full\n"}, -100},
        BatteryCase{"empty_capacity", {"BAT0/type=Battery\n", "BAT0/capacity=\n"}, -100},
        BatteryCase{"capped_at_hundred", {"BAT0/capacity=120\n"}, 100},
        BatteryCase{"empty_battery", {"BAT0/capacity=0\n"}, 0}),
    [](const ::testing::TestParamInfo<BatteryCase>& info) { return std::string(info.param.label); });

// Both views of the same state must agree: a level of -1.0 scaled by 100 is the percent -100.
TEST(BatteryMonitorTest, MissingRootIsUnavailable) {
    BatteryMonitor monitor(servicesScratchDir("battery") + "does-not-exist");
    EXPECT_EQ(monitor.batteryPercent(), -100);
    EXPECT_EQ(monitor.batteryLevel(), -1.0f);
}

struct LevelCase {
    float level;
    int percent;
};

class BatteryLevelToPercentTest : public ::testing::TestWithParam<LevelCase> {};

// Flooring shows at 0.999, which scales to 99.9 and must give 99; rounding would report a full
// battery too early. The -1.0 case has to pass through as -100 and not be clamped to 0.
TEST_P(BatteryLevelToPercentTest, FloorsTheScaledLevel) {
    EXPECT_EQ(BatteryMonitor::percentFromLevel(GetParam().level), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Levels, BatteryLevelToPercentTest,
                         mosaic_params::Values(LevelCase{0.85f, 85}, LevelCase{-1.0f, -100}, LevelCase{1.0f, 100},
                                           LevelCase{0.0f, 0}, LevelCase{0.999f, 99}));

// ---- the services with a recording sink -------------------------------------

class DeviceServicesTest : public ::testing::Test {
protected:
    // The poster and the sink are set before any test can start a transfer, since a worker's
    // result travels through the first to reach the second.
    void SetUp() override {
        services = std::make_unique<DeviceServices>();
        services->setMainThreadPoster(mainThread.poster());
        services->setScriptEventSink(recorder.sink());
        services->setTrustedCaFile("");
        dir = servicesScratchDir("device");
        mkdir((dir + "files").c_str(), 0755);
    }
    // Ends the services while the queue and the recorder they were given still exist.
    void TearDown() override { services.reset(); }

    // Runs queued work on the calling thread until enough events are recorded. Tests wrap it in
    // ASSERT_TRUE because they index into events() next, which needs the entries to be there. It
    // accepts more events than asked for, so an exact number needs its own check.
    bool waitForEvents(size_t count) {
        return mainThread.pumpUntil([&] { return recorder.count() >= count; });
    }
    // Files left in a folder (to catch stray temporary files).
    std::vector<std::string> listFolder(const std::string& folder) {
        std::vector<std::string> names;
        // A folder that cannot be opened yields an empty list, which then fails the comparison in
        // the test instead of stopping here.
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(d);
        }
        // readdir promises no order, so the names are sorted to compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    ServicesMainThread mainThread;  // outlives the services and their workers
    // Declared before the services, so it is destroyed after them; their sink comes from this
    // object.
    ServicesEventRecorder recorder;
    std::unique_ptr<DeviceServices> services;
    std::string dir;
};

// The count is checked without pumping the queue, which is what proves the event was sent inside
// the call and not posted for later.
TEST_F(DeviceServicesTest, NativeBatterySendsThePercentBeforeReturning) {
    const std::string root = servicesScratchDir("battery");
    mkdir((root + "BAT0").c_str(), 0755);
    servicesWriteFile(root + "BAT0/capacity", "85\n");
    services->getBatteryMonitor().setRoot(root);
    services->NativeBattery();
    ASSERT_EQ(recorder.count(), 1u);
    const auto event = recorder.events()[0];
    EXPECT_EQ(event.name, "nativePower");
    EXPECT_EQ(event.payload.kind, ScriptEventPayload::Kind::Integer);
    EXPECT_EQ(event.payload.number, 85);

    // A missing battery still sends an event, with -100 as its number, so a script waiting for the
    // answer always gets one.
    services->getBatteryMonitor().setRoot(root + "nothing-here");
    services->NativeBattery();
    ASSERT_EQ(recorder.count(), 2u);
    EXPECT_EQ(recorder.events()[1].payload.number, -100);
}

TEST_F(DeviceServicesTest, RunJsDeliversTheTextUnchangedAtOnce) {
    // Quotes, a newline and a backslash would each change if the text were escaped or pasted into
    // script source on its way to the sink.
    const std::string text = "say \"hi\"\nback\\slash";
    services->runJs("myEvent", text);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.events()[0].name, "myEvent");
    EXPECT_EQ(recorder.events()[0].payload.kind, ScriptEventPayload::Kind::String);
    EXPECT_EQ(recorder.events()[0].payload.text, text);
}

TEST_F(DeviceServicesTest, ProbesLogTheirLines) {
    ::testing::internal::CaptureStdout();
    // Standard output is captured around both calls; each capture must be ended by its Get call
    // before another one can begin.
    services->HelloOC("from the script");
    services->NativeVibrato();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, ::testing::HasSubstr("HelloOC: from the script\n"));
    EXPECT_THAT(out, ::testing::HasSubstr("NativeVibrato\n"));
}

TEST(DeviceServicesVersionTest, VersionStringsComeFromTheBuild) {
    // regex_match needs the whole string to fit: "1.2" and "1.2.3" pass, a lone "3" or a version
    // with a suffix does not. The build version below may also hold letters and dashes but cannot
    // be empty.
    EXPECT_TRUE(std::regex_match(DeviceServices::getVersion(), std::regex("[0-9]+(\\.[0-9]+)+")))
        << DeviceServices::getVersion();
    EXPECT_TRUE(std::regex_match(DeviceServices::getBuildVersion(), std::regex("[0-9A-Za-z.\\-]+")))
        << DeviceServices::getBuildVersion();
}

// ---- content types ------------------------------------------------------------

struct ContentTypeCase {
    const char* fileName;
    const char* expected;  // null: none
};

class ContentTypeTableTest : public ::testing::TestWithParam<ContentTypeCase> {};

// An unknown suffix has to give no value at all, not an empty string, so that callers can tell the
// two apart and choose their own default.
TEST_P(ContentTypeTableTest, MapsTheSuffix) {
    const auto type = DeviceServices::GetContentType(GetParam().fileName);
    if (GetParam().expected) {
        ASSERT_TRUE(type.has_value()) << GetParam().fileName;
        EXPECT_EQ(*type, GetParam().expected);
    } else {
        EXPECT_FALSE(type.has_value()) << GetParam().fileName << " gave " << type.value_or("");
    }
}

// The match is on the end of the name and respects case: "photo.JPG" has no type. A dot is not
// needed for jpg, as "nodotjpg" shows, yet the bare name "avi" gives none. These strings go out in
// upload headers, so changing one changes what servers receive.
INSTANTIATE_TEST_SUITE_P(
    Suffixes, ContentTypeTableTest,
    mosaic_params::Values(ContentTypeCase{"clip.avi", "video/avi"}, ContentTypeCase{"avi", nullptr},
                      ContentTypeCase{"pic.bmp", "application/x-bmp"}, ContentTypeCase{"a.jpeg", "image/jpeg"},
                      ContentTypeCase{"a.jpg", "image/jpeg"}, ContentTypeCase{"nodotjpg", "image/jpeg"},
                      ContentTypeCase{"photo.JPG", nullptr}, ContentTypeCase{"a.png", "image/x-png"},
                      ContentTypeCase{"clip.mp3", "audio/mp3"}, ContentTypeCase{"a.mp4", "video/mpeg4"},
                      ContentTypeCase{"m.rmvb", "application/vnd.rn-realmedia-vbr"},
                      ContentTypeCase{"notes.txt", "text/plain"}, ContentTypeCase{"sheet.xsl", "application/x-xls"},
                      ContentTypeCase{"report.xslx", "application/x-xls"},
                      ContentTypeCase{"dump.xwd", "application/x-xwd"},
                      ContentTypeCase{"letter.doc", "application/msword"},
                      ContentTypeCase{"notes.docx", "application/msword"},
                      ContentTypeCase{"deck.ppt", "application/x-ppt"}, ContentTypeCase{"a.pdf", "application/pdf"},
                      ContentTypeCase{"archive.zip", nullptr}, ContentTypeCase{"", nullptr}),
    [](const ::testing::TestParamInfo<ContentTypeCase>& info) {
        // Test names may hold only letters, digits and underscores and must differ. The index
        // takes care of the second point and of the empty file name: "clip.avi" becomes
        // "n0_clip_avi" and the empty one "n20_".
        std::string name = "n" + std::to_string(info.index) + "_";
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        for (const char* c = info.param.fileName; *c; ++c) name += std::isalnum((unsigned char)*c) ? *c : '_';
        return name;
    });

// ---- multipart body -------------------------------------------------------------

TEST(MultipartBodyTest, UploadBodyIsByteExact) {
    // The explicit length 6 keeps the zero byte, where a plain literal would end at "ID3". The
    // added text looks like the start of a delimiter line and must pass through untouched.
    const std::string bytes = std::string("ID3\0\x01\xff", 6) + "\r\n--tail";
    const MultipartBody body = DeviceServices::makeUploadBody("clip.mp3", bytes, "AaB03x");
    // Written out by hand so that a change in the builder cannot change the expectation with it. A
    // blank line ends the headers of each part, the CRLF before a delimiter belongs to the
    // delimiter and not to the data, and nothing follows the closing "--".
    const std::string expected = std::string("--AaB03x\r\n") +
                                 "Content-Disposition: form-data; name=\"uptype\"\r\n\r\n" + "1\r\n" +
                                 "--AaB03x\r\n" +
                                 "Content-Disposition: form-data; name=\"upfile\"; filename=\"clip.mp3\"\r\n" +
                                 "Content-Type: audio/mp3\r\n\r\n" + bytes + "\r\n--AaB03x--";
    EXPECT_EQ(body.bytes(), expected);
    EXPECT_EQ(body.contentTypeHeader(), "multipart/form-data; boundary=AaB03x");
}

TEST(MultipartBodyTest, SetParamsKeyAppendsOneTextField) {
    MultipartBody body("B0undary");
    MultipartBody& same = DeviceServices::setParamsKey("name", "value", body);
    // The same object comes back, so calls can be chained. The body has no closing delimiter yet,
    // and further parts can still be appended.
    EXPECT_EQ(&same, &body);
    EXPECT_EQ(body.bytes(), "--B0undary\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nvalue\r\n");
}

TEST(MultipartBodyTest, UnknownTypeAndHostileFileNameStayWellFormed) {
    MultipartBody body("XyZ");
    // A raw quote would end the filename parameter and a raw CRLF would begin a new header line.
    // They are written as %22, %0D and %0A, so the name stays on one line. With no type given, the
    // part falls back to application/octet-stream.
    body.appendFilePart("upfile", "a\"b\r\nc.zip", std::nullopt, "data");
    body.close();
    EXPECT_EQ(body.bytes(),
              "--XyZ\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"a%22b%0D%0Ac.zip\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\ndata\r\n--XyZ--");
}

TEST(MultipartBodyTest, BoundaryAvoidsTheContent) {
    const std::string data = "file holding AaB03x inside";
    // The first two candidates both occur in the data and have to be rejected; the third does not.
    // The final value of next, 3, shows that every candidate was tested in turn and that drawing
    // stopped at the first fit.
    std::vector<std::string> drawn = {"AaB03x", "holding", "Fresh42"};
    size_t next = 0;
    const std::string boundary = MultipartBody::chooseBoundary({&data}, [&] { return drawn[next++]; });
    EXPECT_EQ(boundary, "Fresh42");
    EXPECT_EQ(next, 3u);

    const std::string a = MultipartBody::randomBoundary();
    const std::string b = MultipartBody::randomBoundary();
    // Two draws must differ, as a fixed boundary could not be replaced when it turns up in the
    // content.
    EXPECT_NE(a, b);
    EXPECT_GE(a.size(), 32u);
    EXPECT_TRUE(std::regex_match(a, std::regex("[A-Za-z0-9]+")));
}

// The body a real parser sees: Python's email package (the standard library).
TEST(MultipartBodyTest, PythonEmailParserReadsBothParts) {
    const std::string dir = servicesScratchDir("multipart");
    std::string bytes;
    // 7 shares no factor with 256, so the low byte runs through all 256 values in every 256 steps.
    // The 3000 bytes thus hold zero bytes, CR, LF and everything above 127.
    for (int i = 0; i < 3000; ++i) bytes += char(i * 7 + 3);
    bytes += "\r\n--not-the-boundary\r\n";
    const std::string fileName = "voice.mp3";
    // The file name is passed along with the bytes because both end up inside the body, and the
    // boundary may occur in neither.
    const std::string boundary = MultipartBody::chooseBoundary({&bytes, &fileName});
    const MultipartBody body = DeviceServices::makeUploadBody(fileName, bytes, boundary);
    servicesWriteFile(dir + "body", body.bytes());
    servicesWriteFile(dir + "payload", bytes);
    // Python hashes the payload file on its own, so the digest does not depend on how the body was
    // built or parsed.
    const std::string sha = servicesRun(test_python::shell() +
                                        " -c 'import hashlib,sys; print(hashlib.sha256(open(sys.argv[1],\"rb\")"
                                        ".read()).hexdigest())' " + dir + "payload")
                                .output;
    // The quotes around the header value matter: it contains a semicolon, which the shell would
    // otherwise take as the end of the command.
    const auto parsed = servicesRun(test_python::shell() + " '" +
                                    testing::servicesFixture("parse_multipart.py") + "' '" + dir + "body' '" +
                                    body.contentTypeHeader() + "'");
    ASSERT_EQ(parsed.status, 0) << parsed.output;
    // One line per part: name, file name, type, byte count, SHA-256. The first part sends no
    // Content-Type, so the parser reports its default, text/plain, and its value "1" is one byte
    // long.
    EXPECT_EQ(parsed.output, "uptype|None|text/plain|1|" +
                                 std::string("6b86b273ff34fce19d6b804eff5a3f5747ada4eaa22f1d49c01e52ddb7875b4b") +
                                 "\nupfile|voice.mp3|audio/mp3|" + std::to_string(bytes.size()) + "|" + sha);
}

// ---- downloads and uploads against a loopback server ------------------------------

TEST_F(DeviceServicesTest, DownloadStoresTheFileAndSendsItsPathOnTheMainThread) {
    std::string content;
    // The pattern repeats every 251 bytes, a prime, so it never lines up with a power-of-two
    // buffer. A block that is lost, doubled or swapped changes the content and fails the
    // comparison.
    for (int i = 0; i < 200000; ++i) content += char(i % 251);
    servicesWriteFile(dir + "files/card.png", content);
    ServicesLocalServer server(dir);
    // A server that did not start ends the test here, with a clear cause, instead of in the wait
    // for an event.
    ASSERT_TRUE(server.ok());
    const std::string out = servicesScratchDir("download");

    // The local name differs from the name in the URL, which shows that the stored path is made
    // from the arguments alone.
    services->downloadFile(out, "a.png", server.url("/files/card.png"), "downloaded");
    ASSERT_TRUE(waitForEvents(1));
    const auto event = recorder.events()[0];
    EXPECT_EQ(event.name, "downloaded");
    EXPECT_EQ(event.payload.text, out + "a.png");
    // The transfer may finish on a worker, but the sink must run on the thread that pumps the
    // queue, here the test's own.
    EXPECT_EQ(event.thread, std::this_thread::get_id());
    EXPECT_EQ(servicesReadFile(out + "a.png"), content);
    // Anything else in the listing would be a temporary file left behind.
    EXPECT_EQ(listFolder(out), std::vector<std::string>{"a.png"});
}

TEST_F(DeviceServicesTest, DownloadIntoAFolderWithoutSlashStoresBesideIt) {
    servicesWriteFile(dir + "files/x.bin", "xyz");
    ServicesLocalServer server(dir);
    ASSERT_TRUE(server.ok());
    const std::string out = servicesScratchDir("download");
    // Folder and name are joined as they are: "cards" and "a.png" give "cardsa.png". A caller who
    // means a folder has to end it with a slash.
    services->downloadFile(out + "cards", "a.png", server.url("/files/x.bin"), "done");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(recorder.events()[0].payload.text, out + "cardsa.png");
    EXPECT_EQ(servicesReadFile(out + "cardsa.png"), "xyz");
}

struct DownloadFailureCase {
    const char* label;
    const char* path;  // on the server; null: a closed port
};

class DownloadFailureTest : public DeviceServicesTest,
                            public ::testing::WithParamInterface<DownloadFailureCase> {};

// Each failure must still send exactly the named event, since a script that gets no answer would
// wait forever, and must leave the target folder as it found it.
TEST_P(DownloadFailureTest, StoresNothingAndSendsAnEmptyPath) {
    ServicesLocalServer server(dir);
    ASSERT_TRUE(server.ok());
    const std::string out = servicesScratchDir("download");
    // An earlier copy stays as it was when the new download fails.
    servicesWriteFile(out + "a.png", "previous");
    // The null path goes to port 1 on loopback, where no listener is expected, so the connection
    // itself fails and no status ever arrives.
    const std::string url = GetParam().path ? server.url(GetParam().path) : "http://127.0.0.1:1/nothing";
    services->downloadFile(out, "a.png", url, "downloaded");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(recorder.events()[0].name, "downloaded");
    EXPECT_EQ(recorder.events()[0].payload.text, "");
    EXPECT_EQ(servicesReadFile(out + "a.png"), "previous");
    EXPECT_EQ(listFolder(out), std::vector<std::string>{"a.png"});
}

// 304 is the case to watch: it is not an error status, but it brings no content, so testing only
// for 400 and above would replace the earlier copy with nothing.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DownloadFailureTest,
    mosaic_params::Values(DownloadFailureCase{"not_found", "/files/missing.png"},
                      DownloadFailureCase{"server_error", "/status/500"},
                      DownloadFailureCase{"not_modified", "/status/304"},
                      DownloadFailureCase{"connection_refused", nullptr}),
    [](const ::testing::TestParamInfo<DownloadFailureCase>& info) { return std::string(info.param.label); });

TEST_F(DeviceServicesTest, DownloadIntoAMissingFolderFails) {
    servicesWriteFile(dir + "files/x.bin", "xyz");
    ServicesLocalServer server(dir);
    ASSERT_TRUE(server.ok());
    // The server does have the file, so the failure can only come from the local side. Missing
    // parent folders are not created.
    services->downloadFile(dir + "no/such/folder/", "a.png", server.url("/files/x.bin"), "done");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(recorder.events()[0].payload.text, "");
    EXPECT_FALSE(servicesFileExists(dir + "no/such/folder/a.png"));
}

TEST_F(DeviceServicesTest, UploadSendsTheMultipartBodyAndThePath) {
    ServicesLocalServer server(dir);
    ASSERT_TRUE(server.ok());
    const std::string src = servicesScratchDir("upload");
    std::string bytes = "RIFF";
    // Covers every byte value, zero included, so a body handled as a C string would be cut short.
    for (int i = 0; i < 50000; ++i) bytes += char(i % 256);
    servicesWriteFile(src + "clip.mp3", bytes);

    services->uploadFile(src + "clip.mp3", server.url("/upload"), "uploaded");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(recorder.events()[0].name, "uploaded");
    // On success the event carries the local path that was sent, not the server's answer.
    EXPECT_EQ(recorder.events()[0].payload.text, src + "clip.mp3");
    EXPECT_EQ(recorder.events()[0].thread, std::this_thread::get_id());

    const std::string type = servicesReadFile(dir + "upload-1.type");
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(type.compare(0, prefix.size(), prefix), 0) << type;
    // The boundary is drawn anew for each upload, so the test takes it from the header the server
    // received and rebuilds the expected body around it.
    const std::string boundary = type.substr(prefix.size());
    EXPECT_EQ(servicesReadFile(dir + "upload-1.body"),
              DeviceServices::makeUploadBody("clip.mp3", bytes, boundary).bytes());
    EXPECT_EQ(bytes.find(boundary), std::string::npos);
}

TEST_F(DeviceServicesTest, FailedUploadIsReportedAsAFailure) {
    ServicesLocalServer server(dir);
    ASSERT_TRUE(server.ok());
    const std::string src = servicesScratchDir("upload");
    servicesWriteFile(src + "clip.mp3", "abc");
    // Three separate ways to fail: an error status, no connection, and a file that cannot be read.
    // Each has its own event name because the order in which they finish is not fixed.
    services->uploadFile(src + "clip.mp3", server.url("/upload-fail"), "uploaded");
    services->uploadFile(src + "clip.mp3", "http://127.0.0.1:1/upload", "uploaded2");
    services->uploadFile(src + "missing.mp3", server.url("/upload"), "uploaded3");
    ASSERT_TRUE(waitForEvents(3));
    for (const auto& event : recorder.events()) EXPECT_EQ(event.payload.text, "") << event.name;
    // The unreadable file never reached the server.
    EXPECT_THAT(server.requests(), ::testing::ElementsAre("POST /upload-fail"));
}

// ---- HTTPS: peers are verified ------------------------------------------------------

class DeviceServicesTlsTest : public DeviceServicesTest {
protected:
    void SetUp() override {
        // The base step comes first because it creates dir and the services that the rest of this
        // method relies on.
        DeviceServicesTest::SetUp();
        const auto& certs = servicesCertificates();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // certificates.
        ASSERT_TRUE(certs.ok) << certs.log;
        servicesWriteFile(dir + "files/x.bin", "secure bytes");
        out = servicesScratchDir("tls");
    }
    std::string out;
};

TEST_F(DeviceServicesTlsTest, ServerSignedByTheTrustedAuthorityIsAccepted) {
    const auto& certs = servicesCertificates();
    // Passing a certificate and key is what makes this server speak HTTPS; the URL has to ask for
    // that scheme as well.
    ServicesLocalServer server(dir, certs.serverCert, certs.serverKey);
    ASSERT_TRUE(server.ok());
    services->setTrustedCaFile(certs.caCert);
    services->downloadFile(out, "x.bin", server.url("/files/x.bin", "https"), "done");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(recorder.events()[0].payload.text, out + "x.bin");
    EXPECT_EQ(servicesReadFile(out + "x.bin"), "secure bytes");
}

struct TlsRefusalCase {
    const char* label;
    // True gives the server a certificate that the test authority did not sign.
    bool selfSignedServer;
    // Whether the client is told about the test authority at all.
    bool trustTestAuthority;
};

class TlsRefusalTest : public DeviceServicesTlsTest, public ::testing::WithParamInterface<TlsRefusalCase> {};

TEST_P(TlsRefusalTest, UntrustedPeerIsRefused) {
    const auto& certs = servicesCertificates();
    ServicesLocalServer server(dir, GetParam().selfSignedServer ? certs.selfSignedCert : certs.serverCert,
                               GetParam().selfSignedServer ? certs.selfSignedKey : certs.serverKey);
    ASSERT_TRUE(server.ok());
    if (GetParam().trustTestAuthority) services->setTrustedCaFile(certs.caCert);
    services->downloadFile(out, "x.bin", server.url("/files/x.bin", "https"), "done");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(recorder.events()[0].payload.text, "");
    EXPECT_FALSE(servicesFileExists(out + "x.bin"));
    // Refusal happens in the TLS handshake, before any HTTP is sent, so the server must not have
    // logged a request. A client that checked the peer afterwards would leave one here.
    EXPECT_TRUE(server.requests().empty());
}

// Three of the four combinations; the remaining one, a signed server with a known authority, is
// the accepted case tested above.
INSTANTIATE_TEST_SUITE_P(
    Peers, TlsRefusalTest,
    mosaic_params::Values(TlsRefusalCase{"self_signed_with_test_authority", true, true},
                      TlsRefusalCase{"self_signed_with_system_store", true, false},
                      TlsRefusalCase{"test_authority_not_trusted", false, false}),
    [](const ::testing::TestParamInfo<TlsRefusalCase>& info) { return std::string(info.param.label); });

// TESSARO_CA_FILE reaches the engine's one TLS setting: the shell's own
// transfers and the engine's HTTP client then trust a peer it signed.
TEST_F(DeviceServicesTlsTest, TheStudioAuthorityReachesEveryTransfer) {
    const auto& certs = servicesCertificates();
    ServicesLocalServer server(dir, certs.serverCert, certs.serverKey);
    ASSERT_TRUE(server.ok());
    // The setting is shared by the whole process, so it is cleared first; otherwise a value left
    // by an earlier test could make the check below pass.
    network::NetworkTls::setExtraCaFile("");
    setenv("TESSARO_CA_FILE", certs.caCert.c_str(), 1);
    AppDelegate::trustAuthorityFromEnvironment();
    // Removed before any transfer starts, so the transfers can only succeed through the stored
    // setting and not by reading the environment again.
    unsetenv("TESSARO_CA_FILE");
    EXPECT_EQ(network::NetworkTls::getExtraCaFile(), certs.caCert);

    WebRequest request;
    request.url = server.url("/files/x.bin", "https");
    const WebResponse shell = performWebRequest(request);
    EXPECT_TRUE(shell.succeeded()) << shell.error;
    EXPECT_EQ(shell.body, "secure bytes");

    network::HttpAsynConnection engine;
    network::HttpAsynConnection::Request get;
    get.url = request.url;
    // The result is read right after the call, with no queue to pump: this request runs to its end
    // before returning.
    engine.startRequest(get);
    EXPECT_FALSE(engine.connError) << engine.connErrorText;
    EXPECT_EQ(std::string(engine.responseData.begin(), engine.responseData.end()), "secure bytes");

    // The same request must now fail, which shows the earlier success came from this setting and
    // not from the system's store. It also leaves the setting cleared for later tests.
    network::NetworkTls::setExtraCaFile("");
    const WebResponse untrusted = performWebRequest(request);
    EXPECT_FALSE(untrusted.succeeded());
}

TEST(WebTransferTest, PercentEncodesQueryValues) {
    // A space becomes %20 and not a plus sign, and a real plus sign becomes %2B, so a server that
    // reads "+" as a space still gets the right value. Text beyond ASCII is encoded byte by byte,
    // two bytes for the last case.
    EXPECT_EQ(percentEncode("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percentEncode("\xc3\xa9"), "%C3%A9");
}

TEST(WebTransferTest, OnlyHttpUrlsAreFetched) {
    const std::string dir = servicesScratchDir("scheme");
    // The file exists and can be read, so the request can fail only because of its scheme.
    servicesWriteFile(dir + "secret.txt", "local file");
    WebRequest request;
    request.url = "file://" + dir + "secret.txt";
    const WebResponse response = performWebRequest(request);
    EXPECT_FALSE(response.completed);
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(response.body, "");
    EXPECT_FALSE(response.error.empty());
}

// An answer the shell keeps in memory is held to the limit of an answer's
// body (narrowed here); one a sink of the caller's takes (a file) is not.
TEST(WebTransferTest, AnswersInMemoryStayWithinTheLimit) {
    const std::string dir = servicesScratchDir("limit");
    servicesWriteFile(dir + "big.bin", std::string(100000, 'z'));
    network_test_support::LoopbackPeer peer(network_test_support::httpPeerArgs(dir));
    ASSERT_TRUE(peer.ok());
    // Applies to the whole process, not to one request, so it has to be undone below. 65536 lies
    // under the 100000 bytes of the test file.
    setResponseBodyLimitForTesting(65536);
    WebRequest request;
    request.url = peer.url("/endless");
    const WebResponse endless = performWebRequest(request);
    request.url = peer.url("/files/big.bin");
    const WebResponse stated = performWebRequest(request);
    size_t sunk = 0;
    // The sink gets the body in pieces and returns true to go on. Adding up the sizes shows that
    // all 100000 bytes passed, although that is more than the limit.
    const WebResponse toFile = performWebRequest(request, [&sunk](const char*, size_t size) {
        sunk += size;
        return true;
    });
    // Lifted before the checks, so none of them can leave the narrow limit in force for later
    // tests.
    setResponseBodyLimitForTesting(0);
    for (const WebResponse* r : {&endless, &stated}) {
        EXPECT_FALSE(r->completed);
        // An answer that is too long is dropped whole; a cut-off body could be mistaken for a
        // complete one.
        EXPECT_EQ(r->body, "");
        EXPECT_NE(r->error.find("the limit of 65536 bytes (ContentLimits::kMaxResponseBodyBytes)"),
                  std::string::npos)
            << r->error;
    }
    EXPECT_TRUE(toFile.succeeded()) << toFile.error;
    EXPECT_EQ(sunk, 100000u);
}

}  // namespace device_services_test
}  // namespace mosaic
