#include "db/platform/SqlStatement.h"

#include "base/TextCut.h"
#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"
#include "db/platform/SqlLiteral.h"

#include <algorithm>
#include <cmath>

TSqlValue TSqlValue::text(const QString &value) {
    return {Kind::Text, sfg_WholeCharacters(value), 0};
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

void TSqlValue::appendLiteral(QString &out) const {
    switch (m_kind) {
    case Kind::Text:
        appendTextLiteral(out, m_text);
        break;
    case Kind::Integer:
        out += QString::number(m_integer);
        break;
    case Kind::Decimal:
        out += m_text;
        break;
    case Kind::Null:
        out += QLatin1String("NULL");
        break;
    }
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

void TSqlStatement::appendTsql(QString &out) const {
    qsizetype from = 0;
    for (size_t i = 0; i < m_values.size(); ++i) {
        out += QStringView(m_text).sliced(from, m_at[i] - from);
        m_values[i].appendLiteral(out);
        from = m_at[i] + 1;
    }
    out += QStringView(m_text).sliced(from);
}

QString TSqlStatement::tsql() const {
    if (m_values.empty())
        return m_text;
    QString out;
    out.reserve(m_text.size() * 2);
    appendTsql(out);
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
    size_t value = 0; // the statement's next value of its own
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (value < statement.m_at.size() && statement.m_at[value] == i) {
            out << statement.m_values[value++];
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
        if (value < statement.m_at.size() && statement.m_at[value] < end)
            end = statement.m_at[value];
        out += QStringView(sql).sliced(i, end - i);
        i = end;
    }
    return out;
}

TSqlStatement operator+(TSqlStatement a, const TSqlStatement &b) {
    a += b;
    return a;
}
