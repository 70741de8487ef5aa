#include "jobs/VipStatements.h"

#include "db/SqlBatch.h"
#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"
#include "db/platform/Query.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A decimal's text. A decimal the database handed over exactly keeps every digit; a
// floating-point one has at most 15 significant digits, so a value of more whole digits, or one
// that is not finite, could only be written changed and is refused.
QString decimalText(const Field &xField, const QString &xColumn) {
    QString exact;
    if (xField.exactDecimal(exact))
        return exact;
    const double d = xField.asFloat();
    if (!std::isfinite(d) || std::fabs(d) >= 1e15)
        throw DbError(QStringLiteral("'%1' is not a valid decimal value for field '%2'")
                          .arg(xField.asString(), xColumn));
    return sfg_FloatToStr(d);
}

// The values a statement has read so far, by column: the insert of an update-or-insert writes
// the values the update read.
class TReadValues {
public:
    const TSqlValue *find(const QString &xColumn) {
        // The insert mostly names its columns in the order the update read them: the search
        // starts after the value found last, and wraps round.
        const size_t count = m_values.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t i = m_next + k < count ? m_next + k : m_next + k - count;
            if (*m_values[i].first == xColumn) {
                m_next = i + 1;
                return &m_values[i].second;
            }
        }
        return nullptr;
    }
    const TSqlValue &add(const QString &xColumn, TSqlValue xValue) {
        m_values.emplace_back(&xColumn, std::move(xValue));
        return m_values.back().second;
    }
    void reserve(qsizetype xCount) { m_values.reserve(static_cast<size_t>(xCount)); }

private:
    std::vector<std::pair<const QString *, TSqlValue>> m_values;
    size_t m_next = 0;
};

// "[c1] = v1,[c2] = v2,..."
void appendAssignments(TSqlStatement &out, const QStringList &xColumns, const TVipValueOf &xValueOf,
                       TReadValues &xRead) {
    bool first = true;
    for (const QString &column : xColumns) {
        out.append({std::exchange(first, false) ? u"[" : u",[", column, u"] = "});
        out << xRead.add(column, xValueOf(column));
    }
}

// xColumnList + " ) VALUES ( " + the value of every column of the list, separated by "," + ")".
void appendInsertTail(TSqlStatement &out, const QString &xColumnList, const TVipValueOf &xValueOf,
                      TReadValues *xRead) {
    const QStringList columns = vip_ColumnNames(xColumnList);
    out.reserve(xColumnList.size() + 2 * columns.size() + 16, static_cast<size_t>(columns.size()));
    out.append({xColumnList, u" ) VALUES ( "});
    bool first = true;
    for (const QString &column : columns) {
        if (!std::exchange(first, false))
            out += u",";
        const TSqlValue *read = xRead ? xRead->find(column) : nullptr;
        out << (read ? *read : xValueOf(column));
    }
    out += u")";
}

// vip_ExistsProbe's text, appended to out.
void appendExistsProbe(TSqlStatement &out, const QString &xIdColumn, const QString &xTable,
                       const TSqlStatement &xCondition) {
    out.append({u"SELECT ", xIdColumn, u" FROM ", xTable, u" WITH (NOLOCK)"});
    out += xCondition;
}

// "INSERT INTO " + xTable + " ( " + the insert's tail, appended to out.
void appendInsert(TSqlStatement &out, const QString &xTable, const QString &xColumnList,
                  const TVipValueOf &xValueOf, TReadValues *xRead) {
    out.append({u"INSERT INTO ", xTable, u" ( "});
    appendInsertTail(out, xColumnList, xValueOf, xRead);
}

} // namespace

QString vip_Value(const TVipValueOf &xValueOf, const QString &xColumn) {
    QString literal;
    xValueOf(xColumn).appendLiteral(literal);
    return literal;
}

TVipValueOf vip_RowValues(const Query &xRow, const TVipColumnKinds &xKinds,
                          const QMap<QString, QString> &xFixed) {
    return [&xRow, xKinds, xFixed](const QString &xColumn) {
        const auto fixed = xFixed.constFind(xColumn);
        if (fixed != xFixed.cend())
            return TSqlValue::text(*fixed);
        const Field field = xRow.fieldByName(xColumn);
        // Compared whole, not through QStringList::contains, which compares names of any length.
        const auto listed = [&xColumn](const QStringList &xList) {
            return std::find(xList.begin(), xList.end(), xColumn) != xList.end();
        };
        if (listed(xKinds.integers))
            return TSqlValue::text(QString::number(field.asInteger()));
        if (listed(xKinds.decimals))
            return TSqlValue::text(decimalText(field, xColumn));
        return TSqlValue::text(field.asString());
    };
}

