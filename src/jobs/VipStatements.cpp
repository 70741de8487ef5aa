#include "jobs/VipStatements.h"

#include "base/TextParts.h"
#include "db/SqlBatch.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"
#include "db/platform/Query.h"
#include "db/platform/TextHash.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The literal of a decimal, written straight into the statement. A decimal the database handed
// over exactly is written with every digit; a floating-point one with at most 15 significant
// digits, so a value of more whole digits, or one that is not finite, could only be written
// changed and is refused.
void appendDecimalLiteral(QString &out, const Field &xField, const QString &xColumn) {
    QString exact;
    if (xField.exactDecimal(exact)) {
        appendParts(out, {u"'", exact, u"'"});
        return;
    }
    const double d = xField.asFloat();
    if (!std::isfinite(d) || std::fabs(d) >= 1e15)
        throw DbError(QStringLiteral("'%1' is not a valid decimal value for field '%2'")
                          .arg(xField.asString(), xColumn));
    appendFloatLiteral(out, d);
}

// The literal of a whole number, its digits written straight into the statement: they need no
// quoting, and no text of their own.
void appendIntegerLiteral(QString &out, int xValue) {
    char literal[16];
    literal[0] = '\'';
    char *end = std::to_chars(literal + 1, literal + sizeof literal - 1, xValue).ptr;
    *end++ = '\'';
    out += QLatin1StringView(literal, end - literal);
}

enum class TColumnKind { Text, Integer, Decimal };

// The kind xKinds gives xColumn. Every row asks the jobs' constant lists about the same names,
// which the jobs' constants hold too: a name and lists whose texts are the very texts asked about
// before take the kind found then, without a search of the lists. The memo keeps copies of what
// it was asked about, so no other text can come to stand where those stood.
TColumnKind columnKind(const QString &xColumn, const TVipColumnKinds &xKinds) {
    struct Key {
        const QChar *column;
        qsizetype size;
        const QString *integers;
        const QString *decimals;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const {
            const std::hash<const void *> h;
            return h(k.column) ^ (h(k.integers) * 31) ^ (h(k.decimals) * 131);
        }
    };
    struct Known {
        QString column;
        TVipColumnKinds kinds;
        TColumnKind kind;
    };
    thread_local std::unordered_map<Key, Known, KeyHash> memo;
    const Key key{xColumn.constData(), xColumn.size(), xKinds.integers.constData(),
                  xKinds.decimals.constData()};
    const auto found = memo.find(key);
    if (found != memo.end())
        return found->second.kind;
    const TColumnKind kind = xKinds.integers.contains(xColumn)   ? TColumnKind::Integer
                             : xKinds.decimals.contains(xColumn) ? TColumnKind::Decimal
                                                                 : TColumnKind::Text;
    // Bounded, in case a caller builds its names afresh for every row.
    if (memo.size() >= 4096)
        memo.clear();
    memo.emplace(key, Known{xColumn, xKinds, kind});
    return kind;
}

// Where the values a statement has written so far stand in its text, by column.
struct TWrittenValue {
    const QString *column;
    qsizetype from;
    qsizetype size;
};

class TWrittenValues {
public:
    const TWrittenValue *find(const QString &xColumn) {
        // The insert mostly names its columns in the order the update wrote them: the search
        // starts after the value found last, and wraps round.
        const size_t count = m_values.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t i = m_next + k < count ? m_next + k : m_next + k - count;
            if (TextEqual{}(*m_values[i].column, xColumn)) {
                m_next = i + 1;
                return &m_values[i];
            }
        }
        return nullptr;
    }
    void add(const TWrittenValue &xValue) { m_values.push_back(xValue); }
    void reserve(qsizetype xCount) { m_values.reserve(static_cast<size_t>(xCount)); }

private:
    std::vector<TWrittenValue> m_values;
    size_t m_next = 0;
};

// Appends the value of xColumn, noting where it stands when xWritten is given.
void writeValue(QString &out, const QString &xColumn, const TVipValueOf &xValueOf, TWrittenValues *xWritten) {
    const qsizetype from = out.size();
    xValueOf(out, xColumn);
    if (xWritten)
        xWritten->add({&xColumn, from, out.size() - from});
}

