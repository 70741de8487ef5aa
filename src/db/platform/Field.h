#pragma once

#include <QString>
#include <QVariant>

// One column value of a fetched row. NULL, a missing row and an empty result all read as
// "" / 0 / 0.0. Date-times read as "yyyy/MM/dd HH:mm:ss"; decimals that the database hands over
// exactly (SQL Server's DECIMAL) read as their plain fixed-point text, every digit kept and
// trailing zeros trimmed, and floating-point ones in the general float-to-text form. A field reads the value where its row holds it, and its name where the
// caller holds it, not copies of them: it is valid until its query holder is closed or opened
// again, and while the name it was asked by lives.
class Field {
public:
    Field(QStringView name, const QVariant &value, bool isDecimal)
        : m_name(name), m_value(&value), m_decimal(isDecimal) {}
    // A value that ends with the statement that makes the field could not be read from it.
    Field(QStringView name, QVariant &&value, bool isDecimal) = delete;
    // A field of no value, as a missing row gives.
    explicit Field(QStringView name) : Field(name, noValue(), false) {}

    QString asString() const;
    // Throw DbError when the value is not a whole number or does not fit the type, whether it
    // arrived as a number or as text.
    int asInteger() const;
    qint64 asLargeInt() const;
    // Throws DbError when the value is not a number.
    double asFloat() const;
    // True, with the value's plain fixed-point text in out, when the value is a decimal the
    // database handed over exactly; false for any other value (a floating-point one included).
    bool exactDecimal(QString &out) const;
    bool isNull() const;

private:
    static const QVariant &noValue();

    QStringView m_name; // in error messages only
    const QVariant *m_value;
    bool m_decimal;
};
