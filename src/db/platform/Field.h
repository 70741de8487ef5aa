#pragma once

#include <QString>
#include <QVariant>

// One column value of a fetched row. NULL, a missing row and an empty result all read as
// "" / 0 / 0.0. Date-times read as "yyyy/MM/dd HH:mm:ss"; decimals read as text in the general
// float-to-text form.
class Field {
public:
    Field() = default;
    Field(QString name, QVariant value, bool isDecimal)
        : m_name(std::move(name)), m_value(std::move(value)), m_decimal(isDecimal) {}

    QString asString() const;
    // Throw DbError when the value is not a whole number or does not fit the type, whether it
    // arrived as a number or as text.
    int asInteger() const;
    qint64 asLargeInt() const;
    // Throws DbError when the value is not a number.
    double asFloat() const;
    bool isNull() const;

private:
    QString m_name;
    QVariant m_value;
    bool m_decimal = false;
};