TVipValueOf vip_FixedValues(const QMap<QString, QString> &xValues) {
    return [xValues](const QString &xColumn) { return TSqlValue::text(xValues.value(xColumn)); };
}

QStringList vip_ColumnNames(const QString &xColumnList) {
    // The lists are the jobs' constants, read for every row written: each is parsed once. They
    // differ in their length and their ends, so those alone are hashed, not their hundreds of
    // characters.
    struct ListHash {
        size_t operator()(const QString &xList) const noexcept {
            const QStringView list(xList);
            const qsizetype part = std::min<qsizetype>(list.size(), 24);
            return qHash(list.first(part)) ^ (qHash(list.last(part)) * 31) ^ size_t(list.size());
        }
    };
    thread_local std::unordered_map<QString, QStringList, ListHash> parsed;
    const auto found = parsed.find(xColumnList);
    if (found != parsed.end())
        return found->second;
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]+)\\]"));
    QStringList names;
    for (const QRegularExpressionMatch &m : bracketed.globalMatch(xColumnList))
        names << m.captured(1);
    // Bounded, in case a caller builds its lists afresh for every row.
    if (parsed.size() >= 256)
        parsed.clear();
    parsed.emplace(xColumnList, names);
    return names;
}

QString vip_ColumnList(const QStringList &xColumns) {
    QStringList bracketed;
    bracketed.reserve(xColumns.size());
    for (const QString &column : xColumns)
        bracketed << QLatin1Char('[') + column + QLatin1Char(']');
    return bracketed.join(QStringLiteral(", "));
}

TSqlStatement vip_Condition(std::initializer_list<std::pair<QString, QString>> xParts) {
    TSqlStatement condition;
    for (const auto &[caption, value] : xParts) {
        condition += caption;
        condition << TSqlValue::text(value);
    }
    return condition;
}

TSqlStatement vip_KeyCondition(const QStringList &xColumns, const TVipValueOf &xValueOf) {
    TSqlStatement condition;
    for (const QString &column : xColumns) {
        condition.append({condition.isEmpty() ? u" WHERE [" : u" AND [", column, u"] = "});
        condition << xValueOf(column);
    }
    return condition;
}

void vip_AddInsert(const QString &xTable, const QString &xColumnList, const TVipValueOf &xValueOf) {
    TSqlStatement insert;
    appendInsert(insert, xTable, xColumnList, xValueOf, nullptr);
    sfg_AddSQL(std::move(insert));
}

TSqlStatement vip_InsertHeadSQL(const QString &xInsertHead, const QString &xColumnList,
                                const TVipValueOf &xValueOf) {
    TSqlStatement insert(xInsertHead);
    appendInsertTail(insert, xColumnList, xValueOf, nullptr);
    return insert;
}

TSqlStatement vip_ExistsProbe(const QString &xIdColumn, const QString &xTable,
                              const TSqlStatement &xCondition) {
    TSqlStatement probe;
    appendExistsProbe(probe, xIdColumn, xTable, xCondition);
    return probe;
}

TSqlStatement vip_UpsertSQL(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    TSqlStatement upsert;
    upsert.reserve(2048, static_cast<size_t>(2 * xShape.updateColumns.size() + 8));
    upsert += u"IF EXISTS ( ";
    appendExistsProbe(upsert, xShape.idColumn, xShape.table, xShape.probeCondition);
    upsert.append({u" ) UPDATE ", xShape.table, u" SET "});
    // The update and the insert write the same values: each is read once.
    TReadValues read;
    read.reserve(xShape.updateColumns.size());
    appendAssignments(upsert, xShape.updateColumns, xValueOf, read);
    upsert += xShape.updateCondition;
    upsert += u" ELSE ";
    appendInsert(upsert, xShape.table, xShape.insertColumns, xValueOf, &read);
    return upsert;
}

void vip_AddUpsert(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    sfg_AddSQL(vip_UpsertSQL(xShape, xValueOf));
}

void vip_AddKeyedUpserts(Query &xRows, const TVipKeyedUpsert &xShape, const TVipColumnKinds &xKinds) {
    const TVipValueOf values = vip_RowValues(xRows, xKinds);
    for (xRows.first(); !xRows.eof(); xRows.next()) {
        const TSqlStatement key = vip_KeyCondition(xShape.keyColumns, values);
        vip_AddUpsert({xShape.table, xShape.idColumn, key, xShape.updateColumns, key, xShape.insertColumns},
                      values);
    }
}
