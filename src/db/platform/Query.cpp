#include "db/platform/Query.h"

#include "db/platform/Connection.h"
#include "db/platform/DbError.h"

Query::Query(QString name, Connection *connection) : m_name(std::move(name)), m_connection(connection) {}

void Query::setParam(const QString &name, const QVariant &given) {
    // The drivers bind a null QString as NULL, which matches no row; the system's texts have no
    // null, so an empty text binds as ''.
    const bool nullText = given.typeId() == QMetaType::QString && given.toString().isNull();
    const QVariant value = nullText ? QVariant(QStringLiteral("")) : given;
    const QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (auto &p : m_params) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({key, value});
}

void Query::open() {
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("%1: no connection").arg(m_name));
    m_result = m_connection->select(text(), m_params);
    m_row = 0;
    m_active = true;
}

void Query::close() {
    m_result = ResultSet();
    m_row = 0;
    m_active = false;
}

void Query::next() {
    if (m_row < m_result.rows.size())
        ++m_row;
}

Field Query::fieldByName(const QString &name) const {
    for (size_t c = 0; c < static_cast<size_t>(m_result.columns.size()); ++c) {
        if (m_result.columns[static_cast<qsizetype>(c)].compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (m_row >= m_result.rows.size())
            return Field(name, QVariant(), false);
        return Field(name, m_result.rows[m_row][c], m_result.decimal[c]);
    }
    throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
}
