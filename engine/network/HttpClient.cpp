#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/HttpAsynConnection.h"
#include "engine/network/HttpCookie.h"

namespace mosaic {
namespace network {

namespace {
HttpClient* g_httpClient = nullptr;

// Copies text into the 256-byte buffer, cut to fit.
void storeMessage(char* buffer, const std::string& text) {
    std::snprintf(buffer, HttpClient::kResponseMessageSize, "%s", text.c_str());
}
// Pools a client gave up: their threads may still run a request that
// answers through them, so they stay for the process.
void retirePools(NetworkThreadPool* queued, NetworkThreadPool* immediate) {
    // Never destroyed: a thread may still be in one as the process exits.
    static auto* retired = new std::vector<NetworkThreadPool*>();
    retired->push_back(queued);
    retired->push_back(immediate);
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_httpClient) g_httpClient = new (std::nothrow) HttpClient();
    return g_httpClient;
}

HttpClient::HttpClient()
    : _queuedPool(new NetworkThreadPool(1, ContentCosts::kRequestThreadStackBytes)),
      _immediatePool(new NetworkThreadPool(ContentLimits::kMostRequestThreads,
                                           ContentCosts::kRequestThreadStackBytes)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _scheduler = Director::getInstance()->getScheduler();
    if (_scheduler) _scheduler->retain();
}

HttpClient::~HttpClient() {
    writeCookieFile();
    delete _cookie;
    if (_scheduler) _scheduler->release();
    retirePools(_queuedPool, _immediatePool);
}

void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(_timeoutForConnectMutex);
    _timeoutForConnect = seconds;
}
int HttpClient::getTimeoutForConnect() {
    std::lock_guard<std::mutex> lock(_timeoutForConnectMutex);
    return _timeoutForConnect;
}
void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard<std::mutex> lock(_timeoutForReadMutex);
    _timeoutForRead = seconds;
}
int HttpClient::getTimeoutForRead() {
    std::lock_guard<std::mutex> lock(_timeoutForReadMutex);
    return _timeoutForRead;
}

void HttpClient::setCookieFileName(const std::string& fileName) {
    {
        std::lock_guard<std::mutex> lock(_cookieFileMutex);
        _cookieFilename = fileName;
    }
    // A new file is a new jar; set it before sending requests.
    delete _cookie;
    _cookie = nullptr;
    if (fileName.empty()) return;
    _cookie = new HttpCookie();
    _cookie->setCookieFileName(fileName);
    _cookie->readFile();
}

const std::string& HttpClient::getCookieFileName() {
    std::lock_guard<std::mutex> lock(_cookieFileMutex);
    return _cookieFilename;
}

void HttpClient::writeCookieFile() {
    std::string name;
    {
        std::lock_guard<std::mutex> lock(_cookieFileMutex);
        name = _cookieFilename;
    }
    if (!name.empty() && _cookie) _cookie->writeFile();
}

void HttpClient::setSSLVerification(const std::string& caFile) {
    std::lock_guard<std::mutex> lock(_sslCaFileMutex);
    _sslCaFilename = caFile;
}
const std::string& HttpClient::getSSLVerification() {
    std::lock_guard<std::mutex> lock(_sslCaFileMutex);
    return _sslCaFilename;
}

void HttpClient::setScheduler(Scheduler* scheduler) {
    std::lock_guard<std::mutex> lock(_schedulerMutex);
    if (scheduler) scheduler->retain();
    if (_scheduler) _scheduler->release();
    _scheduler = scheduler;
    _schedulerSetByCaller = true;
}

// Main thread, when a request is sent: a restarted director has a scheduler
// of its own, and answers posted to the old one would never be delivered.
// A request sent while no director runs (the last one ended) makes it, as
// the client's first use does: without a scheduler its answer would be lost.
void HttpClient::followDirectorScheduler() {
    Scheduler* current = Director::getInstance()->getScheduler();
    std::lock_guard<std::mutex> lock(_schedulerMutex);
    if (_schedulerSetByCaller || current == _scheduler) return;
    if (current) current->retain();
    if (_scheduler) _scheduler->release();
    _scheduler = current;
}

void HttpClient::post(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_schedulerMutex);
    if (_scheduler) _scheduler->performFunctionInMainThread(std::move(function));
}

void HttpClient::renewThreadsForTesting() {
    HttpClient* client = getInstance();
    retirePools(client->_queuedPool, client->_immediatePool);
    client->_queuedPool = new NetworkThreadPool(1, ContentCosts::kRequestThreadStackBytes);
    client->_immediatePool = new NetworkThreadPool(ContentLimits::kMostRequestThreads,
                                                   ContentCosts::kRequestThreadStackBytes);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    followDirectorScheduler();
    dispatch(*_queuedPool, request);
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (!request) return;
    followDirectorScheduler();
    dispatch(*_immediatePool, request);
}

