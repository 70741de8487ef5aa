/*
 * Appends the tokens of a TDS server reply to one byte buffer: login and environment changes,
 * messages, result sets, return values and completion marks. A result set needs columns() first
 * and then row() with the same column list, because a row carries no types of its own. typeInfo
 * and value must therefore agree on the layout of each type. done() remembers where its status
 * lies so that endAtLastDone() can later turn that token into the end of the reply.
 */
#include "TdsReply.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace wire {

namespace {

enum Token : uint8_t {
    kColMetadata = 0x81,
    kReturnStatus = 0x79,
    kInfo = 0xAB,
    kError = 0xAA,
    kLoginAck = 0xAD,
    kReturnValue = 0xAC,
    kRow = 0xD1,
    kEnvChange = 0xE3,
};

enum TypeId : uint8_t {
    kIntN = 0x26,
    kBitN = 0x68,
    kDecimalN = 0x6A,
    kFloatN = 0x6D,
    kDateTimeN = 0x6F,
    kBigVarChar = 0xA7,
    kNVarChar = 0xE7,
};

// The width is announced by typeInfo and used again by value, so both take it from here.
int integerSize(const SqlType &t) {
    switch (t.kind) {
    case SqlType::BigInt:
        return 8;
    case SqlType::SmallInt:
        return 2;
    case SqlType::TinyInt:
    case SqlType::Bit:
        return 1;
    default:
        return 4;
    }
}

// The size includes the sign byte: precision 18 gives 9, one for the sign and eight for the
// magnitude.
int decimalSize(int precision) {
    return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
}

constexpr uint64_t kPlpNull = ~uint64_t(0);

} // namespace

void TdsReply::loginAck(uint32_t tdsVersion) {
    const QString prog = QStringLiteral("Microsoft SQL Server");
    m_w.u8(kLoginAck);
    // Counts the interface byte, the version, the name's count byte, the name in UTF-16 and four
    // bytes of program version: 1 + 4 + 1 + 40 + 4 = 50.
    m_w.u16(static_cast<uint16_t>(1 + 4 + 1 + prog.size() * 2 + 4));
    m_w.u8(1); // T-SQL interface
    m_w.u32be(tdsVersion);
    m_w.bVarchar(prog);
    // 15.0.2000: the SQL Server 2019 release build.
    for (uint8_t b : {uint8_t(15), uint8_t(0), uint8_t(0x07), uint8_t(0xD0)})
        m_w.u8(b);
}

void TdsReply::envDatabase(const QString &newName, const QString &oldName) {
    m_w.u8(kEnvChange);
    // Covers the change type and two names, each a count byte plus two bytes per unit. "app"
    // replacing "master" gives 1 + 1 + 6 + 1 + 12 = 21.
    m_w.u16(static_cast<uint16_t>(1 + 1 + newName.size() * 2 + 1 + oldName.size() * 2));
    m_w.u8(1);
    m_w.bVarchar(newName);
    m_w.bVarchar(oldName);
}

void TdsReply::envPacketSize(int size) {
    const QString s = QString::number(size);
    m_w.u8(kEnvChange);
    // The size travels as decimal text and is given as both new and old value, so 4096 makes 1 + 1
    // + 8 + 1 + 8 = 19 bytes.
    m_w.u16(static_cast<uint16_t>(1 + 1 + s.size() * 2 + 1 + s.size() * 2));
    m_w.u8(4);
    m_w.bVarchar(s);
    m_w.bVarchar(s);
}

void TdsReply::envCollation() {
    const QByteArray c = m_page.collation();
    m_w.u8(kEnvChange);
    m_w.u16(static_cast<uint16_t>(1 + 1 + c.size() + 1));
    m_w.u8(7);
    m_w.u8(static_cast<uint8_t>(c.size()));
    for (char b : c)
        m_w.u8(static_cast<uint8_t>(b));
    // An empty old value.
    m_w.u8(0);
}

void TdsReply::envBeginTransaction(uint64_t descriptor) {
    m_w.u8(kEnvChange);
    m_w.u16(1 + 1 + 8 + 1);
    // The first 8 is the change type, the second the length of the descriptor that follows as the
    // new value.
    m_w.u8(8);
    m_w.u8(8);
    m_w.u64(descriptor);
    m_w.u8(0);
}

void TdsReply::envEndTransaction(bool committed, uint64_t descriptor) {
    m_w.u8(kEnvChange);
    m_w.u16(1 + 1 + 1 + 8);
    m_w.u8(committed ? 9 : 10);
    // The reverse of the begin token: the new value is empty and the ended transaction's
    // descriptor is the old one.
    m_w.u8(0);
    m_w.u8(8);
    m_w.u64(descriptor);
}

