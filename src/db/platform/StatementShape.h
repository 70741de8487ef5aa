#pragma once

#include "db/platform/TsqlTokens.h"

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

// Reads a batch statement by statement: splits it on ";" outside literals, names and comments,
// as TsqlDialect::splitBatch does, and shapes each statement. Views point into the batch; a batch
// of any length is read in the space of its longest statement.
class BatchReader {
public:
    explicit BatchReader(QStringView batch);

    // The next statement that is not blank, or nullptr after the last; valid until the next call.
    // Throws DbError on an unterminated literal or name. Such a one runs to the end of the batch,
    // so the statements before it have been read by then: where none of them may run unless the
    // whole batch can be read, call checkWhole() first.
    Shaped *next();

    // Throws as next() would, for the batch from its start.
    void checkWhole() const;

private:
    QStringView m_batch;
    qsizetype m_pos = 0;
    std::vector<TsqlTokens::Token> m_tokens;
    Shaped m_statement;
};

// Shapes text as one statement (a ";" in it leaves it unshaped).
Shaped single(QStringView text);

} // namespace StatementShape
