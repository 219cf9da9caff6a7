#pragma once

#include <cstdint>
#include <vector>

namespace mosaic {
namespace network {

// The piece of an outgoing message being written: the library's header
// padding followed by the frame's bytes.
class WebSocketFrame {
public:
    // False for null bytes with a positive count, or a frame already made.
    bool init(const unsigned char* buf, int64_t len);
    void update(int64_t issued) {
        _payload += issued;
        _payloadLength -= issued;
    }
    unsigned char* getPayload() const { return _payload; }
    int64_t getPayloadLength() const { return _payloadLength; }
    int64_t getFrameLength() const { return _frameLength; }

private:
    unsigned char* _payload = nullptr;
    int64_t _payloadLength = 0;
    int64_t _frameLength = 0;
    std::vector<unsigned char> _data;
};

}  // namespace network
}  // namespace mosaic