void TdsReply::info(int number, const QString &text, const QString &server) {
    // The offset of the length field, just past the token byte. The length is patched in once the
    // texts are written and leaves out its own two bytes.
    const size_t at = m_w.size() + 1;
    m_w.u8(kInfo);
    m_w.u16(0);
    m_w.u32(static_cast<uint32_t>(number));
    m_w.u8(1);
    m_w.u8(0);
    m_w.usVarchar(text);
    m_w.bVarchar(server);
    m_w.bVarchar(QString());
    m_w.u32(1);
    m_w.patchU16(at, static_cast<uint16_t>(m_w.size() - at - 2));
}

// Built like info(), but state and severity come from the error and a procedure name can be given.
// The state byte goes before the severity.
void TdsReply::error(const SqlServerError &e, const QString &server, const QString &procedure) {
    const size_t at = m_w.size() + 1;
    m_w.u8(kError);
    m_w.u16(0);
    m_w.u32(static_cast<uint32_t>(e.number));
    m_w.u8(static_cast<uint8_t>(e.state));
    m_w.u8(static_cast<uint8_t>(e.severity));
    m_w.usVarchar(e.text);
    m_w.bVarchar(server);
    m_w.bVarchar(procedure);
    m_w.u32(1);
    m_w.patchU16(at, static_cast<uint16_t>(m_w.size() - at - 2));
}

void TdsReply::typeInfo(const SqlType &t) {
    switch (t.kind) {
    case SqlType::NVarChar:
        m_w.u8(kNVarChar);
        // The width is in bytes, so NVARCHAR(10) announces 20. 0xFFFF announces a MAX type, whose
        // values are sent in chunks.
        m_w.u16(t.length < 0 || t.length > 4000 ? 0xFFFF : static_cast<uint16_t>(t.length * 2));
        for (char b : m_page.collation())
            m_w.u8(static_cast<uint8_t>(b));
        break;
    case SqlType::VarChar:
        m_w.u8(kBigVarChar);
        m_w.u16(t.length < 0 || t.length > 8000 ? 0xFFFF : static_cast<uint16_t>(t.length));
        for (char b : m_page.collation())
            m_w.u8(static_cast<uint8_t>(b));
        break;
    case SqlType::Decimal:
        m_w.u8(kDecimalN);
        m_w.u8(static_cast<uint8_t>(decimalSize(t.precision)));
        m_w.u8(static_cast<uint8_t>(t.precision));
        m_w.u8(static_cast<uint8_t>(t.scale));
        break;
    case SqlType::Float:
        m_w.u8(kFloatN);
        m_w.u8(8);
        break;
    case SqlType::DateTime:
        m_w.u8(kDateTimeN);
        m_w.u8(8);
        break;
    case SqlType::Bit:
        m_w.u8(kBitN);
        m_w.u8(1);
        break;
    default:
        m_w.u8(kIntN);
        m_w.u8(static_cast<uint8_t>(integerSize(t)));
    }
}