void HttpClient::dispatch(NetworkThreadPool& pool, HttpRequest* request) {
    // The response is made here, on the main thread, so the network threads
    // never touch a reference count.
    request->retain();
    auto* response = new HttpResponse(request);
    // Each answer carries its own response: one posted to a scheduler that
    // never runs again (its director ended first) is lost alone, and the next
    // answer still reaches its own requester.
    auto answer = [this, request, response] {
        post([this, request, response] {
            invokeCallback(this, response);
            response->release();
            request->release();
        });
    };
    pool.run(
        [this, response, answer] {
            char message[kResponseMessageSize] = {0};
            processTaskGuarded(response, message);
            answer();
        },
        [response, answer](const std::string& why) {
            char message[kResponseMessageSize] = {0};
            storeMessage(message, why);
            response->setSucceeded(false);
            response->setResponseCode(-1);
            response->setErrorBuffer(message);
            answer();
        });
}

void HttpClient::invokeCallback(HttpClient* client, HttpResponse* response) {
    HttpRequest* request = response->getHttpRequest();
    const HttpResponseCallback& callback = request->getCallback();
    Ref* target = request->getTarget();
    HttpResponseSelector selector = request->getSelector();
    if (callback) {
        callback(client, response);
    } else if (target && selector) {
        (target->*selector)(client, response);
    }
}

void HttpClient::processTaskGuarded(HttpResponse* response, char* errorBuffer) {
    try {
        processTask(response, errorBuffer);
    } catch (const std::bad_alloc&) {
        // Memory ran out on this thread: the exchange fails, the process
        // goes on.
        response->getResponseData()->clear();
        std::snprintf(errorBuffer, kResponseMessageSize, "%s",
                      "memory ran out during the exchange; nothing of it is kept");
        response->setSucceeded(false);
        response->setResponseCode(-1);
        try {
            response->setErrorBuffer(errorBuffer);
        } catch (const std::bad_alloc&) {
        }
    }
}

void HttpClient::processTask(HttpResponse* response, char* errorBuffer) {
    HttpRequest* request = response->getHttpRequest();
    HttpAsynConnection::Request platform;
    platform.url = request->getUrl();
    platform.method = request->getMethod();
    platform.timeoutSeconds = getTimeoutForConnect();
    if (request->hasMethod() && !HttpRequest::isToken(platform.method)) {
        // Never sent as some other method: that would report a success the
        // server never gave.
        storeMessage(errorBuffer, "the method is not an HTTP token; nothing was sent");
        response->setSucceeded(false);
        response->setResponseCode(-1);
        response->setErrorBuffer(errorBuffer);
        return;
    }

    for (const std::string& header : request->getHeaders()) {
        const size_t colon = header.find(':');
        if (colon == std::string::npos) {
            platform.headers.emplace_back(header, header);
        } else {
            platform.headers.emplace_back(header.substr(0, colon), header.substr(colon + 1));
        }
    }
    // Every method but GET and HEAD (and the default) carries the body.
    if (!platform.method.empty() && platform.method != "GET" && platform.method != "HEAD") {
        if (platform.method == "PUT") {
            for (auto it = platform.headers.begin(); it != platform.headers.end();) {
                if (strcasecmp(it->first.c_str(), "Content-Type") == 0) {
                    it = platform.headers.erase(it);
                } else {
                    ++it;
                }
            }
            platform.headers.emplace_back("Content-Type", " application/x-www-form-urlencoded");
        }
        if (request->getRequestDataSize() > 0) {
            platform.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
            platform.hasBody = true;
        }
    }

    std::string cookieFile;
    {
        std::lock_guard<std::mutex> lock(_cookieFileMutex);
        cookieFile = _cookieFilename;
    }
    if (!cookieFile.empty() && _cookie) {
        const std::string cookies = _cookie->cookieHeaderFor(platform.url);
        if (!cookies.empty()) platform.headers.emplace_back("Cookie", " " + cookies);
    }

    HttpAsynConnection connection;
    connection.srcURL = platform.url;
    {
        std::lock_guard<std::mutex> lock(_sslCaFileMutex);
        connection.sslFile = _sslCaFilename;
    }
    connection.startRequest(platform);

    if (connection.connError) {
        storeMessage(errorBuffer, connection.connErrorText);
        response->setSucceeded(false);
        response->setResponseCode(-1);
        response->setErrorBuffer(errorBuffer);
        return;
    }
    response->setResponseCode(connection.responseCode);

    if (!cookieFile.empty() && _cookie) {
        for (const auto& header : connection.responseHeader) {
            if (strcasecmp(header.first.c_str(), "Set-Cookie") != 0) continue;
            CookieRecord record;
            if (HttpCookie::parseSetCookie(header.second, platform.url, &record)) _cookie->updateOrAddCookie(record);
        }
    }

    std::string headerText = "HTTP/1.1 " + std::to_string(connection.responseCode) + " " + connection.statusString + "\n";
    for (const auto& header : connection.responseHeader) headerText += header.first + ": " + header.second + "\n";
    headerText.pop_back();
    std::vector<char>* headerBytes = response->getResponseHeader();
    headerBytes->insert(headerBytes->end(), headerText.begin(), headerText.end());
    // Moved, not copied: a body may be as large as responseBodyLimit().
    *response->getResponseData() = std::move(connection.responseData);
    response->setSucceeded(true);
    response->setErrorBuffer("");
}

}  // namespace network
}  // namespace mosaic