// "[c1] = v1,[c2] = v2,..."
void appendAssignments(QString &out, const QStringList &xColumns, const TVipValueOf &xValueOf,
                       TWrittenValues *xWritten) {
    bool first = true;
    for (const QString &column : xColumns) {
        appendParts(out, {std::exchange(first, false) ? u"[" : u",[", column, u"] = "});
        // The update's columns are written once each: nothing to copy from yet.
        writeValue(out, column, xValueOf, xWritten);
    }
}

// xColumnList + " ) VALUES ( " + the value of every column of the list, separated by "," + ")".
void appendInsertTail(QString &out, const QString &xColumnList, const TVipValueOf &xValueOf,
                      TWrittenValues *xWritten) {
    appendParts(out, {xColumnList, u" ) VALUES ( "});
    const QStringList columns = vip_ColumnNames(xColumnList);
    bool first = true;
    for (const QString &column : columns) {
        const qsizetype comma = std::exchange(first, false) ? 0 : 1;
        // A value the statement wrote before is copied from where it stands, by position: the
        // text may move as it grows.
        if (const TWrittenValue *value = xWritten ? xWritten->find(column) : nullptr) {
            const qsizetype at = out.size();
            out.resize(at + comma + value->size);
            QChar *text = out.data();
            if (comma)
                text[at] = QLatin1Char(',');
            std::memcpy(text + at + comma, text + value->from,
                        static_cast<size_t>(value->size) * sizeof(QChar));
            continue;
        }
        if (comma)
            out += QLatin1Char(',');
        writeValue(out, column, xValueOf, xWritten);
    }
    out += QLatin1Char(')');
}

// vip_ExistsProbe's text, appended to out.
void appendExistsProbe(QString &out, const QString &xIdColumn, const QString &xTable,
                       const QString &xCondition) {
    appendParts(out, {u"SELECT ", xIdColumn, u" FROM ", xTable, u" WITH (NOLOCK)", xCondition});
}

// "INSERT INTO " + xTable + " ( " + the insert's tail, appended to out.
void appendInsert(QString &out, const QString &xTable, const QString &xColumnList,
                  const TVipValueOf &xValueOf, TWrittenValues *xWritten) {
    appendParts(out, {u"INSERT INTO ", xTable, u" ( "});
    appendInsertTail(out, xColumnList, xValueOf, xWritten);
}

// The update-or-insert of vip_UpsertSQL, appended to out.
void appendUpsert(QString &out, const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    appendParts(out, {u"IF EXISTS ( "});
    appendExistsProbe(out, xShape.idColumn, xShape.table, xShape.probeCondition);
    appendParts(out, {u" ) UPDATE ", xShape.table, u" SET "});
    // The update and the insert write the same values: each is read and quoted once, and the
    // insert copies it from the update.
    TWrittenValues written;
    written.reserve(xShape.updateColumns.size());
    appendAssignments(out, xShape.updateColumns, xValueOf, &written);
    appendParts(out, {xShape.updateCondition, u" ELSE "});
    appendInsert(out, xShape.table, xShape.insertColumns, xValueOf, &written);
}

} // namespace

QString vip_Value(const TVipValueOf &xValueOf, const QString &xColumn) {
    QString literal;
    xValueOf(literal, xColumn);
    return literal;
}

TVipValueOf vip_RowValues(const Query &xRow, const TVipColumnKinds &xKinds,
                          const QMap<QString, QString> &xFixed) {
    return [&xRow, xKinds, xFixed](QString &out, const QString &xColumn) {
        const auto fixed = xFixed.constFind(xColumn);
        if (fixed != xFixed.cend()) {
            appendQuotedStr(out, *fixed);
            return;
        }
        const Field field = xRow.fieldByName(xColumn);
        switch (columnKind(xColumn, xKinds)) {
        case TColumnKind::Integer:
            appendIntegerLiteral(out, field.asInteger());
            break;
        case TColumnKind::Decimal:
            appendDecimalLiteral(out, field, xColumn);
            break;
        case TColumnKind::Text:
            appendQuotedStr(out, field.asString());
            break;
        }
    };
}

