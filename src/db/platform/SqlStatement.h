#pragma once

#include "db/platform/Backend.h"

#include <QList>
#include <QString>
#include <QStringBuilder>
#include <QStringView>
#include <QVariant>

#include <initializer_list>
#include <vector>

// One value of a statement, typed. SQL Server reads it as a literal written into the statement
// text (SqlLiteral.h); the embedded engine has it bound, as the literal would have read.
class TSqlValue {
public:
    enum class Kind { Text, Integer, Decimal, Null };

    static TSqlValue text(const QString &value);
    static TSqlValue integer(qint64 value);
    // Throws DbError for a value that is not finite.
    static TSqlValue decimal(double value);
    static TSqlValue null();
    // Text, whole numbers, decimals and null; throws DbError for any other type.
    static TSqlValue fromVariant(const QVariant &value);

    Kind kind() const { return m_kind; }
    // Text: the text; Decimal: its plain fixed-point digits.
    const QString &textValue() const { return m_text; }
    qint64 integerValue() const { return m_integer; }
    // The literal SQL Server reads, appended to out. Half a surrogate pair becomes U+FFFD.
    void appendLiteral(QString &out) const;
    // The literal's number of characters.
    qsizetype literalSize() const;
    // Writes the literal at out, which has room for literalSize() characters; returns its end.
    QChar *writeLiteral(QChar *out) const;

private:
    TSqlValue(Kind kind, QString text, qint64 integer)
        : m_kind(kind), m_text(std::move(text)), m_integer(integer) {}

    Kind m_kind;
    QString m_text;
    qint64 m_integer;
};

// A statement: its fixed text and its values. In the fixed text a "?" stands where each value
// goes; the values say which "?" they are, so a "?" of the fixed text itself is never taken for
// one.
class TSqlStatement {
public:
    TSqlStatement() = default;
    // A statement with no values: text as it is written by hand.
    TSqlStatement(QString text) : m_text(std::move(text)) {}
    template <typename A, typename B> TSqlStatement(const QStringBuilder<A, B> &text) : m_text(text) {}

    TSqlStatement &operator+=(QStringView text) {
        m_text += text;
        return *this;
    }
    TSqlStatement &operator+=(const QString &text) { return *this += QStringView(text); }
    // Appends the parts one after another.
    TSqlStatement &append(std::initializer_list<QStringView> parts);
    // Makes room for so many more characters of fixed text and values.
    void reserve(qsizetype characters, size_t values);
    TSqlStatement &operator+=(const TSqlStatement &other);
    // Appends a value.
    TSqlStatement &operator<<(TSqlValue value);

    const QString &text() const { return m_text; }
    const std::vector<TSqlValue> &values() const { return m_values; }
    // Where each value's "?" stands in the fixed text.
    const QList<qsizetype> &places() const { return m_at; }
    // The same fixed text with other values, one in place of each of its own. Throws DbError
    // when their numbers differ.
    TSqlStatement withValues(std::vector<TSqlValue> values) const;
    bool isEmpty() const { return m_text.isEmpty(); }

    // The T-SQL text with every value written in as its literal.
    QString tsql() const;
    // Its number of characters.
    qsizetype tsqlSize() const;
    // Writes the T-SQL text at out, which has room for tsqlSize() characters; returns its end.
    QChar *writeTsql(QChar *out) const;

    // The statement with each :NAME of its fixed text outside literals, quoted names and comments
    // taken as a value: the parameter of that name (letter case ignored). Throws DbError for a
    // :NAME that has no parameter, or a parameter value of a type no statement can hold.
    static TSqlStatement withParams(const TSqlStatement &statement, const QueryParams &params);

private:
    QString m_text;
    QList<qsizetype> m_at; // where each value's "?" stands in m_text; shared by statements of one text
    std::vector<TSqlValue> m_values;
};

TSqlStatement operator+(TSqlStatement a, const TSqlStatement &b);
