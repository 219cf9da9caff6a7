#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/network/HttpAsynConnection.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/TransferEngine.h"

namespace mosaic {
class Scheduler;
namespace network {

class HttpCookie;

// Carries out HTTP requests on the transfer engine and calls each request's
// callback on the main thread, once. `send` is the road of socket.io's
// handshake, `sendImmediate` that of requests: each its own lane of the
// engine, so neither waits behind the other, and in each a host that does
// not answer holds only its own ContentLimits::kMostTransfersPerHost
// places, never the first place of a host with nothing in flight. Requests
// start in the order sent (a host whose places are taken passed over). A
// request the engine cannot take (no thread for it) fails
// with the reason, as one that found no server does.
class HttpClient {
public:
    static HttpClient* getInstance();

    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);
    // Stops the request's transfer (one waiting is never sent) and gives
    // its place to the next; its callback still comes, once, as a failure:
    // before cancel returns for one the engine had not begun (the request
    // and its response released then), later for one that ran. A request
    // already answered, or not sent, is left alone.
    void cancel(HttpRequest* request);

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

    // Fills the response for its request, waiting for the exchange (never
    // on the engine's thread); errorBuffer holds 256 bytes and receives the
    // failure text, cut to fit.
    void processTask(HttpResponse* response, char* errorBuffer);
    // processTask, and an exchange that ran out of memory on the way fails
    // with its text instead of ending the process.
    void processTaskGuarded(HttpResponse* response, char* errorBuffer);

    static constexpr size_t kResponseMessageSize = 256;

    // Requests sent after the call run on a new transfer engine, with no
    // thread yet (those sent before finish on theirs), so a test meets the
    // making of its thread.
    static void renewThreadsForTesting();

private:
    HttpClient();
    virtual ~HttpClient();

    class Exchange;
    void dispatch(TransferEngine::Lane lane, HttpRequest* request);
    // The request made ready for the connection; false when it is refused
    // without sending (the response says why).
    bool prepare(HttpResponse* response, HttpAsynConnection::Request* platform,
                 HttpAsynConnection* connection, char* errorBuffer);
    // The response from what the connection brought back.
    void complete(HttpResponse* response, HttpAsynConnection* connection, const std::string& url,
                  char* errorBuffer);
    void failOutOfMemory(HttpResponse* response, char* errorBuffer);
    void answer(HttpRequest* request, HttpResponse* response);
    void forget(HttpRequest* request, TransferEngine::Id id);
    void post(std::function<void()> function);
    void followDirectorScheduler();
    static void invokeCallback(HttpClient* client, HttpResponse* response);

    int _timeoutForConnect = 30;
    std::mutex _timeoutForConnectMutex;
    int _timeoutForRead = 60;
    std::mutex _timeoutForReadMutex;
    Scheduler* _scheduler = nullptr;
    bool _schedulerSetByCaller = false;
    std::mutex _schedulerMutex;
    // The transfer of each request with the engine, for cancel.
    struct Transfer {
        TransferEngine::Id id;
        std::shared_ptr<Exchange> exchange;
    };
    std::unordered_map<HttpRequest*, Transfer> _transfers;
    std::mutex _transfersMutex;
    std::string _cookieFilename;
    std::mutex _cookieFileMutex;
    std::string _sslCaFilename;
    std::mutex _sslCaFileMutex;
    HttpCookie* _cookie = nullptr;
};

}  // namespace network
}  // namespace mosaic
