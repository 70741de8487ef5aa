/*
 * Parses declared column types and turns incoming values into the form a column of that type
 * stores, or into the SQL Server error that refuses them. convertForColumn passes nulls through,
 * then picks a converter by kind: toText, toDecimal, toInteger, or its own float and datetime
 * branches. A failure comes back inside Converted and is not thrown. scaledDecimal and the
 * datetime pair are shared with the reply writer, so stored text and wire values are read by the
 * same rules. A type travels as the compact text of code() and is rebuilt by fromCode().
 */
#include "SqlType.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace wire {

// One pattern covers every form: a name, then an optional (a) or (a,b). The whole text must match,
// so trailing words such as NOT NULL give an empty result.
std::optional<SqlType> SqlType::parse(const QString &declared) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\w+)\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    const auto m = re.match(declared);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1).toLower();
    const QString a = m.captured(2);
    SqlType t;
    if (name == QLatin1String("nvarchar") || name == QLatin1String("nchar") ||
        name == QLatin1String("varchar") || name == QLatin1String("char")) {
        t.kind = name.startsWith(QLatin1Char('n')) ? NVarChar : VarChar;
        // Without a length the width is 1, as in a T-SQL declaration. MAX becomes -1, which toText
        // takes as no limit.
        t.length =
            a.isEmpty() ? 1 : (a.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ? -1 : a.toInt());
    } else if (name == QLatin1String("int")) {
        t.kind = Int;
    } else if (name == QLatin1String("bigint")) {
        t.kind = BigInt;
    } else if (name == QLatin1String("smallint")) {
        t.kind = SmallInt;
    } else if (name == QLatin1String("tinyint")) {
        t.kind = TinyInt;
    } else if (name == QLatin1String("bit")) {
        t.kind = Bit;
    } else if (name == QLatin1String("decimal") || name == QLatin1String("numeric")) {
        t.kind = Decimal;
        t.precision = a.isEmpty() ? 18 : a.toInt();
        // A missing scale is an empty capture, and toInt() turns that into 0, so DECIMAL(10) means
        // DECIMAL(10,0).
        t.scale = m.captured(3).toInt();
    } else if (name == QLatin1String("float") || name == QLatin1String("real") ||
               name == QLatin1String("money")) {
        t.kind = Float;
    } else if (name == QLatin1String("datetime") || name == QLatin1String("smalldatetime")) {
        t.kind = DateTime;
    } else {
        return std::nullopt;
    }
    return t;
}

// The kind is written as its enum number, so reordering SqlType::Kind changes the meaning of codes
// already stored. NVARCHAR(10) gives "0:10:18:0" and DECIMAL(18,4) gives "7:4000:18:4", the unused
// fields keeping their defaults.
QString SqlType::code() const {
    return QStringLiteral("%1:%2:%3:%4").arg(kind).arg(length).arg(precision).arg(scale);
}

// Expects the four fields in the order code() writes them. A field that is absent or not a number
// reads as 0, not as the struct's default.
SqlType SqlType::fromCode(const QString &code) {
    const QStringList p = code.split(QLatin1Char(':'));
    SqlType t;
    t.kind = static_cast<Kind>(p.value(0).toInt());
    t.length = p.value(1).toInt();
    t.precision = p.value(2).toInt();
    t.scale = p.value(3).toInt();
    return t;
}

