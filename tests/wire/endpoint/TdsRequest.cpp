/*
 * Decodes the bodies of client messages into plain values: batch text, procedure calls with typed
 * parameters, and a transaction verb. Each public function steps over the optional header block
 * and then reads the body front to back through one ByteReader. A field's end is marked only by
 * its own type and length, so a branch must consume exactly the bytes its type carries, or
 * whatever follows is misread.
 */
#include "TdsRequest.h"

#include "SqlType.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace wire {

namespace {

// Returns the number of bytes to step over: the block's own total, which includes its four length
// bytes, or 0 without a block. A batch that starts with SELECT has the bytes 53 00 45 00, read as
// 0x00450053, which is above the limit, so nothing is skipped.
size_t skipHeaders(const Bytes &body) {
    ByteReader r(body);
    const uint32_t total = r.u32();
    // Without ALL_HEADERS the text starts at once (a total this large cannot be a header).
    return total >= 4 && total <= body.size() && total < 0x10000 ? total : 0;
}

// The id is the index, so the order of the table matters: id 10 gives sp_executesql. Id 0 and ids
// past the end give an empty name, which WireSession::call answers as an unknown procedure.
const char *procedureName(uint16_t id) {
    static const char *const names[] = {"",
                                        "sp_cursor",
                                        "sp_cursoropen",
                                        "sp_cursorprepare",
                                        "sp_cursorexecute",
                                        "sp_cursorprepexec",
                                        "sp_cursorunprepare",
                                        "sp_cursorfetch",
                                        "sp_cursoroption",
                                        "sp_cursorclose",
                                        "sp_executesql",
                                        "sp_prepare",
                                        "sp_execute",
                                        "sp_prepexec",
                                        "sp_prepexecrpc",
                                        "sp_unprepare"};
    return id < sizeof names / sizeof names[0] ? names[id] : "";
}

qlonglong littleEndian(const Bytes &b) {
    uint64_t v = 0;
    for (size_t i = 0; i < b.size(); ++i)
        v |= static_cast<uint64_t>(b[i]) << (8 * i);
    // Carries the sign into the upper bytes: FE FF is first 0xFFFE and then becomes -2. Eight
    // bytes need no filling, and a shift by 64 would be undefined.
    if (!b.empty() && b.size() < 8 && (b.back() & 0x80))
        v |= ~uint64_t(0) << (8 * b.size());
    return static_cast<qlonglong>(v);
}

QVariant plpText(ByteReader &r, bool unicode, const CodePage &page) {
    const uint64_t total = r.u64();
    // All ones stand for null. Any other total is ignored, as the chunk lengths alone decide how
    // much is read.
    if (total == ~uint64_t(0))
        return QVariant(QMetaType::fromType<QString>());
    Bytes data;
    // A chunk may end in the middle of a character, so the chunks are joined before decoding. A
    // chunk length of zero ends the value.
    for (uint32_t chunk = r.u32(); chunk != 0; chunk = r.u32()) {
        const Bytes part = r.raw(chunk);
        data.insert(data.end(), part.begin(), part.end());
    }
    if (unicode)
        return QString(reinterpret_cast<const QChar *>(data.data()), static_cast<qsizetype>(data.size() / 2));
    return page.decode(
        QByteArray(reinterpret_cast<const char *>(data.data()), static_cast<qsizetype>(data.size())));
}

QVariant text(const Bytes &data, bool unicode, const CodePage &page) {
    if (unicode)
        return QString(reinterpret_cast<const QChar *>(data.data()), static_cast<qsizetype>(data.size() / 2));
    return page.decode(
        QByteArray(reinterpret_cast<const char *>(data.data()), static_cast<qsizetype>(data.size())));
}

QDateTime fromDateTime(const Bytes &b) {
    // The short form has unsigned days since 1900 and minutes since midnight. The long form below
    // has signed days, which reach back before 1900, and ticks of 1/300 second.
    if (b.size() == 4) {
        const uint16_t days = static_cast<uint16_t>(b[0] | (b[1] << 8));
        const uint16_t minutes = static_cast<uint16_t>(b[2] | (b[3] << 8));
        return QDateTime(QDate(1900, 1, 1).addDays(days), QTime(0, 0).addSecs(minutes * 60));
    }
    ByteReader r(b);
    const int32_t days = static_cast<int32_t>(r.u32());
    const uint32_t ticks = r.u32();
    // Rounds ticks to the nearest millisecond: 1, 2 and 3 ticks give 11/3, 21/3 and 31/3, so 3, 7
    // and 10 ms.
    return QDateTime(QDate(1900, 1, 1).addDays(days),
                     QTime(0, 0).addMSecs(static_cast<int>((ticks * 10 + 1) / 3)));
}

// The first byte is the sign, and the magnitude follows with its lowest byte first, hence the loop
// from the end. With scale 2, the bytes 01 39 30 give 0x3039 = 12345 and so 123.45. The input must
// not be empty; readParam checks that.
QVariant fromDecimal(const Bytes &b, int scale) {
    const bool positive = b[0] == 1;
    long double magnitude = 0;
    for (size_t i = b.size() - 1; i >= 1; --i)
        magnitude = magnitude * 256 + b[i];
    const double value = static_cast<double>(magnitude / std::pow(10.0L, scale));
    return positive ? value : -value;
}

RpcParam readParam(ByteReader &r, const CodePage &page) {
    RpcParam p;
    p.name = r.bVarchar();
    p.output = (r.u8() & 0x01) != 0;
    const uint8_t type = r.u8();
    auto fixed = [&](size_t n) { return r.raw(n); };
    switch (type) {
    case 0x1F: // NULL
        p.typeName = QStringLiteral("null");
        return p;
    case 0x30:
    case 0x32:
    case 0x34:
    case 0x38:
    case 0x7F: {
        const size_t n = type == 0x30 || type == 0x32 ? 1 : type == 0x34 ? 2 : type == 0x38 ? 4 : 8;
        p.typeName = QStringLiteral("int%1").arg(n);
        p.value = littleEndian(fixed(n));
        return p;
    }
    case 0x26:   // INTN
    case 0x68:   // BITN
    case 0x6D:   // FLTN
    case 0x6E:   // MONEYN
    case 0x6F: { // DATETIMN
        // The first byte is the declared size and the next the size in use, where zero means null.
        r.u8();
        const Bytes b = r.raw(r.u8());
        p.typeName = type == 0x26   ? QStringLiteral("intn")
                     : type == 0x68 ? QStringLiteral("bit")
                     : type == 0x6D ? QStringLiteral("float")
                     : type == 0x6E ? QStringLiteral("money")
                                    : QStringLiteral("datetime");
        if (b.empty())
            return p;
        if (type == 0x26 || type == 0x68)
            p.value = littleEndian(b);
        else if (type == 0x6D && b.size() == 8) {
            double d;
            std::memcpy(&d, b.data(), 8);
            p.value = d;
        } else if (type == 0x6D) {
            float f;
            std::memcpy(&f, b.data(), 4);
            p.value = double(f);
        } else if (type == 0x6E) {
            // Eight-byte money has its high half first, in units of 1/10000. The low half must
            // lose its sign extension before the halves are joined: for -1.0000 they are FFFFFFFF
            // and FFFFD8F0, which make -10000.
            const qlonglong raw = b.size() == 8 ? ((littleEndian(Bytes(b.begin(), b.begin() + 4)) << 32) |
                                                   (littleEndian(Bytes(b.begin() + 4, b.end())) & 0xFFFFFFFF))
                                                : littleEndian(b);
            p.value = double(raw) / 10000.0;
        } else
            p.value = storedDateTime(fromDateTime(b));
        return p;
    }
    case 0x3D:
    case 0x3A:
        p.typeName = QStringLiteral("datetime");
        p.value = storedDateTime(fromDateTime(fixed(type == 0x3D ? 8 : 4)));
        return p;
    case 0x3E: {
        double d;
        const Bytes b = fixed(8);
        std::memcpy(&d, b.data(), 8);
        p.typeName = QStringLiteral("float");
        p.value = d;
        return p;
    }
    case 0x6A:
    case 0x6C: {
        r.u8();
        const int precision = r.u8();
        const int scale = r.u8();
        p.typeName = QStringLiteral("decimal(%1,%2)").arg(precision).arg(scale);
        const Bytes b = r.raw(r.u8());
        if (!b.empty())
            p.value = fromDecimal(b, scale);
        return p;
    }
    case 0x28: { // DATEN
        p.typeName = QStringLiteral("date");
        const Bytes b = r.raw(r.u8());
        if (!b.empty())
            p.value = storedDateTime(QDateTime(
                QDate(1, 1, 1).addDays(littleEndian(Bytes(b.begin(), b.end())) & 0xFFFFFF), QTime(0, 0)));
        return p;
    }
    case 0x2A: { // DATETIME2N
        const int scale = r.u8();
        p.typeName = QStringLiteral("datetime2(%1)").arg(scale);
        const Bytes b = r.raw(r.u8());
        // The last three bytes are the date and those before it the time, so a null, with no
        // bytes, ends here.
        if (b.size() < 3)
            return p;
        const Bytes timePart(b.begin(), b.end() - 3);
        const Bytes datePart(b.end() - 3, b.end());
        // Time and date are unsigned, so the masks undo the sign extension of littleEndian.
        const qlonglong units = littleEndian(timePart) & ((qlonglong(1) << (8 * timePart.size())) - 1);
        // The scale is the number of decimal digits of a second: at scale 7, 10000000 units
        // divided by 10^4 give 1000 ms; at scale 0 the divisor is 10^-3, which turns seconds into
        // milliseconds.
        const qlonglong ms = static_cast<qlonglong>(units / std::pow(10.0, scale - 3));
        p.value = storedDateTime(QDateTime(QDate(1, 1, 1).addDays(littleEndian(datePart) & 0xFFFFFF),
                                           QTime(0, 0).addMSecs(static_cast<int>(ms))));
        return p;
    }
    case 0xA7:
    case 0xAF:
    case 0xE7:
    case 0xEF:
    case 0xA5:
    case 0xAD: {
        const uint16_t max = r.u16();
        const bool isText = type != 0xA5 && type != 0xAD;
        const bool unicode = type == 0xE7 || type == 0xEF;
        if (isText)
            r.skip(5);
        p.typeName =
            QStringLiteral("%1(%2)")
                .arg(unicode  ? QStringLiteral("nvarchar")
                     : isText ? QStringLiteral("varchar")
                              : QStringLiteral("varbinary"))
                .arg(max == 0xFFFF ? QStringLiteral("max") : QString::number(unicode ? max / 2 : max));
        // A declared size of 0xFFFF marks a max type, whose value comes in chunks instead of
        // behind a two-byte length.
        if (max == 0xFFFF) {
            p.value = plpText(r, unicode, page);
            return p;
        }
        const uint16_t len = r.u16();
        if (len == 0xFFFF) {
            p.value = QVariant(QMetaType::fromType<QString>());
            return p;
        }
        const Bytes data = r.raw(len);
        p.value = isText ? text(data, unicode, page)
                         : QVariant(QByteArray(reinterpret_cast<const char *>(data.data()), len));
        return p;
    }
    case 0x23:
    case 0x63:
    case 0x22: {
        r.u32();
        const bool unicode = type == 0x63;
        if (type != 0x22)
            r.skip(5);
        p.typeName = unicode ? QStringLiteral("ntext") : QStringLiteral("text");
        const uint32_t len = r.u32();
        if (len == 0xFFFFFFFF)
            return p;
        p.value = text(r.raw(len), unicode, page);
        return p;
    }
    default:
        // Without knowing the type, the start of the next parameter cannot be found, so the
        // message is given up; WireSession::serve then ends the session.
        throw ProtocolError("unknown parameter type " + std::to_string(type));
    }
}

} // namespace

