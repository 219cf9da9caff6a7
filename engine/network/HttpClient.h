#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace mosaic {
class Scheduler;
namespace network {

class HttpCookie;

// Carries out HTTP requests off the main thread and calls each request's
// callback on the main thread, once. `send` queues the request for one
// long-lived network thread (strictly one after the other); `sendImmediate`
// gives it a thread of its own.
class HttpClient {
public:
    static HttpClient* getInstance();

    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);

    // Connect and no-progress time-out of every request, in seconds.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect();
    // Kept beside it; transfers are bounded by the connect time-out.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead();

    // Turns cookies on: the jar is filled from this file (Netscape format)
    // and written back to it by writeCookieFile. Empty: cookies off.
    void setCookieFileName(const std::string& fileName);
    const std::string& getCookieFileName();
    HttpCookie* getCookie() const { return _cookie; }
    void writeCookieFile();

    // A PEM certificate that becomes the only trusted anchor; empty: the
    // system's authorities (plus the engine's extra one, NetworkTls).
    void setSSLVerification(const std::string& caFile);
    const std::string& getSSLVerification();

    // Where responses are handed to the main thread. By default the
    // scheduler of the director running when a request is sent, so a
    // client made before a restart still answers the new director.
    void setScheduler(Scheduler* scheduler);

    // Fills the response for its request; errorBuffer holds 256 bytes and
    // receives the failure text, cut to fit.
    void processTask(HttpResponse* response, char* errorBuffer);
    // processTask, and an exchange that ran out of memory on the way fails
    // with its text instead of ending the process.
    void processTaskGuarded(HttpResponse* response, char* errorBuffer);

    static constexpr size_t kResponseMessageSize = 256;

private:
    HttpClient();
    virtual ~HttpClient();

    void networkThread();
    void networkThreadAlone(HttpRequest* request, HttpResponse* response);
    void postAnswer(HttpRequest* request, HttpResponse* response);
    void post(std::function<void()> function);
    void followDirectorScheduler();
    static void invokeCallback(HttpClient* client, HttpResponse* response);
    void increaseThreadCount();
    void decreaseThreadCount();

    bool _isInited = false;
    int _timeoutForConnect = 30;
    std::mutex _timeoutForConnectMutex;
    int _timeoutForRead = 60;
    std::mutex _timeoutForReadMutex;
    int _threadCount = 1;
    std::mutex _threadCountMutex;
    Scheduler* _scheduler = nullptr;
    bool _schedulerSetByCaller = false;
    std::mutex _schedulerMutex;
    // Requests with the responses made for them on the main thread, so the
    // workers never touch a reference count.
    std::deque<std::pair<HttpRequest*, HttpResponse*>> _requestQueue;
    std::mutex _requestQueueMutex;
    std::string _cookieFilename;
    std::mutex _cookieFileMutex;
    std::string _sslCaFilename;
    std::mutex _sslCaFileMutex;
    HttpCookie* _cookie = nullptr;
    std::condition_variable_any _sleepCondition;
    char _responseMessage[kResponseMessageSize] = {0};
    std::mutex _startMutex;
};

}  // namespace network
}  // namespace mosaic
