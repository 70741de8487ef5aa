#pragma once

#include "TdsBytes.h"
#include "TlsServer.h"

#include <functional>
#include <memory>
#include <optional>

namespace wire {

// Message types of the packet header.
enum PacketType : uint8_t {
    kSqlBatch = 0x01,
    kLogin7Legacy = 0x02,
    kRpc = 0x03,
    kReply = 0x04,
    kAttention = 0x06,
    kTransactionManager = 0x0E,
    kLogin7 = 0x10,
    kPrelogin = 0x12,
};

struct Message {
    uint8_t type = 0;
    Bytes body;
};

// One client socket: whole messages in (packets joined), whole replies out (split to the packet size),
// in the clear or inside TLS.
class TdsLink {
public:
    // Sees every byte the socket carries, as it travels (fromClient: the direction).
    using Tap = std::function<void(bool fromClient, const uint8_t *data, size_t n)>;

    explicit TdsLink(int fd, Tap tap = {}) : m_fd(fd), m_tap(std::move(tap)) {}
    // Empty when the client closed the link (or it broke).
    std::optional<Message> read();
    // False when the client is gone.
    bool write(uint8_t type, const Bytes &body);
    void setPacketSize(size_t size) { m_packetSize = size; }
    // Each message written waits this long first, as a reply crossing a slow network arrives late.
    void setReplyDelay(int milliseconds) { m_replyDelayMs = milliseconds; }

    // From now on packets travel inside tls (established); onePacket: only the next packet the
    // client sends, as a login is when the server does not encrypt the session.
    void encrypt(std::unique_ptr<TlsServer> tls, bool onePacket);

private:
    bool readFull(uint8_t *buf, size_t n);
    bool receiveRaw(uint8_t *buf, size_t n, size_t &got);
    bool sendRaw(const uint8_t *data, size_t n);
    int m_fd;
    Tap m_tap;
    size_t m_packetSize = 4096;
    int m_replyDelayMs = 0;
    std::unique_ptr<TlsServer> m_tls;
    bool m_tlsOnePacket = false;
};

} // namespace wire
