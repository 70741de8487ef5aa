/*
 * Carries whole messages over one socket: reading joins packets until one has the end-of-message
 * bit, and writing cuts a body into packets. Both directions end in the raw helpers, where the tap
 * sees the bytes, so under TLS it sees ciphertext. Whether m_tls is set picks the path for both;
 * encrypt() sets it, and read() may drop it again after one packet.
 */
#include "TdsLink.h"

#include <cerrno>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace wire {

namespace {
constexpr size_t kHeader = 8;
constexpr uint8_t kEndOfMessage = 0x01;
} // namespace

bool TdsLink::receiveRaw(uint8_t *buf, size_t n, size_t &got) {
    for (;;) {
        const ssize_t r = ::recv(m_fd, buf, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed in order, a negative value an error; callers see both as the
        // link's end.
        if (r <= 0)
            return false;
        got = static_cast<size_t>(r);
        if (m_tap)
            m_tap(true, buf, got);
        return true;
    }
}

bool TdsLink::sendRaw(const uint8_t *data, size_t n) {
    if (m_tap)
        m_tap(false, data, n);
    size_t sent = 0;
    while (sent < n) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that could end the process.
        const ssize_t w = ::send(m_fd, data + sent, n - sent, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        sent += static_cast<size_t>(w);
    }
    return true;
}

bool TdsLink::readFull(uint8_t *buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        if (!m_tls) {
            size_t r = 0;
            if (!receiveRaw(buf + got, n - got, r))
                return false;
            got += r;
            continue;
        }
        // Plaintext already decrypted is used up first; zero means more records must come from the
        // socket before the loop can go on.
        if (const size_t r = m_tls->read(buf + got, n - got)) {
            got += r;
            continue;
        }
        uint8_t records[16384];
        size_t r = 0;
        if (!receiveRaw(records, sizeof records, r))
            return false;
        m_tls->received(records, r);
    }
    return true;
}

void TdsLink::encrypt(std::unique_ptr<TlsServer> tls, bool onePacket) {
    m_tls = std::move(tls);
    m_tlsOnePacket = onePacket;
}

std::optional<Message> TdsLink::read() {
    Message m;
    for (;;) {
        uint8_t h[kHeader];
        if (!readFull(h, kHeader))
            return std::nullopt;
        // The length is big-endian and counts the header: bytes 0x01 0x0A give 266, so 258 body
        // bytes follow.
        const size_t length = (static_cast<size_t>(h[2]) << 8) | h[3];
        if (length < kHeader)
            return std::nullopt;
        const size_t start = m.body.size();
        m.body.resize(start + length - kHeader);
        if (!readFull(m.body.data() + start, length - kHeader))
            return std::nullopt;
        if (m_tls && m_tlsOnePacket) {
            // The client leaves TLS after this packet; anything more inside it would be lost.
            if (!m_tls->drained())
                throw ProtocolError("more than one packet inside a login-only TLS session");
            // Dropped before the message is returned, so the reply to it goes out in the clear.
            m_tls.reset();
        }
        m.type = h[0];
        if (h[1] & kEndOfMessage)
            return m;
    }
}

bool TdsLink::write(uint8_t type, const Bytes &body) {
    if (m_replyDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_replyDelayMs));
    const size_t room = m_packetSize - kHeader;
    size_t off = 0;
    uint8_t packetId = 1;
    // The body is tested last, so an empty one still sends a header-only packet marked as the end.
    // With 4096-byte packets, a 5000-byte body goes as 4088 and then 912 bytes.
    do {
        const size_t n = std::min(room, body.size() - off);
        const bool last = off + n >= body.size();
        Bytes packet;
        packet.reserve(kHeader + n);
        const size_t length = kHeader + n;
        packet.insert(packet.end(),
                      {type, static_cast<uint8_t>(last ? kEndOfMessage : 0),
                       static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0, 0, packetId++, 0});
        packet.insert(packet.end(), body.begin() + static_cast<long>(off),
                      body.begin() + static_cast<long>(off + n));
        if (m_tls)
            packet = m_tls->encrypt(packet.data(), packet.size());
        if (!sendRaw(packet.data(), packet.size()))
            return false;
        off += n;
    } while (off < body.size());
    return true;
}

} // namespace wire