TVipValueOf vip_FixedValues(const QMap<QString, QString> &xValues) {
    return [xValues](QString &out, const QString &xColumn) { appendQuotedStr(out, xValues.value(xColumn)); };
}

QStringList vip_ColumnNames(const QString &xColumnList) {
    // The lists are the jobs' constants: each is parsed once, not once per row written. A list is
    // found again by where its text stands, without hashing the text: the memo holds a copy of
    // every list it parsed, so no other text can come to stand where one of them stands.
    using Parsed = std::unordered_map<QString, QStringList, TextHash, TextEqual>;
    using Place = std::pair<const QChar *, qsizetype>;
    struct PlaceHash {
        size_t operator()(const Place &p) const {
            return std::hash<const void *>{}(p.first) ^ size_t(p.second);
        }
    };
    thread_local Parsed parsed;
    thread_local std::unordered_map<Place, const QStringList *, PlaceHash> byPlace;
    const Place place{xColumnList.constData(), xColumnList.size()};
    if (const auto known = byPlace.find(place); known != byPlace.end())
        return *known->second;
    auto found = parsed.find(xColumnList);
    if (found == parsed.end()) {
        static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]+)\\]"));
        QStringList names;
        for (const QRegularExpressionMatch &m : bracketed.globalMatch(xColumnList))
            names << m.captured(1);
        // Bounded, in case a caller builds its lists afresh for every row.
        if (parsed.size() >= 256) {
            parsed.clear();
            byPlace.clear();
        }
        found = parsed.emplace(xColumnList, names).first;
    }
    // The place of the memo's own copy, which is the place asked about unless the text asked
    // about is another copy of the same list.
    byPlace.emplace(Place{found->first.constData(), found->first.size()}, &found->second);
    return found->second;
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
    for (const auto &[caption, value] : xParts) {
        text += caption;
        appendQuotedStr(text, value);
    }
    return text;
}

QString vip_KeyCondition(const QStringList &xColumns, const TVipValueOf &xValueOf) {
    QString text;
    text.reserve(256);
    for (const QString &column : xColumns) {
        appendParts(text, {text.isEmpty() ? u" WHERE [" : u" AND [", column, u"] = "});
        xValueOf(text, column);
    }
    return text;
}

void vip_AddInsert(const QString &xTable, const QString &xColumnList, const TVipValueOf &xValueOf) {
    sfg_AddWrittenSQL([&](QString &out) { appendInsert(out, xTable, xColumnList, xValueOf, nullptr); });
}

QString vip_InsertHeadSQL(const QString &xInsertHead, const QString &xColumnList,
                          const TVipValueOf &xValueOf) {
    QString text = xInsertHead;
    appendInsertTail(text, xColumnList, xValueOf, nullptr);
    return text;
}

QString vip_ExistsProbe(const QString &xIdColumn, const QString &xTable, const QString &xCondition) {
    QString text;
    appendExistsProbe(text, xIdColumn, xTable, xCondition);
    return text;
}

QString vip_UpsertSQL(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    QString sql;
    sql.reserve(1024);
    appendUpsert(sql, xShape, xValueOf);
    return sql;
}

void vip_AddUpsert(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    sfg_AddWrittenSQL([&](QString &out) { appendUpsert(out, xShape, xValueOf); });
}

void vip_AddKeyedUpserts(Query &xRows, const TVipKeyedUpsert &xShape, const TVipColumnKinds &xKinds) {
    const TVipValueOf values = vip_RowValues(xRows, xKinds);
    for (xRows.first(); !xRows.eof(); xRows.next()) {
        const QString key = vip_KeyCondition(xShape.keyColumns, values);
        vip_AddUpsert({xShape.table, xShape.idColumn, key, xShape.updateColumns, key, xShape.insertColumns},
                      values);
    }
}
