#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A statement's shape: its text with literal values lifted out as "?" parameters, so that
// statements differing only in their values share one translation and one compiled statement.
//
// Lifted: quoted text ('..' and N'..', bound as text), whole numbers after "=" (bound as 64-bit
// integers) - exactly the values the engine would have read from the literals - and the clock
// (current_timestamp, GETDATE()), read when the statement runs; in a SELECT's column list only
// when it is named with AS, as its column would otherwise be named after the time. Kept in the
// text: NULL, decimals, TOP's count, literals in a SELECT's column list (they name result
// columns) and literals after anything but an operator, "(", "," or a condition word (an alias
// may be a quoted text). A statement with an unnamed clock in a column list or a placeholder of
// its own is not shaped at all.
namespace StatementShape {

struct Value {
    enum Kind { Text, Integer, Now };
    Kind kind = Text;
    QStringView text; // Text: as written between its quotes, a quote in it still doubled
    qint64 integer = 0;
};

struct Shaped {
    QStringView text;          // the statement as it came
    bool shaped = false;       // false: run text as it is
    QString key;               // the text with "?" in place of each lifted value
    std::vector<Value> values; // the lifted values, in order
};

// Splits a batch on ";" outside literals, names and comments, as TsqlDialect::splitBatch does,
// and shapes each statement. The views point into batch.
std::vector<Shaped> splitBatch(QStringView batch);

// Shapes text as one statement (a ";" in it leaves it unshaped).
Shaped single(QStringView text);

} // namespace StatementShape
