#include "shell/services/DeviceServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/foundation/Log.h"
#include "shell/services/ContentType.h"

namespace mosaic {

namespace {

std::string deviceServicesThreadName() {
    std::ostringstream out;
    out << std::this_thread::get_id();
    return out.str();
}

std::string deviceServicesLastPathComponent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool deviceServicesReadFile(const std::string& path, std::string& out) {
    size_t size = 0;
    unsigned char* bytes = FileUtils::readRegularFile(path, false, &size);
    if (bytes == nullptr) return false;
    out.assign(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return true;
}

// Sends an event on the main thread through the sink captured at call time.
void deviceServicesPostEvent(const MainThreadPoster& poster, const ScriptEventSink& sink, std::string eventName,
                             std::string text) {
    poster([sink, eventName = std::move(eventName), text = std::move(text)] {
        log("jsCallBack Str is: %s", eventName.c_str());
        sink(eventName, ScriptEventPayload::string(text));
    });
}

}  // namespace

DeviceServices* DeviceServices::getInstance() {
    static DeviceServices instance;
    return &instance;
}

DeviceServices::DeviceServices()
    : _poster(defaultMainThreadPoster()),
      _sink(dispatchScriptEvent),
      _queue(std::make_unique<WebTransferQueue>()) {
    if (const char* ca = std::getenv("TESSARO_CA_FILE")) _caFile = ca;
}

DeviceServices::~DeviceServices() { _queue.reset(); }

void DeviceServices::setMainThreadPoster(MainThreadPoster poster) {
    _poster = poster ? std::move(poster) : defaultMainThreadPoster();
}

void DeviceServices::setScriptEventSink(ScriptEventSink sink) {
    _sink = sink ? std::move(sink) : ScriptEventSink(dispatchScriptEvent);
}

void DeviceServices::setTrustedCaFile(std::string path) { _caFile = std::move(path); }

std::string DeviceServices::getTrustedCaFile() const { return _caFile; }

void DeviceServices::NativeBattery() { _sink("nativePower", ScriptEventPayload::integer(_battery.batteryPercent())); }

void DeviceServices::NativeVibrato() { log("NativeVibrato"); }

std::string DeviceServices::getVersion() { return TESSARO_VERSION; }

std::string DeviceServices::getBuildVersion() { return TESSARO_BUILD_NUMBER; }

void DeviceServices::HelloOC(const std::string& text) { log("HelloOC: %s", text.c_str()); }

void DeviceServices::runJs(const std::string& eventName, const std::string& text) {
    log("jsCallBack Str is: %s", eventName.c_str());
    _sink(eventName, ScriptEventPayload::string(text));
}

void DeviceServices::downloadFile(const std::string& folder, const std::string& fileName, const std::string& url,
                                  const std::string& eventName) {
    log("\nfilePath is: %s \n fileName is: %s \n urlStr is: %s\n eventName is: %s", folder.c_str(),
        fileName.c_str(), url.c_str(), eventName.c_str());
    const std::string target = folder + fileName;
    WebRequest request;
    request.url = url;
    request.caFile = _caFile;
    request.cancel = _queue->cancelFlag();
    MainThreadPoster poster = _poster;
    ScriptEventSink sink = _sink;

    _queue->post([request, target, eventName, poster, sink] {
        // The answer goes to a temporary file beside the target, which
        // replaces the target only when the whole answer was a success.
        std::string temp = target + ".partXXXXXX";
        const int fd = mkstemp(temp.data());
        if (fd < 0) {
            log("保存失败. (%s: %s)", target.c_str(), std::strerror(errno));
            deviceServicesPostEvent(poster, sink, eventName, "");
            return;
        }
        fchmod(fd, 0644);
        bool writeFailed = false;
        WebResponse response = performWebRequest(request, [fd, &writeFailed](const char* data, size_t size) {
            while (size > 0) {
                const ssize_t n = ::write(fd, data, size);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    writeFailed = true;
                    return false;
                }
                data += n;
                size -= size_t(n);
            }
            return true;
        });
        if (::close(fd) != 0) writeFailed = true;

        if (!response.completed) {
            ::unlink(temp.c_str());
            log("download failed: %s", writeFailed ? "the file could not be written" : response.error.c_str());
            if (writeFailed) log("保存失败.");
            deviceServicesPostEvent(poster, sink, eventName, "");
            return;
        }
        log(" statusCode is %ld on thread %s", response.status, deviceServicesThreadName().c_str());
        if (!response.succeeded()) {
            ::unlink(temp.c_str());
            log("download failed: HTTP status %ld, nothing stored", response.status);
            deviceServicesPostEvent(poster, sink, eventName, "");
            return;
        }
        log("下载成功");
        if (writeFailed || std::rename(temp.c_str(), target.c_str()) != 0) {
            ::unlink(temp.c_str());
            log("保存失败.");
            deviceServicesPostEvent(poster, sink, eventName, "");
            return;
        }
        log("保存成功.");
        deviceServicesPostEvent(poster, sink, eventName, target);
    });
}

MultipartBody DeviceServices::makeUploadBody(const std::string& fileName, const std::string& bytes,
                                             const std::string& boundary) {
    MultipartBody body(boundary);
    setParamsKey("uptype", "1", body);
    body.appendFilePart("upfile", fileName, contentTypeForFileName(fileName), bytes);
    body.close();
    return body;
}

void DeviceServices::uploadFile(const std::string& filePath, const std::string& url, const std::string& eventName) {
    log("uploadFile %s", filePath.c_str());
    MainThreadPoster poster = _poster;
    ScriptEventSink sink = _sink;
    std::string bytes;
    if (!deviceServicesReadFile(filePath, bytes)) {
        log("upload failed: %s cannot be read", filePath.c_str());
        deviceServicesPostEvent(poster, sink, eventName, "");
        return;
    }
    const std::string fileName = deviceServicesLastPathComponent(filePath);
    const std::string fieldName = "uptype";
    const std::string boundary = MultipartBody::chooseBoundary({&bytes, &fileName, &fieldName});
    MultipartBody body = makeUploadBody(fileName, bytes, boundary);

    WebRequest request;
    request.url = url;
    request.post = true;
    request.timeoutSeconds = 10;
    request.caFile = _caFile;
    request.cancel = _queue->cancelFlag();
    request.headers = {"Content-Type: " + body.contentTypeHeader(),
                       "Content-Length: " + std::to_string(body.bytes().size()),
                       // No "100 Continue" round trip: the body follows at once.
                       "Expect:"};
    request.body = body.bytes();

    _queue->post([request = std::move(request), filePath, eventName, poster, sink] {
        WebResponse response = performWebRequest(request);
        log("上传状态返回值: %s", response.body.c_str());
        if (!response.succeeded()) {
            if (response.completed)
                log("upload failed: HTTP status %ld", response.status);
            else
                log("upload failed: %s", response.error.c_str());
            deviceServicesPostEvent(poster, sink, eventName, "");
            return;
        }
        deviceServicesPostEvent(poster, sink, eventName, filePath);
    });
}

std::optional<std::string> DeviceServices::GetContentType(const std::string& fileName) {
    return contentTypeForFileName(fileName);
}

MultipartBody& DeviceServices::setParamsKey(const std::string& name, const std::string& value, MultipartBody& body) {
    body.appendTextField(name, value);
    return body;
}

}  // namespace mosaic
