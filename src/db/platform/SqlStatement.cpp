#include "db/platform/SqlStatement.h"

#include "base/TextParts.h"
#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"
#include "db/platform/SqlLiteral.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A whole number's decimal digits, and how many.
struct TDigits {
    char text[20]; // the longest, -9223372036854775808
    size_t size;
};

TDigits digitsOf(qint64 value) {
    TDigits d;
    d.size = static_cast<size_t>(std::to_chars(d.text, d.text + sizeof d.text, value).ptr - d.text);
    return d;
}

} // namespace

TSqlValue TSqlValue::text(const QString &value) {
    return {Kind::Text, value, 0};
}

TSqlValue TSqlValue::integer(qint64 value) {
    return {Kind::Integer, QString(), value};
}

TSqlValue TSqlValue::decimal(double value) {
    if (!std::isfinite(value))
        throw DbError(QStringLiteral("The number %1 cannot be written into a statement").arg(value));
    return {Kind::Decimal, sfg_FloatToStr(value), 0};
}

TSqlValue TSqlValue::null() {
    return {Kind::Null, QString(), 0};
}

TSqlValue TSqlValue::fromVariant(const QVariant &value) {
    if (value.isNull())
        return null();
    switch (value.typeId()) {
    case QMetaType::QString:
        return text(value.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return integer(value.toLongLong());
    case QMetaType::ULongLong: {
        bool fits = false;
        const qint64 whole = value.toString().toLongLong(&fits);
        if (!fits)
            throw DbError(QStringLiteral("The number %1 does not fit a statement's whole number")
                              .arg(value.toString()));
        return integer(whole);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return decimal(value.toDouble());
    default:
        throw DbError(QStringLiteral("A value of type %1 cannot be written into a statement")
                          .arg(QString::fromLatin1(value.typeName())));
    }
}

qsizetype TSqlValue::literalSize() const {
    switch (m_kind) {
    case Kind::Text:
        return textLiteralSize(m_text);
    case Kind::Integer:
        return static_cast<qsizetype>(digitsOf(m_integer).size);
    case Kind::Decimal:
        return m_text.size();
    case Kind::Null:
        return 4;
    }
    return 0;
}

QChar *TSqlValue::writeLiteral(QChar *out) const {
    switch (m_kind) {
    case Kind::Text:
        return writeTextLiteral(out, m_text);
    case Kind::Integer: {
        const TDigits d = digitsOf(m_integer);
        return std::copy(d.text, d.text + d.size, out);
    }
    case Kind::Decimal:
        return std::copy(m_text.begin(), m_text.end(), out);
    case Kind::Null:
        for (char c : {'N', 'U', 'L', 'L'})
            *out++ = QLatin1Char(c);
        return out;
    }
    return out;
}

void TSqlValue::appendLiteral(QString &out) const {
    const qsizetype start = out.size();
    out.resize(start + literalSize());
    writeLiteral(out.data() + start);
}

TSqlStatement &TSqlStatement::operator+=(const TSqlStatement &other) {
    const qsizetype shift = m_text.size();
    m_text += other.m_text;
    for (qsizetype at : other.m_at)
        m_at.push_back(shift + at);
    m_values.insert(m_values.end(), other.m_values.begin(), other.m_values.end());
    return *this;
}

TSqlStatement &TSqlStatement::operator<<(TSqlValue value) {
    m_at.push_back(m_text.size());
    m_text += QLatin1Char('?');
    m_values.push_back(std::move(value));
    return *this;
}

TSqlStatement TSqlStatement::withValues(std::vector<TSqlValue> values) const {
    if (values.size() != m_values.size())
        throw DbError(QStringLiteral("The statement has %1 values, not %2: %3")
                          .arg(m_values.size())
                          .arg(values.size())
                          .arg(m_text.trimmed()));
    TSqlStatement out;
    out.m_text = m_text;
    out.m_at = m_at;
    out.m_values = std::move(values);
    return out;
}

TSqlStatement &TSqlStatement::append(std::initializer_list<QStringView> parts) {
    appendParts(m_text, parts);
    return *this;
}

void TSqlStatement::reserve(qsizetype characters, size_t values) {
    m_text.reserve(m_text.size() + characters);
    m_at.reserve(m_at.size() + static_cast<qsizetype>(values));
    m_values.reserve(m_values.size() + values);
}

qsizetype TSqlStatement::tsqlSize() const {
    qsizetype size = m_text.size() - static_cast<qsizetype>(m_values.size());
    for (const TSqlValue &value : m_values)
        size += value.literalSize();
    return size;
}

QChar *TSqlStatement::writeTsql(QChar *out) const {
    const QChar *text = m_text.constData();
    qsizetype from = 0;
    for (size_t i = 0; i < m_values.size(); ++i) {
        out = std::copy(text + from, text + m_at[static_cast<qsizetype>(i)], out);
        out = m_values[i].writeLiteral(out);
        from = m_at[static_cast<qsizetype>(i)] + 1;
    }
    return std::copy(text + from, text + m_text.size(), out);
}

QString TSqlStatement::tsql() const {
    if (m_values.empty())
        return m_text;
    QString out(tsqlSize(), Qt::Uninitialized);
    writeTsql(out.data());
    return out;
}

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past the quoted part that starts at i with the given closing character; a doubled
// closing character stays inside.
qsizetype skipQuoted(const QString &sql, qsizetype i, QChar close) {
    const qsizetype n = sql.size();
    for (++i; i < n; ++i) {
        if (sql[i] != close)
            continue;
        if (i + 1 < n && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return n;
}

// Index just past the first occurrence of mark from i, or the end of the text.
qsizetype skipPast(const QString &sql, qsizetype i, QStringView mark) {
    const qsizetype at = sql.indexOf(mark, i);
    return at < 0 ? sql.size() : at + mark.size();
}

} // namespace

TSqlStatement TSqlStatement::withParams(const TSqlStatement &statement, const QueryParams &params) {
    if (params.isEmpty())
        return statement;
    const QString &sql = statement.m_text;
    TSqlStatement out;
    const QList<qsizetype> &at = statement.m_at;
    qsizetype value = 0; // the statement's next value of its own
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (value < at.size() && at[value] == i) {
            out << statement.m_values[static_cast<size_t>(value++)];
            ++i;
            continue;
        }
        if (c == QLatin1Char('\''))
            end = skipQuoted(sql, i, QLatin1Char('\''));
        else if (c == QLatin1Char('"'))
            end = skipQuoted(sql, i, QLatin1Char('"'));
        else if (c == QLatin1Char('['))
            end = skipQuoted(sql, i, QLatin1Char(']'));
        else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-'))
            end = skipPast(sql, i, u"\n");
        else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*'))
            end = skipPast(sql, i + 2, u"*/");
        else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1])) {
            end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            const QStringView name = QStringView(sql).sliced(i + 1, end - i - 1);
            const auto param = std::find_if(params.begin(), params.end(), [&](const auto &p) {
                return p.first.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (param == params.end())
                throw DbError(QStringLiteral("No value given for the parameter :%1 of the statement: %2")
                                  .arg(name, statement.tsql().trimmed()));
            out << TSqlValue::fromVariant(param->second);
            i = end;
            continue;
        }
        // A value always stands outside literals, names and comments.
        if (value < at.size() && at[value] < end)
            end = at[value];
        out += QStringView(sql).sliced(i, end - i);
        i = end;
    }
    return out;
}

TSqlStatement operator+(TSqlStatement a, const TSqlStatement &b) {
    a += b;
    return a;
}
