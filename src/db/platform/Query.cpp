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
    m_columnIndex.clear();
    m_row = 0;
    m_active = false;
}

void Query::next() {
    if (m_row < m_result.rows.size())
        ++m_row;
}

qsizetype Query::columnIndex(const QString &name) const {
    if (m_columnIndex.empty()) {
        // Built once per result: every name case-folded, and as spelled for the first column of
        // each folded name, so that a name spelled as the result spells it is found without folding.
        for (qsizetype c = 0; c < m_result.columns.size(); ++c) {
            if (m_columnIndex.emplace(m_result.columns[c].toCaseFolded(), c).second)
                m_columnIndex.emplace(m_result.columns[c], c);
        }
    }
    auto found = m_columnIndex.find(name);
    if (found == m_columnIndex.end())
        found = m_columnIndex.find(name.toCaseFolded());
    return found == m_columnIndex.end() ? -1 : found->second;
}

Field Query::fieldByName(const QString &name) const {
    const qsizetype c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    if (m_row >= m_result.rows.size())
        return Field(name, QVariant(), false);
    const auto column = static_cast<size_t>(c);
    return Field(name, m_result.rows[m_row][column], m_result.decimal[column]);
}