QString storedDateTime(const QDateTime &dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Reads more forms than storedDateTime writes: the date separators may be missing, and so may the
// time, its seconds or its fraction. "20240105" is midnight of 5 January 2024, because absent
// captures convert to 0.
std::optional<QDateTime> parseStoredDateTime(const QString &text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})[-/.]?(\d{1,2})[-/.]?(\d{1,2})(?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QString ms = m.captured(7);
    // The fraction is padded on the right before it is cut to three digits, so ".5" becomes "500"
    // and means 500 ms, not 5.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  ms.isEmpty() ? 0 : QString(ms + QStringLiteral("00")).left(3).toInt());
    // The pattern checks digit counts only. Impossible values such as 30 February or hour 25 are
    // caught here.
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

namespace {

// 10^18 is the largest power of ten a qint64 holds, so n must not exceed 18.
qint64 power10(int n) {
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The stored text of a decimal of scale units: sign, whole digits, the point and scale digits.
QString decimalStorage(qint64 scaled, int scale) {
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive counterpart
    // does not fit the signed type.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(scaled) : static_cast<quint64>(scaled);
    // Padding to scale + 1 digits keeps one digit before the point. With scale 4, -5 becomes
    // "00005", then "0.0005", then "-0.0005".
    QString digits = QString::number(magnitude).rightJustified(scale + 1, QLatin1Char('0'));
    if (scale > 0)
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString typeName(const SqlType &t) {
    switch (t.kind) {
    case SqlType::Int:
        return QStringLiteral("int");
    case SqlType::BigInt:
        return QStringLiteral("bigint");
    case SqlType::SmallInt:
        return QStringLiteral("smallint");
    case SqlType::TinyInt:
        return QStringLiteral("tinyint");
    case SqlType::Bit:
        return QStringLiteral("bit");
    default:
        return QStringLiteral("numeric");
    }
}

// Text must be a plain whole number, so "12.0" is refused, while a double loses its fraction
// towards zero. The range of the target kind is checked last, on the 64-bit result.
Converted toInteger(const QVariant &v, const SqlType &t) {
    qlonglong n = 0;
    const QString from =
        v.typeId() == QMetaType::QString ? QStringLiteral("varchar") : QStringLiteral("expression");
    if (v.typeId() == QMetaType::QString) {
        static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?\d*\s*$)"));
        const QString s = v.toString();
        if (!re.match(s).hasMatch())
            return {{}, errors::textToInt(s)};
        bool ok = true;
        // The pattern lets blank text and a lone sign through. They count as 0 here, since
        // toLongLong would report them as failures.
        n = s.trimmed().isEmpty() || s.trimmed() == QLatin1String("+") || s.trimmed() == QLatin1String("-")
                ? 0
                : s.trimmed().toLongLong(&ok);
        if (!ok)
            return {{}, errors::overflow(from, typeName(t))};
    } else if (v.typeId() == QMetaType::Double) {
        const double d = std::trunc(v.toDouble());
        // 9.2e18 lies just below 2^63, so the cast that follows stays within qlonglong.
        if (std::fabs(d) > 9.2e18)
            return {{}, errors::overflow(from, typeName(t))};
        n = static_cast<qlonglong>(d);
    } else {
        n = v.toLongLong();
    }
    qlonglong lo = std::numeric_limits<qlonglong>::min(), hi = std::numeric_limits<qlonglong>::max();
    if (t.kind == SqlType::Int) {
        lo = std::numeric_limits<int32_t>::min();
        hi = std::numeric_limits<int32_t>::max();
    } else if (t.kind == SqlType::SmallInt) {
        lo = -32768;
        hi = 32767;
    } else if (t.kind == SqlType::TinyInt) {
        lo = 0;
        hi = 255;
    } else if (t.kind == SqlType::Bit) {
        // Bit has no range to break: every non-zero number becomes 1.
        return {qlonglong(n != 0 ? 1 : 0), std::nullopt};
    }
    if (n < lo || n > hi)
        return {{}, errors::overflow(from, typeName(t))};
    return {n, std::nullopt};
}

// Decimals are kept as exact text, as SQL Server keeps every digit of its scale.
Converted toDecimal(const QVariant &v, const SqlType &t) {
    static const QRegularExpression grammar(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    const bool isText = v.typeId() == QMetaType::QString;
    if (isText && !grammar.match(v.toString()).hasMatch())
        return {{}, errors::textToNumeric()};
    const std::optional<qint64> scaled = scaledDecimal(v, t.scale);
    // The limit is in units of the scale. DECIMAL(5,2) gives 100000, so 999.99 (99999 units)
    // passes and 1000.00 is refused. From precision 19 on the power no longer fits 64 bits, and
    // the qint64 maximum stands in.
    const qint64 limit = t.precision >= 19 ? std::numeric_limits<qint64>::max() : power10(t.precision);
    if (!scaled || *scaled >= limit || *scaled <= -limit)
        return {{},
                errors::overflow(isText ? QStringLiteral("varchar") : QStringLiteral("numeric"),
                                 QStringLiteral("numeric"))};
    return {decimalStorage(*scaled, t.scale), std::nullopt};
}

Converted toText(const QVariant &v, const SqlType &t, const CodePage &page) {
    QString s;
    // Fifteen significant digits keep the binary rounding noise of a double out of the text, so
    // 0.1 is stored as "0.1".
    if (v.typeId() == QMetaType::Double)
        s = QString::number(v.toDouble(), 'g', 15);
    else
        s = v.toString();
    // The code page is applied before the width check, so the check measures the text that will be
    // stored.
    if (t.kind == SqlType::VarChar)
        s = page.narrow(s);
    if (t.length >= 0) {
        // VarChar widths count encoded bytes and NVarChar widths count UTF-16 units.
        const qsizetype size = t.kind == SqlType::VarChar ? page.encode(s).size() : s.size();
        if (size > t.length) {
            // Trailing blanks beyond the width are dropped silently, anything else is refused.
            const qsizetype cut = t.length - (size - s.size());
            if (!s.mid(cut).trimmed().isEmpty())
                return {{}, errors::truncation()};
            s.truncate(cut);
        }
    }
    return {s, std::nullopt};
}

} // namespace

// Works in whole units of 10^-scale, so text never passes through floating point unless it has an
// exponent. toDecimal checks the grammar of text beforehand; TdsReply::value calls this directly
// on stored values.
std::optional<qint64> scaledDecimal(const QVariant &value, int scale) {
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double scaled = std::round(value.toDouble() * std::pow(10.0, scale));
        // The negated comparison also rejects NaN, for which every ordering test is false.
        if (!(std::fabs(scaled) < 9.2e18))
            return std::nullopt;
        return static_cast<qint64>(scaled);
    }
    if (type != QMetaType::QString) {
        const qint64 n = value.toLongLong();
        // The bounds are divided instead of multiplying n first, because a signed overflow could
        // not be detected afterwards. At scale 4 the largest whole number accepted is
        // 922337203685477.
        if (n > std::numeric_limits<qint64>::max() / power10(scale) ||
            n < std::numeric_limits<qint64>::min() / power10(scale))
            return std::nullopt;
        return n * power10(scale);
    }
    QString text = value.toString().trimmed();
    // A number seeded straight into the file is kept as SQLite writes a double ("4.0e-05").
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? scaledDecimal(d, scale) : std::nullopt;
    }
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    // "12.345" at scale 2 splits into "12" and "345". The digits are "1234", the next digit 5
    // rounds up, and the result is 1235 units. The sign is put back at the end, so -12.345 gives
    // -1235, away from zero.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Every digit up to the scale, then the next one to round by.
    const QString digits = whole + fraction.left(scale).leftJustified(scale, QLatin1Char('0'));
    if (digits.isEmpty())
        return std::nullopt;
    quint64 magnitude = 0;
    for (QChar c : digits) {
        // Stopping at (max - 9) / 10 leaves room for one more digit, whatever it is, without
        // wrapping.
        if (!c.isDigit() || magnitude > (std::numeric_limits<quint64>::max() - 9) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<quint64>(c.digitValue());
    }
    if (fraction.size() > scale && fraction.at(scale) >= QLatin1Char('5'))
        ++magnitude;
    // Checked after rounding, since the increment above can carry the value past the signed range.
    if (magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const auto signedValue = static_cast<qint64>(magnitude);
    return negative ? -signedValue : signedValue;
}

Converted convertForColumn(const QVariant &value, const SqlType &type, const CodePage &page) {
    // Null is kept for every type. Whether the column allows it is not decided here.
    if (!value.isValid() || value.isNull())
        return {QVariant(), std::nullopt};
    switch (type.kind) {
    case SqlType::NVarChar:
    case SqlType::VarChar:
        return toText(value, type, page);
    case SqlType::Decimal:
        return toDecimal(value, type);
    case SqlType::Float:
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = value.toString().trimmed().toDouble(&ok);
            if (!ok)
                return {{}, errors::textToNumeric()};
            return {d, std::nullopt};
        }
        return {value.toDouble(), std::nullopt};
    case SqlType::DateTime: {
        const auto dt = parseStoredDateTime(value.toString());
        if (!dt)
            return {{}, errors::textToDateTime()};
        // Writing the parsed value back normalises accepted spellings, so "20240105" is stored as
        // "2024-01-05 00:00:00.000".
        return {storedDateTime(*dt), std::nullopt};
    }
    default:
        return toInteger(value, type);
    }
}

} // namespace wire
