#pragma once

#include "db/platform/ShapedStatement.h"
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

class ShapeMemo;

// Reads a batch statement by statement: splits it on ";" outside literals, names and comments,
// as TsqlDialect::splitBatch does, and shapes each statement. Views point into the batch; a batch
// of any length is read in the space of its longest statement.
class BatchReader {
public:
    // With a memo, statements of a form it knows are shaped without being tokenised, and the
    // forms of the others are taught to it.
    explicit BatchReader(QStringView batch, ShapeMemo *memo = nullptr);

    // The next statement that is not blank, or nullptr after the last; valid until the next call.
    // Throws DbError on an unterminated literal or name. Such a one runs to the end of the batch,
    // so the statements before it have been read by then: where none of them may run unless the
    // whole batch can be read, call checkWhole() first.
    Shaped *next();

    // Throws as next() would, for the batch from its start.
    void checkWhole() const;
    // Whether the statements read so far reach the batch's end.
    bool atEnd() const { return m_pos >= m_batch.size(); }

private:
    QStringView m_batch;
    ShapeMemo *m_memo;
    qsizetype m_pos = 0;
    std::vector<TsqlTokens::Token> m_tokens;
    Shaped m_statement;
};

} // namespace StatementShape
