#include "SqlType.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace wire {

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

QString SqlType::code() const {
    return QStringLiteral("%1:%2:%3:%4").arg(kind).arg(length).arg(precision).arg(scale);
}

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

std::optional<QDateTime> parseStoredDateTime(const QString &text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})[-/.]?(\d{1,2})[-/.]?(\d{1,2})(?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QString ms = m.captured(7);
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  ms.isEmpty() ? 0 : QString(ms + QStringLiteral("00")).left(3).toInt());
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

namespace {

// SQL Server's varchar-to-decimal grammar: blanks, sign, digits with at most one point. No exponent.
bool decimalText(const QString &text, double &out) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    if (!re.match(text).hasMatch())
        return false;
    out = text.trimmed().toDouble();
    return true;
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
        n = s.trimmed().isEmpty() || s.trimmed() == QLatin1String("+") || s.trimmed() == QLatin1String("-")
                ? 0
                : s.trimmed().toLongLong(&ok);
        if (!ok)
            return {{}, errors::overflow(from, typeName(t))};
    } else if (v.typeId() == QMetaType::Double) {
        const double d = std::trunc(v.toDouble());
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
        return {qlonglong(n != 0 ? 1 : 0), std::nullopt};
    }
    if (n < lo || n > hi)
        return {{}, errors::overflow(from, typeName(t))};
    return {n, std::nullopt};
}

Converted toDecimal(const QVariant &v, const SqlType &t) {
    double d = 0;
    const bool isText = v.typeId() == QMetaType::QString;
    if (isText) {
        if (!decimalText(v.toString(), d))
            return {{}, errors::textToNumeric()};
    } else {
        d = v.toDouble();
    }
    const double factor = std::pow(10.0, t.scale);
    const double rounded = std::round(d * factor) / factor;
    if (std::fabs(rounded) >= std::pow(10.0, t.precision - t.scale))
        return {{},
                errors::overflow(isText ? QStringLiteral("varchar") : QStringLiteral("numeric"),
                                 QStringLiteral("numeric"))};
    return {rounded, std::nullopt};
}

Converted toText(const QVariant &v, const SqlType &t, const CodePage &page) {
    QString s;
    if (v.typeId() == QMetaType::Double)
        s = QString::number(v.toDouble(), 'g', 15);
    else
        s = v.toString();
    if (t.kind == SqlType::VarChar)
        s = page.narrow(s);
    if (t.length >= 0) {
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

Converted convertForColumn(const QVariant &value, const SqlType &type, const CodePage &page) {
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
        return {storedDateTime(*dt), std::nullopt};
    }
    default:
        return toInteger(value, type);
    }
}

} // namespace wire
