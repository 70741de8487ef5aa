#pragma once

#include <QString>
#include <QStringView>
#include <QVariantList>

#include <vector>

// A statement's shape: its text with literal values lifted out as "?" parameters, so that
// statements differing only in their values share one translation and one compiled statement.
//
// Lifted: quoted text ('..' and N'..', bound as text) and whole numbers after "=" (bound as
// 64-bit integers) - exactly the values the engine would have read from the literals. Kept in
// the text: NULL, decimals, TOP's count, literals in a SELECT's column list (they name result
// columns) and literals after anything but an operator, "(", "," or a condition word (an alias
// may be a quoted text). A statement with current_timestamp, GETDATE or a placeholder of its own
// is not shaped at all.
namespace StatementShape {

struct Shaped {
    QStringView text;    // the statement as it came
    bool shaped = false; // false: run text as it is
    QString key;         // the text with "?" in place of each lifted literal
    QVariantList values; // the lifted values, in order
};

// Splits a batch on ";" outside literals, names and comments, as TsqlDialect::splitBatch does,
// and shapes each statement. The views point into batch.
std::vector<Shaped> splitBatch(QStringView batch);

// Shapes text as one statement (a ";" in it leaves it unshaped).
Shaped single(QStringView text);

} // namespace StatementShape