QString sqlBatchText(const Bytes &body) {
    ByteReader r(body, skipHeaders(body));
    return r.ucs2((body.size() - r.pos()) / 2);
}

std::vector<RpcCall> rpcCalls(const Bytes &body, const CodePage &page) {
    ByteReader r(body, skipHeaders(body));
    std::vector<RpcCall> calls;
    while (!r.atEnd()) {
        RpcCall call;
        const uint16_t nameLength = r.u16();
        // 0xFFFF in place of a name length says that a numeric procedure id follows. Names sent as
        // text are lower-cased, because WireSession::call compares them with lower-case names.
        if (nameLength == 0xFFFF) {
            call.procId = r.u16();
            call.procedure = QString::fromLatin1(procedureName(call.procId));
        } else {
            call.procedure = r.ucs2(nameLength).toLower();
        }
        r.u16(); // option flags
        while (!r.atEnd()) {
            // This byte is either a separator before the next call or the name length of another
            // parameter, so it is looked at before being consumed. The last call may end with the
            // body instead of a separator.
            const uint8_t peek = body[r.pos()];
            if (peek == 0xFF || peek == 0x80) {
                r.u8();
                break;
            }
            call.params.push_back(readParam(r, page));
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

TransactionRequest transactionRequest(const Bytes &body) {
    ByteReader r(body, skipHeaders(body));
    TransactionRequest t;
    t.code = r.u16();
    // Other codes leave kind at Other, while code keeps the number for the log.
    if (t.code == TransactionRequest::Begin || t.code == TransactionRequest::Commit ||
        t.code == TransactionRequest::Rollback)
        t.kind = static_cast<TransactionRequest::Kind>(t.code);
    if (t.kind == TransactionRequest::Begin) {
        r.u8(); // isolation level
    } else if (t.kind != TransactionRequest::Other) {
        // Transaction name (B_VARCHAR), then the flag that asks for a new transaction.
        const uint8_t nameLength = r.u8();
        r.skip(nameLength * 2u);
        if (!r.atEnd())
            t.beginNew = (r.u8() & 0x01) != 0;
    }
    return t;
}

} // namespace wire
