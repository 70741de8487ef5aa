#pragma once

#include "CodePage.h"
#include "SqlServerError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace wire {

// A column's declared T-SQL type, as far as the endpoint gives it meaning.
struct SqlType {
    enum Kind { NVarChar, VarChar, Int, BigInt, SmallInt, TinyInt, Bit, Decimal, Float, DateTime };
    Kind kind = NVarChar;
    int length = 4000; // characters (N types) or bytes; -1 for (MAX)
    int precision = 18;
    int scale = 0;

    // "NVARCHAR(10)", "DECIMAL(18,4)", "INT", ... Empty for a type the endpoint does not know.
    static std::optional<SqlType> parse(const QString &declared);
    // The compact form stored with the database and handed to the conversion function.
    QString code() const;
    static SqlType fromCode(const QString &code);
    bool isText() const { return kind == NVarChar || kind == VarChar; }
    bool isInteger() const {
        return kind == Int || kind == BigInt || kind == SmallInt || kind == TinyInt || kind == Bit;
    }
};

// A datetime value in the endpoint's storage form "yyyy-MM-dd HH:mm:ss.zzz".
QString storedDateTime(const QDateTime &dt);
std::optional<QDateTime> parseStoredDateTime(const QString &text);

// Converts a value to what a column of the type stores, as SQL Server's implicit conversion does on
// INSERT and UPDATE; the error is the one SQL Server raises. Texts are stored as QString, whole
// numbers as qlonglong, decimals as their exact text at the column's scale ("12.5000"), floats as
// double, datetimes as their storage text.
struct Converted {
    QVariant value;
    std::optional<SqlServerError> error;
};
Converted convertForColumn(const QVariant &value, const SqlType &type, const CodePage &page);

// A decimal value as a whole number of 10^-scale units: text exactly (rounded half away from zero
// at the scale), a double or whole number as the nearest. Empty when text is not a decimal or the
// value does not fit 64 bits.
std::optional<qint64> scaledDecimal(const QVariant &value, int scale);

} // namespace wire
