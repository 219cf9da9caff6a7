#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/HttpAsynConnection.h"
#include "engine/network/HttpCookie.h"
#include "engine/network/TransferEngine.h"

namespace mosaic {
namespace network {

namespace {
HttpClient* g_httpClient = nullptr;

// Copies text into the 256-byte buffer, cut to fit.
void storeMessage(char* buffer, const std::string& text) {
    std::snprintf(buffer, HttpClient::kResponseMessageSize, "%s", text.c_str());
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_httpClient) g_httpClient = new (std::nothrow) HttpClient();
    return g_httpClient;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _scheduler = Director::getInstance()->getScheduler();
    if (_scheduler) _scheduler->retain();
}

HttpClient::~HttpClient() {
    writeCookieFile();
    delete _cookie;
    if (_scheduler) _scheduler->release();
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
    TransferEngine::renewForTesting();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    followDirectorScheduler();
    dispatch(TransferEngine::Lane::Links, request);
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (!request) return;
    followDirectorScheduler();
    dispatch(TransferEngine::Lane::Requests, request);
}

// One request on the transfer engine: made ready when its place comes,
// answered on the main thread once it ends, however it ends. What the
// exchange needs is made only then: thousands may wait for a place.
class HttpClient::Exchange : public TransferEngine::Job {
public:
    Exchange(HttpClient* client, HttpRequest* request, HttpResponse* response,
             TransferEngine::Id id)
        : _client(client), _request(request), _response(response), _id(id) {}

    // Main thread: true when the engine had not begun it, which it now
    // never will; answerWithdrawn then answers it, and end does nothing.
    bool withdraw() {
        int waiting = kWaiting;
        return _phase.compare_exchange_strong(waiting, kWithdrawn);
    }

    void answerWithdrawn() {
        char message[kResponseMessageSize] = {0};
        storeMessage(message, "the request was stopped before it was sent");
        _response->setSucceeded(false);
        _response->setResponseCode(-1);
        _response->setErrorBuffer(message);
        invokeCallback(_client, _response);
        _response->release();
        _request->release();
    }

    bool withdrawn() const override { return _phase.load() == kWithdrawn; }

    CURL* begin() override {
        int waiting = kWaiting;
        if (!_phase.compare_exchange_strong(waiting, kBegun)) return nullptr;
        try {
            _state = std::make_unique<State>();
            if (!_client->prepare(_response, &_state->platform, &_state->connection,
                                  _state->message)) {
                _refused = true;
                return nullptr;
            }
            return _state->connection.open(_state->platform);
        } catch (const std::bad_alloc&) {
            _outOfMemory = true;
            return nullptr;
        }
    }

