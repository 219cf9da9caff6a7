// seeds: network/fixtures/socketio
#include <cstdint>
#include <string>

#include "engine/network/SocketIOPacket.h"

// Frames and handshake replies come from the server: any bytes must decode
// to some (possibly empty) values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    using mosaic::network::SocketIOPacket;
    SocketIOPacket::decode(text, SocketIOPacket::Version::V09x);
    SocketIOPacket::decode(text, SocketIOPacket::Version::V10x);
    const SocketIOPacket::Handshake handshake = SocketIOPacket::parseHandshake(text);
    SocketIOPacket::transportUrl("127.0.0.1:1", handshake);
    return 0;
}
