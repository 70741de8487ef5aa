/*
 * Builds and reads the little-endian fields of TDS messages. Wider integers are composed from
 * narrower ones, low half first, so the layout does not depend on the host's byte order. The
 * reader checks the remaining length and throws ProtocolError when a message is too short; it
 * refers to the caller's bytes, which must outlive it.
 */
#include "TdsBytes.h"

namespace wire {

void ByteWriter::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
}

void ByteWriter::u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
}

void ByteWriter::u32be(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        u8(static_cast<uint8_t>(v >> shift));
}

void ByteWriter::ucs2(const QString &s) {
    for (QChar c : s)
        u16(c.unicode());
}

// The prefix counts UTF-16 units, not bytes, and holds at most 255.
void ByteWriter::bVarchar(const QString &s) {
    u8(static_cast<uint8_t>(s.size()));
    ucs2(s);
}

void ByteWriter::usVarchar(const QString &s) {
    u16(static_cast<uint16_t>(s.size()));
    ucs2(s);
}

// Both bytes must already have been written, usually as a zero placeholder.
void ByteWriter::patchU16(size_t pos, uint16_t v) {
    m_out[pos] = static_cast<uint8_t>(v);
    m_out[pos + 1] = static_cast<uint8_t>(v >> 8);
}

void ByteReader::need(size_t n) const {
    if (m_pos + n > m_b.size())
        throw ProtocolError("message ends early");
}

uint8_t ByteReader::u8() {
    need(1);
    return m_b[m_pos++];
}

uint16_t ByteReader::u16() {
    // The low byte is read in its own statement because the operands of | have no fixed evaluation
    // order.
    const uint16_t lo = u8();
    return static_cast<uint16_t>(lo | (u8() << 8));
}

uint32_t ByteReader::u32() {
    const uint32_t lo = u16();
    return lo | (static_cast<uint32_t>(u16()) << 16);
}

uint64_t ByteReader::u64() {
    const uint64_t lo = u32();
    return lo | (static_cast<uint64_t>(u32()) << 32);
}

Bytes ByteReader::raw(size_t n) {
    need(n);
    Bytes out(m_b.begin() + static_cast<long>(m_pos), m_b.begin() + static_cast<long>(m_pos + n));
    m_pos += n;
    return out;
}

QString ByteReader::ucs2(size_t chars) {
    // Checking the full length first means a short text throws before anything is reserved or
    // consumed.
    need(chars * 2);
    QString s;
    s.reserve(static_cast<qsizetype>(chars));
    for (size_t i = 0; i < chars; ++i)
        s.append(QChar(u16()));
    return s;
}

void ByteReader::skip(size_t n) {
    need(n);
    m_pos += n;
}

} // namespace wire
