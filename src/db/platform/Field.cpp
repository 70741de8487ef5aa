/*
 * Converts one fetched value to text, integer or floating point each time it is asked, caching
 * nothing. The getters answer a null value before any conversion, then take a direct path for
 * types that need no parsing and fall back on the value's text for the rest. asInteger narrows
 * what asLargeInt returns, so both accept the same spellings, and the number getters throw a
 * DbError naming the field.
 */
#include "db/platform/Field.h"

#include "base/ClockText.h"
#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"

#include <QDateTime>

#include <cmath>
#include <limits>

// One shared invalid value, static because a Field keeps only a pointer to it.
const QVariant &Field::noValue() {
    static const QVariant none;
    return none;
}

bool Field::isNull() const {
    return !m_value->isValid() || m_value->isNull();
}

QString Field::asString() const {
    const int type = m_value->typeId();
    // Most values are text: handed out as they are held (a null one holds the empty text).
    if (type == QMetaType::QString && !m_decimal)
        return *static_cast<const QString *>(m_value->constData());
    if (isNull())
        return {};
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
        return sfg_FloatToStr(m_value->toDouble());
    case QMetaType::QDateTime:
        return dateTimeText(m_value->toDateTime());
    case QMetaType::QDate:
        return dateText(m_value->toDate());
    case QMetaType::QTime:
        return timeText(m_value->toTime());
    default:
        break;
    }
    const QString text = m_value->toString();
    if (m_decimal) {
        QString exact;
        // Digits kept as text avoid rounding through a double. An exponent form such as "1E+3" is
        // refused here, parsed as a double below and given as "1000"; text that is no number at
        // all is returned unchanged.
        if (sfg_DecimalText(text, exact))
            return exact;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok)
            return sfg_FloatToStr(d);
    }
    return text;
}

namespace {

// A double that is whole and inside the 64-bit range; text and double values take the same test.
bool wholeLargeInt(double d, qint64 &out) {
    // 2^63 is the first double above the range; every double below it converts exactly.
    constexpr double limit = 9223372036854775808.0;
    // The range must be tested before the cast, which is undefined for a double outside it. -2^63
    // itself is accepted, as it fits; NaN and infinities are refused.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -limit || d >= limit)
        return false;
    out = static_cast<qint64>(d);
    return true;
}

} // namespace

qint64 Field::asLargeInt() const {
    if (isNull())
        return 0;
    // Whole numbers as the engines return them need no round trip through text.
    if (m_value->typeId() == QMetaType::LongLong || m_value->typeId() == QMetaType::Int)
        return m_value->toLongLong();
    qint64 v = 0;
    bool ok = false;
    const bool isDouble = m_value->typeId() == QMetaType::Double || m_value->typeId() == QMetaType::Float;
    if (isDouble) {
        ok = wholeLargeInt(m_value->toDouble(), v);
    } else {
        const QString text = m_value->toString().trimmed();
        // Integer parsing comes first because a double would lose digits above 2^53, such as the
        // last one of 9007199254740993. Only text it refuses is tried as a double: "12.0" then
        // gives 12, while "12.5" and empty text end in the error.
        v = text.toLongLong(&ok);
        if (!ok) {
            const double d = text.toDouble(&ok);
            ok = ok && wholeLargeInt(d, v);
        }
    }
    if (!ok)
        throw DbError(
            QStringLiteral("'%1' is not a valid integer value for field '%2'")
                .arg(isDouble ? sfg_FloatToStr(m_value->toDouble()) : m_value->toString().trimmed(), m_name));
    return v;
}

int Field::asInteger() const {
    const qint64 v = asLargeInt();
    // Compared while still 64 bits wide: 3000000000 passes asLargeInt but throws here instead of
    // wrapping to a negative number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(v).arg(m_name));
    return static_cast<int>(v);
}

bool Field::exactDecimal(QString &out) const {
    // The type test has to precede the cast, which reads the stored value as a QString without any
    // check of its own.
    return m_decimal && !isNull() && m_value->typeId() == QMetaType::QString &&
           sfg_DecimalText(*static_cast<const QString *>(m_value->constData()), out);
}

double Field::asFloat() const {
    if (isNull())
        return 0.0;
    if (m_value->typeId() == QMetaType::Double || m_value->typeId() == QMetaType::Float)
        return m_value->toDouble();
    bool ok = false;
    const double d = m_value->toString().trimmed().toDouble(&ok);
    if (ok)
        return d;
    throw DbError(QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                      .arg(m_value->toString(), m_name));
}
