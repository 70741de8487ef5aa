#include "db/platform/Field.h"

#include "db/SqlValues.h"
#include "db/platform/DbError.h"

#include <QDateTime>

bool Field::isNull() const {
    return !m_value.isValid() || m_value.isNull();
}

QString Field::asString() const {
    if (isNull())
        return {};
    switch (m_value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return sfg_FloatToStr(m_value.toDouble());
    case QMetaType::QDateTime:
        return m_value.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case QMetaType::QDate:
        return m_value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QTime:
        return m_value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        break;
    }
    const QString text = m_value.toString();
    if (m_decimal) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok)
            return sfg_FloatToStr(d);
    }
    return text;
}

qint64 Field::asLargeInt() const {
    if (isNull())
        return 0;
    if (m_value.typeId() == QMetaType::Double || m_value.typeId() == QMetaType::Float)
        return static_cast<qint64>(m_value.toDouble());
    const QString text = m_value.toString().trimmed();
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (ok)
        return v;
    const double d = text.toDouble(&ok);
    if (ok && d == static_cast<double>(static_cast<qint64>(d)))
        return static_cast<qint64>(d);
    throw DbError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, m_name));
}

int Field::asInteger() const {
    return static_cast<int>(asLargeInt());
}

double Field::asFloat() const {
    if (isNull())
        return 0.0;
    if (m_value.typeId() == QMetaType::Double || m_value.typeId() == QMetaType::Float)
        return m_value.toDouble();
    bool ok = false;
    const double d = m_value.toString().trimmed().toDouble(&ok);
    if (ok)
        return d;
    throw DbError(QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                      .arg(m_value.toString(), m_name));
}
