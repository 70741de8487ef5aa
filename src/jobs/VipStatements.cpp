#include "jobs/VipStatements.h"

#include "base/TextParts.h"
#include "db/SqlBatch.h"
#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"
#include "db/platform/Query.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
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

// A whole number's decimal text.
QString wholeText(int xValue) {
    char digits[12];
    const char *end = std::to_chars(digits, digits + sizeof digits, xValue).ptr;
    return QString::fromLatin1(digits, end - digits);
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

// " WHERE [c1] = v1 AND [c2] = v2 ..."
TSqlStatement keyCondition(const QStringList &xColumns, const TVipValueOf &xValueOf) {
    TSqlStatement condition;
    for (const QString &column : xColumns) {
        condition.append({condition.isEmpty() ? u" WHERE [" : u" AND [", column, u"] = "});
        condition << xValueOf(column);
    }
    return condition;
}

// "IF EXISTS ( " + the probe + " ) UPDATE " + table + " SET " + the assignments + the update's
// condition + " ELSE " + the insert; the update and the insert write the same values: each is
// read once.
TSqlStatement upsertStatement(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    TSqlStatement upsert;
    upsert.reserve(2048, static_cast<size_t>(2 * xShape.updateColumns.size() + 8));
    upsert += u"IF EXISTS ( ";
    appendExistsProbe(upsert, xShape.idColumn, xShape.table, xShape.probeCondition);
    upsert.append({u" ) UPDATE ", xShape.table, u" SET "});
    TReadValues read;
    read.reserve(xShape.updateColumns.size());
    appendAssignments(upsert, xShape.updateColumns, xValueOf, read);
    upsert += xShape.updateCondition;
    upsert += u" ELSE ";
    appendInsert(upsert, xShape.table, xShape.insertColumns, xValueOf, &read);
    return upsert;
}

// The statements of one shape share their fixed text: it is written for the first statement
// of the shape, and every later one only reads its values. The forms of the shapes used lately
// are kept, a bounded number, in case a caller makes ever new shapes. A form found is valid until
// the next search.
template <typename Form> class TForms {
public:
    template <typename Matches, typename Make> const Form &find(const Matches &xMatches, const Make &xMake) {
        // A job writes a round of a few shapes over and over: the search starts at the last found.
        const size_t count = m_forms.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t i = m_last + k < count ? m_last + k : m_last + k - count;
            if (xMatches(m_forms[i])) {
                m_last = i;
                return m_forms[i];
            }
        }
        if (count >= kMaxForms)
            m_forms.clear();
        m_forms.push_back(xMake());
        m_last = m_forms.size() - 1;
        return m_forms.back();
    }

private:
    static constexpr size_t kMaxForms = 64;
    std::vector<Form> m_forms;
    size_t m_last = 0;
};

// A form whose values are the values of some columns, each read once, in order: an insert's,
// a key condition's.
struct TColumnsForm {
    QStringList columns;
    TSqlStatement statement; // its values stand for nothing
    TSqlStatement line;      // the statement as the batch holds it

    TColumnsForm(QStringList xColumns, TSqlStatement xStatement)
        : columns(std::move(xColumns)), statement(std::move(xStatement)), line(sfg_BatchLine(statement)) {}
    std::vector<TSqlValue> values(const TVipValueOf &xValueOf) const {
        std::vector<TSqlValue> out;
        out.reserve(static_cast<size_t>(columns.size()));
        for (const QString &column : columns)
            out.push_back(xValueOf(column));
        return out;
    }
};

const TColumnsForm &insertForm(const QString &xHead, const QString &xColumnList) {
    struct TInsert {
        QString head;
        QString columnList;
        TColumnsForm form;
    };
    thread_local TForms<TInsert> forms;
    const auto nothing = [](const QString &) { return TSqlValue::null(); };
    return forms
        .find(
            [&](const TInsert &f) {
                return sameBytes(f.head, xHead) && sameBytes(f.columnList, xColumnList);
            },
            [&] {
                TSqlStatement insert(xHead);
                appendInsertTail(insert, xColumnList, nothing, nullptr);
                return TInsert{xHead, xColumnList, TColumnsForm(vip_ColumnNames(xColumnList), insert)};
            })
        .form;
}

const TColumnsForm &keyConditionForm(const QStringList &xColumns) {
    thread_local TForms<TColumnsForm> forms;
    const auto nothing = [](const QString &) { return TSqlValue::null(); };
    return forms.find([&](const TColumnsForm &f) { return f.columns == xColumns; },
                      [&] { return TColumnsForm(xColumns, keyCondition(xColumns, nothing)); });
}

// A row's statements share the texts of their shape: those compare at once.
bool sameFixedText(const TSqlStatement &a, const TSqlStatement &b) {
    return sameBytes(a.text(), b.text()) && a.places() == b.places();
}

// An update-or-insert's form: where each of its values comes from. The conditions' values are
// the shape's own; the assignments read their columns in order, and the insert writes the value
// an assignment read for its column, else reads the column itself.
struct TUpsertForm {
    struct TPlace {
        enum class From { Probe, Condition, Column, Earlier } from;
        size_t index;   // Probe, Condition: of the condition's values; Earlier: of the statement's
        QString column; // Column
    };
    TVipUpsert shape;
    std::vector<TPlace> places;
    TSqlStatement statement; // its values stand for nothing
    TSqlStatement line;      // the statement as the batch holds it

