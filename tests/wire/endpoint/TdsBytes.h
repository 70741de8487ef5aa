#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Little-endian byte building and reading as TDS lays out its messages.
namespace wire {

using Bytes = std::vector<uint8_t>;

// A malformed or truncated client message.
class ProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteWriter {
public:
    void u8(uint8_t v) { m_out.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void u32be(uint32_t v);
    void raw(const Bytes &b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
    void ucs2(const QString &s);
    // Length-prefixed text: a byte of character count (B_VARCHAR) or two bytes (US_VARCHAR).
    void bVarchar(const QString &s);
    void usVarchar(const QString &s);
    // Overwrites two bytes at pos (for lengths known only at the end).
    void patchU16(size_t pos, uint16_t v);
    size_t size() const { return m_out.size(); }
    const Bytes &bytes() const { return m_out; }
    Bytes take() { return std::move(m_out); }

private:
    Bytes m_out;
};

class ByteReader {
public:
    ByteReader(const Bytes &b, size_t pos = 0) : m_b(b), m_pos(pos) {}
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    Bytes raw(size_t n);
    QString ucs2(size_t chars);
    QString bVarchar() { return ucs2(u8()); }
    void skip(size_t n);
    size_t pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_b.size(); }

private:
    void need(size_t n) const;
    const Bytes &m_b;
    size_t m_pos;
};

} // namespace wire
