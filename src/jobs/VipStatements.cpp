#include "jobs/VipStatements.h"

#include "db/SqlBatch.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "db/platform/Query.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

// A decimal as the statement writes it: at most 15 significant digits, so a value of more
// whole digits, or one that is not finite, could only be written changed and is refused.
QString decimalText(const Field &xField, const QString &xColumn) {
    const double d = xField.asFloat();
    if (!std::isfinite(d) || std::fabs(d) >= 1e15)
        throw DbError(QStringLiteral("'%1' is not a valid decimal value for field '%2'")
                          .arg(xField.asString(), xColumn));
    return sfg_FloatToStr(d);
}

} // namespace

TVipValueOf vip_RowValues(const Query &xRow, const TVipColumnKinds &xKinds,
                          const QMap<QString, QString> &xFixed) {
    return [&xRow, xKinds, xFixed](const QString &xColumn) {
        const auto fixed = xFixed.constFind(xColumn);
        if (fixed != xFixed.cend())
            return QuotedStr(*fixed);
        const Field field = xRow.fieldByName(xColumn);
        if (xKinds.integers.contains(xColumn))
            return QuotedStr(QString::number(field.asInteger()));
        if (xKinds.decimals.contains(xColumn))
            return QuotedStr(decimalText(field, xColumn));
        return QuotedStr(field.asString());
    };
}

TVipValueOf vip_FixedValues(const QMap<QString, QString> &xValues) {
    return [xValues](const QString &xColumn) { return QuotedStr(xValues.value(xColumn)); };
}

QStringList vip_ColumnNames(const QString &xColumnList) {
    // The lists are the jobs' constants: each is parsed once, not once per row written.
    thread_local std::unordered_map<QString, QStringList> parsed;
    const auto found = parsed.find(xColumnList);
    if (found != parsed.end())
        return found->second;
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]+)\\]"));
    QStringList names;
    for (const QRegularExpressionMatch &m : bracketed.globalMatch(xColumnList))
        names << m.captured(1);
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

QString vip_Condition(std::initializer_list<std::pair<QString, QString>> xParts) {
    QString text;
    for (const auto &[caption, value] : xParts)
        text += caption + QuotedStr(value);
    return text;
}

QString vip_KeyCondition(const QStringList &xColumns, const TVipValueOf &xValueOf) {
    QString text;
    for (const QString &column : xColumns)
        text += (text.isEmpty() ? QStringLiteral(" WHERE [") : QStringLiteral(" AND [")) + column +
                QStringLiteral("] = ") + xValueOf(column);
    return text;
}

QString vip_Assignments(const QStringList &xColumns, const TVipValueOf &xValueOf) {
    QString text;
    for (const QString &column : xColumns) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QLatin1Char('[') + column + QStringLiteral("] = ") + xValueOf(column);
    }
    return text;
}

QString vip_InsertSQL(const QString &xTable, const QString &xColumnList, const TVipValueOf &xValueOf) {
    return vip_InsertHeadSQL(QStringLiteral("INSERT INTO ") + xTable + QStringLiteral(" ( "), xColumnList,
                             xValueOf);
}

QString vip_InsertHeadSQL(const QString &xInsertHead, const QString &xColumnList,
                          const TVipValueOf &xValueOf) {
    QString text = xInsertHead + xColumnList + QStringLiteral(" ) VALUES ( ");
    bool first = true;
    for (const QString &column : vip_ColumnNames(xColumnList)) {
        if (!std::exchange(first, false))
            text += QLatin1Char(',');
        text += xValueOf(column);
    }
    return text + QLatin1Char(')');
}

QString vip_UpdateSQL(const QString &xTable, const QString &xAssignments, const QString &xCondition) {
    return QStringLiteral("UPDATE ") + xTable + QStringLiteral(" SET ") + xAssignments + xCondition;
}

QString vip_ExistsProbe(const QString &xIdColumn, const QString &xTable, const QString &xCondition) {
    return QStringLiteral("SELECT ") + xIdColumn + QStringLiteral(" FROM ") + xTable +
           QStringLiteral(" WITH (NOLOCK)") + xCondition;
}

QString vip_IfExistsSQL(const QString &xProbe, const QString &xUpdate, const QString &xInsert) {
    return QStringLiteral("IF EXISTS ( ") + xProbe + QStringLiteral(" ) ") + xUpdate +
           QStringLiteral(" ELSE ") + xInsert;
}

QString vip_UpsertSQL(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    // The update and the insert write the same values: each is read and quoted once.
    QHash<QString, QString> quoted;
    const TVipValueOf once = [&quoted, &xValueOf](const QString &xColumn) -> QString {
        auto found = quoted.constFind(xColumn);
        if (found == quoted.cend())
            found = quoted.insert(xColumn, xValueOf(xColumn));
        return *found;
    };
    return vip_IfExistsSQL(
        vip_ExistsProbe(xShape.idColumn, xShape.table, xShape.probeCondition),
        vip_UpdateSQL(xShape.table, vip_Assignments(xShape.updateColumns, once), xShape.updateCondition),
        vip_InsertSQL(xShape.table, xShape.insertColumns, once));
}

void vip_AddKeyedUpserts(Query &xRows, const TVipKeyedUpsert &xShape, const TVipColumnKinds &xKinds) {
    const TVipValueOf values = vip_RowValues(xRows, xKinds);
    for (xRows.first(); !xRows.eof(); xRows.next()) {
        const QString key = vip_KeyCondition(xShape.keyColumns, values);
        sfg_AddSQL(vip_UpsertSQL(
            {xShape.table, xShape.idColumn, key, xShape.updateColumns, key, xShape.insertColumns}, values));
    }
}