    void end(int curlCode) override {
        if (withdrawn()) return;
        char message[kResponseMessageSize] = {0};
        if (_outOfMemory) {
            _client->failOutOfMemory(_response, message);
        } else if (!_state) {
            // Stopped while it waited: never sent.
            storeMessage(message, "the request was stopped before it was sent");
            _response->setSucceeded(false);
            _response->setResponseCode(-1);
            _response->setErrorBuffer(message);
        } else if (!_refused) {
            try {
                _state->connection.close(curlCode);
                _client->complete(_response, &_state->connection, _state->platform.url,
                                  _state->message);
            } catch (const std::bad_alloc&) {
                _client->failOutOfMemory(_response, message);
            }
        }
        _state.reset();
        _client->forget(_request, _id);
        _client->answer(_request, _response);
    }

private:
    static constexpr int kWaiting = 0;
    static constexpr int kBegun = 1;
    static constexpr int kWithdrawn = 2;
    struct State {
        HttpAsynConnection::Request platform;
        HttpAsynConnection connection;
        char message[kResponseMessageSize] = {0};
    };
    HttpClient* _client;
    HttpRequest* _request;
    HttpResponse* _response;
    const TransferEngine::Id _id;
    std::unique_ptr<State> _state;
    bool _refused = false;
    bool _outOfMemory = false;
    std::atomic<int> _phase{kWaiting};
};

void HttpClient::cancel(HttpRequest* request) {
    TransferEngine::Id id = 0;
    std::shared_ptr<Exchange> withdrawn;
    {
        std::lock_guard<std::mutex> lock(_transfersMutex);
        auto found = _transfers.find(request);
        if (found == _transfers.end()) return;
        id = found->second.id;
        if (found->second.exchange->withdraw()) {
            withdrawn = found->second.exchange;
            _transfers.erase(found);
        }
    }
    TransferEngine::shared().cancel(id);
    // One the engine had not begun is answered here and now: what it holds
    // goes back before cancel returns, not when the engine comes to it.
    if (withdrawn) withdrawn->answerWithdrawn();
}

void HttpClient::dispatch(TransferEngine::Lane lane, HttpRequest* request) {
    // The response is made here, on the main thread, so the engine's thread
    // never touches a reference count.
    request->retain();
    auto* response = new HttpResponse(request);
    TransferEngine& engine = TransferEngine::shared();
    const TransferEngine::Id id = engine.newId();
    auto exchange = std::make_shared<Exchange>(this, request, response, id);
    {
        // Recorded first: the transfer may end before start returns.
        std::lock_guard<std::mutex> lock(_transfersMutex);
        _transfers[request] = Transfer{id, exchange};
    }
    const int failed = engine.start(id, std::move(exchange), request->getUrl(), lane);
    if (failed == 0) return;
    forget(request, id);
    char message[kResponseMessageSize] = {0};
    storeMessage(message,
                 std::string("no thread could be made for it (") + std::strerror(failed) + ")");
    response->setSucceeded(false);
    response->setResponseCode(-1);
    response->setErrorBuffer(message);
    answer(request, response);
}

void HttpClient::forget(HttpRequest* request, TransferEngine::Id id) {
    std::lock_guard<std::mutex> lock(_transfersMutex);
    auto found = _transfers.find(request);
    if (found != _transfers.end() && found->second.id == id) _transfers.erase(found);
}

// Each answer carries its own response: one posted to a scheduler that never
// runs again (its director ended first) is lost alone, and the next answer
// still reaches its own requester.
void HttpClient::answer(HttpRequest* request, HttpResponse* response) {
    post([this, request, response] {
        invokeCallback(this, response);
        response->release();
        request->release();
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

void HttpClient::failOutOfMemory(HttpResponse* response, char* errorBuffer) {
    // Memory ran out on the way: the exchange fails, the process goes on.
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

void HttpClient::processTaskGuarded(HttpResponse* response, char* errorBuffer) {
    try {
        processTask(response, errorBuffer);
    } catch (const std::bad_alloc&) {
        failOutOfMemory(response, errorBuffer);
    }
}

void HttpClient::processTask(HttpResponse* response, char* errorBuffer) {
    HttpAsynConnection::Request platform;
    HttpAsynConnection connection;
    if (!prepare(response, &platform, &connection, errorBuffer)) return;
    connection.startRequest(platform);
    complete(response, &connection, platform.url, errorBuffer);
}

bool HttpClient::prepare(HttpResponse* response, HttpAsynConnection::Request* out,
                         HttpAsynConnection* connectionOut, char* errorBuffer) {
    HttpRequest* request = response->getHttpRequest();
    HttpAsynConnection::Request& platform = *out;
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
        return false;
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

    HttpAsynConnection& connection = *connectionOut;
    connection.srcURL = platform.url;
    std::lock_guard<std::mutex> lock(_sslCaFileMutex);
    connection.sslFile = _sslCaFilename;
    return true;
}

void HttpClient::complete(HttpResponse* response, HttpAsynConnection* done, const std::string& url,
                          char* errorBuffer) {
    HttpAsynConnection& connection = *done;
    std::string cookieFile;
    {
        std::lock_guard<std::mutex> lock(_cookieFileMutex);
        cookieFile = _cookieFilename;
    }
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
            if (HttpCookie::parseSetCookie(header.second, url, &record))
                _cookie->updateOrAddCookie(record);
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