// Writes one value in the layout typeInfo announced for the same type. Null has a mark per layout:
// all ones for chunked text, 0xFFFF for short text, length 0 for the rest.
void TdsReply::value(const SqlType &t, const QVariant &v) {
    const bool null = !v.isValid() || v.isNull();
    switch (t.kind) {
    case SqlType::NVarChar:
    case SqlType::VarChar: {
        QByteArray data;
        if (!null) {
            const QString s =
                v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
            if (t.kind == SqlType::VarChar)
                data = m_page.encode(s);
            else
                data = QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        }
        // Must stay the same test as in typeInfo, or the client would read a chunked value as a
        // short one or the reverse.
        const bool plp = t.length < 0 || t.length > (t.kind == SqlType::VarChar ? 8000 : 4000);
        if (plp) {
            if (null) {
                m_w.u64(kPlpNull);
                break;
            }
            // The total length, then the data as a single chunk, then a zero chunk length as
            // terminator. Empty text has no chunk, since a chunk of length 0 would already be the
            // terminator.
            m_w.u64(static_cast<uint64_t>(data.size()));
            if (!data.isEmpty()) {
                m_w.u32(static_cast<uint32_t>(data.size()));
                for (char b : data)
                    m_w.u8(static_cast<uint8_t>(b));
            }
            m_w.u32(0);
            break;
        }
        if (null) {
            m_w.u16(0xFFFF);
            break;
        }
        m_w.u16(static_cast<uint16_t>(data.size()));
        for (char b : data)
            m_w.u8(static_cast<uint8_t>(b));
        break;
    }
    case SqlType::Decimal: {
        if (null) {
            m_w.u8(0);
            break;
        }
        const int size = decimalSize(t.precision);
        const qint64 scaled = scaledDecimal(v, t.scale).value_or(0);
        // DECIMAL(18,4) "12.5000" is 125000 units, 0x1E848. It goes out as size 9, sign 1, then 48
        // E8 01 and five zero bytes.
        const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
        m_w.u8(static_cast<uint8_t>(size));
        m_w.u8(scaled < 0 ? 0 : 1);
        // The magnitude has only 64 bits. Bytes beyond the eighth are written as zero because
        // shifting by 64 or more is undefined.
        for (int i = 0; i < size - 1; ++i)
            m_w.u8(i < 8 ? static_cast<uint8_t>(magnitude >> (8 * i)) : 0);
        break;
    }
    case SqlType::Float: {
        if (null) {
            m_w.u8(0);
            break;
        }
        const double d = v.toDouble();
        uint64_t bits = 0;
        // Copies the bit pattern without breaking aliasing rules; u64 then fixes the byte order.
        std::memcpy(&bits, &d, sizeof bits);
        m_w.u8(8);
        m_w.u64(bits);
        break;
    }
    case SqlType::DateTime: {
        // Text that does not parse as a datetime goes out as null.
        const auto dt = null ? std::nullopt : parseStoredDateTime(v.toString());
        if (!dt) {
            m_w.u8(0);
            break;
        }
        // Signed, so dates before 1900 work: 31 December 1899 is -1.
        const qint64 days = QDate(1900, 1, 1).daysTo(dt->date());
        const qint64 ms = dt->time().msecsSinceStartOfDay();
        m_w.u8(8);
        m_w.u32(static_cast<uint32_t>(static_cast<int32_t>(days)));
        // The time is sent in ticks of 1/300 second, rounded to the nearest: 10 ms gives (3000 +
        // 500) / 1000 = 3.
        m_w.u32(static_cast<uint32_t>((ms * 300 + 500) / 1000));
        break;
    }
    default: {
        if (null) {
            m_w.u8(0);
            break;
        }
        const int size = integerSize(t);
        const qlonglong n = v.typeId() == QMetaType::QString ? v.toString().toLongLong() : v.toLongLong();
        m_w.u8(static_cast<uint8_t>(size));
        // Sends the low bytes in little-endian order, so a negative number keeps its two's
        // complement form at the announced width.
        for (int i = 0; i < size; ++i)
            m_w.u8(static_cast<uint8_t>(static_cast<uint64_t>(n) >> (8 * i)));
    }
    }
}

void TdsReply::columns(const std::vector<ResultColumn> &cols) {
    m_w.u8(kColMetadata);
    m_w.u16(static_cast<uint16_t>(cols.size()));
    for (const ResultColumn &c : cols) {
        m_w.u32(0);
        m_w.u16(0x0001 | 0x0008); // nullable, updatable
        typeInfo(c.type);
        m_w.bVarchar(c.name);
    }
}

// The values must match the columns in order, with at least one for each.
void TdsReply::row(const std::vector<ResultColumn> &cols, const std::vector<QVariant> &values) {
    m_w.u8(kRow);
    for (size_t i = 0; i < cols.size(); ++i)
        value(cols[i].type, values[i]);
}

void TdsReply::done(DoneToken token, uint16_t status, uint16_t command, uint64_t count) {
    m_w.u8(token);
    // Taken after the token byte, so it points at the status field.
    m_lastDone = m_w.size();
    m_w.u16(status);
    m_w.u16(command);
    m_w.u64(count);
}

// For a reply whose final token was written before it was known to be the last. Clears only the
// "more" bit and keeps the other status flags; false means no done token has been written yet.
bool TdsReply::endAtLastDone() {
    if (!m_lastDone)
        return false;
    const Bytes &b = m_w.bytes();
    const uint16_t status = static_cast<uint16_t>(b[*m_lastDone] | (b[*m_lastDone + 1] << 8));
    m_w.patchU16(*m_lastDone, status & ~kDoneMore);
    return true;
}

void TdsReply::returnStatus(int status) {
    m_w.u8(kReturnStatus);
    m_w.u32(static_cast<uint32_t>(status));
}

// Sends an output parameter as its type description followed by the value, so a null variant comes
// out as a null INT.
void TdsReply::returnIntValue(uint16_t ordinal, const QString &name, const QVariant &value) {
    SqlType t;
    t.kind = SqlType::Int;
    m_w.u8(kReturnValue);
    m_w.u16(ordinal);
    m_w.bVarchar(name);
    m_w.u8(0x01); // output parameter
    m_w.u32(0);
    m_w.u16(0x0001);
    typeInfo(t);
    // The parameter hides the method of the same name, hence the explicit this.
    this->value(t, value);
}

} // namespace wire
