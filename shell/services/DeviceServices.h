#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/services/BatteryMonitor.h"
#include "shell/services/MainThreadPoster.h"
#include "shell/services/MultipartBody.h"
#include "shell/services/ScriptEvent.h"
#include "shell/services/WebTransfer.h"

namespace mosaic {

// Delivers one custom event to the scripts; the default is dispatchScriptEvent.
using ScriptEventSink = std::function<bool(const std::string& eventName, const ScriptEventPayload& payload)>;

// The device and network services the scripts reach as class methods of
// "AppController": battery, vibration, version strings, a logging probe,
// events back to the scripts, downloads and multipart uploads.
//
// Downloads and uploads run on worker threads and return to the main thread
// before any event. Only a 2xx answer counts: a download then stores the file
// and an upload reports its path; any other outcome stores nothing and sends
// the caller's event with an empty path, so scripts can tell failure apart.
class DeviceServices {
public:
    static DeviceServices* getInstance();

    DeviceServices();
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // Wiring; the defaults are the real system.
    BatteryMonitor& getBatteryMonitor() { return _battery; }
    void setMainThreadPoster(MainThreadPoster poster);
    void setScriptEventSink(ScriptEventSink sink);
    // Extra trust anchors for HTTPS (a PEM file); the default comes from the
    // environment variable TESSARO_CA_FILE. Peers are always verified.
    void setTrustedCaFile(std::string path);
    std::string getTrustedCaFile() const;

    // Sends "nativePower" with the battery percentage (-100 when unknown)
    // before it returns.
    void NativeBattery();
    // There is no vibration motor here: logs only.
    void NativeVibrato();
    // The build's version and build number.
    static std::string getVersion();
    static std::string getBuildVersion();
    // Logs "HelloOC: <text>".
    void HelloOC(const std::string& text);
    // Logs, then sends the event with the text as a string payload at once.
    void runJs(const std::string& eventName, const std::string& text);
    // GETs the URL into folder + fileName (no separator added), atomically,
    // then sends eventName with the stored path (or "" on failure).
    void downloadFile(const std::string& folder, const std::string& fileName, const std::string& url,
                      const std::string& eventName);
    // POSTs the file as the "upfile" part after the field "uptype" = "1",
    // then sends eventName with the file path (or "" on failure).
    void uploadFile(const std::string& filePath, const std::string& url, const std::string& eventName);
    static std::optional<std::string> GetContentType(const std::string& fileName);
    // Appends one text field to the body and returns it.
    static MultipartBody& setParamsKey(const std::string& name, const std::string& value, MultipartBody& body);

    // The upload body of a file: what uploadFile sends.
    static MultipartBody makeUploadBody(const std::string& fileName, const std::string& bytes,
                                        const std::string& boundary);

private:
    BatteryMonitor _battery;
    MainThreadPoster _poster;
    ScriptEventSink _sink;
    std::string _caFile;
    // Last member: destroyed first, so no worker outlives the rest.
    std::unique_ptr<WebTransferQueue> _queue;
};

}  // namespace mosaic