    bool matches(const TVipUpsert &x) const {
        return sameBytes(shape.table, x.table) && sameBytes(shape.idColumn, x.idColumn) &&
               sameFixedText(shape.probeCondition, x.probeCondition) &&
               shape.updateColumns == x.updateColumns &&
               sameFixedText(shape.updateCondition, x.updateCondition) &&
               sameBytes(shape.insertColumns, x.insertColumns);
    }
    std::vector<TSqlValue> values(const TVipUpsert &xShape, const TVipValueOf &xValueOf) const {
        std::vector<TSqlValue> out;
        out.reserve(places.size());
        for (const TPlace &place : places) {
            switch (place.from) {
            case TPlace::From::Probe:
                out.push_back(xShape.probeCondition.values()[place.index]);
                break;
            case TPlace::From::Condition:
                out.push_back(xShape.updateCondition.values()[place.index]);
                break;
            case TPlace::From::Column:
                out.push_back(xValueOf(place.column));
                break;
            case TPlace::From::Earlier:
                out.push_back(out[place.index]);
                break;
            }
        }
        return out;
    }
};

// The form of xShape, written once with each value read standing as the number of its read.
TUpsertForm makeUpsertForm(const TVipUpsert &xShape) {
    using From = TUpsertForm::TPlace::From;
    TUpsertForm f{xShape, {}, {}, {}};
    QStringList reads;
    f.statement = upsertStatement(xShape, [&reads](const QString &xColumn) {
        reads << xColumn;
        return TSqlValue::integer(reads.size() - 1);
    });
    const std::vector<TSqlValue> &v = f.statement.values();
    const size_t probe = xShape.probeCondition.values().size();
    const size_t assigned = probe + static_cast<size_t>(xShape.updateColumns.size());
    const size_t conditioned = assigned + xShape.updateCondition.values().size();
    std::vector<size_t> placeOfRead(static_cast<size_t>(reads.size()), v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (i < probe) {
            f.places.push_back({From::Probe, i, {}});
        } else if (i >= assigned && i < conditioned) {
            f.places.push_back({From::Condition, i - assigned, {}});
        } else {
            const auto read = static_cast<size_t>(v[i].integerValue());
            if (placeOfRead[read] < i) {
                f.places.push_back({From::Earlier, placeOfRead[read], {}});
            } else {
                placeOfRead[read] = i;
                f.places.push_back({From::Column, 0, reads[static_cast<qsizetype>(read)]});
            }
        }
    }
    f.line = sfg_BatchLine(f.statement);
    return f;
}

const TUpsertForm &upsertForm(const TVipUpsert &xShape) {
    thread_local TForms<TUpsertForm> forms;
    return forms.find([&](const TUpsertForm &f) { return f.matches(xShape); },
                      [&] { return makeUpsertForm(xShape); });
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
        // Compared whole, not through QStringList::contains, which compares names of any length;
        // most names differ in their length, which is compared first.
        const auto listed = [&xColumn](const QStringList &xList) {
            return std::any_of(xList.begin(), xList.end(), [&xColumn](const QString &xListed) {
                return xListed.size() == xColumn.size() && xListed == xColumn;
            });
        };
        if (listed(xKinds.integers))
            return TSqlValue::text(wholeText(field.asInteger()));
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
    const TColumnsForm &form = keyConditionForm(xColumns);
    return form.statement.withValues(form.values(xValueOf));
}

void vip_AddInsert(const QString &xTable, const QString &xColumnList, const TVipValueOf &xValueOf) {
    const TColumnsForm &form = insertForm(u"INSERT INTO " % xTable % u" ( ", xColumnList);
    sfg_AddBatchLine(form.line.withValues(form.values(xValueOf)));
}

TSqlStatement vip_InsertHeadSQL(const QString &xInsertHead, const QString &xColumnList,
                                const TVipValueOf &xValueOf) {
    const TColumnsForm &form = insertForm(xInsertHead, xColumnList);
    return form.statement.withValues(form.values(xValueOf));
}

TSqlStatement vip_ExistsProbe(const QString &xIdColumn, const QString &xTable,
                              const TSqlStatement &xCondition) {
    TSqlStatement probe;
    appendExistsProbe(probe, xIdColumn, xTable, xCondition);
    return probe;
}

TSqlStatement vip_UpsertSQL(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    const TUpsertForm &form = upsertForm(xShape);
    return form.statement.withValues(form.values(xShape, xValueOf));
}

void vip_AddUpsert(const TVipUpsert &xShape, const TVipValueOf &xValueOf) {
    const TUpsertForm &form = upsertForm(xShape);
    sfg_AddBatchLine(form.line.withValues(form.values(xShape, xValueOf)));
}

void vip_AddKeyedUpserts(Query &xRows, const TVipKeyedUpsert &xShape, const TVipColumnKinds &xKinds) {
    const TVipValueOf values = vip_RowValues(xRows, xKinds);
    for (xRows.first(); !xRows.eof(); xRows.next()) {
        const TSqlStatement key = vip_KeyCondition(xShape.keyColumns, values);
        vip_AddUpsert({xShape.table, xShape.idColumn, key, xShape.updateColumns, key, xShape.insertColumns},
                      values);
    }
}
