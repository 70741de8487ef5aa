#pragma once

#include "TdsBytes.h"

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

// One client socket: whole messages in (packets joined), whole replies out (split to the packet size).
class TdsLink {
public:
    explicit TdsLink(int fd) : m_fd(fd) {}
    // Empty when the client closed the link (or it broke).
    std::optional<Message> read();
    // False when the client is gone.
    bool write(uint8_t type, const Bytes &body);
    void setPacketSize(size_t size) { m_packetSize = size; }

private:
    bool readFull(uint8_t *buf, size_t n);
    int m_fd;
    size_t m_packetSize = 4096;
};

} // namespace wire
