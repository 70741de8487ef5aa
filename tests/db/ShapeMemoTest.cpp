#include "db/platform/ShapeMemo.h"
#include "db/platform/DbError.h"
#include "db/platform/StatementShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using StatementShape::BatchReader;
using StatementShape::Shaped;
using StatementShape::ShapeMemo;
using StatementShape::Value;

// Every statement of a batch as the reader gave it, copied out of its views.
std::vector<QString> read(const QString &batch, ShapeMemo *memo) {
    std::vector<QString> out;
    BatchReader reader(batch, memo);
    while (const Shaped *s = reader.next()) {
        QString line = s->text.toString() + QStringLiteral(" | ") +
                       (s->shaped ? s->key : QStringLiteral("(not shaped)"));
        for (const Value &v : s->values)
            line += QStringLiteral(" | ") +
                    (v.kind == Value::Text      ? QStringLiteral("text:") + v.text.toString()
                     : v.kind == Value::Integer ? QStringLiteral("integer:") + QString::number(v.integer)
                                                : QStringLiteral("now"));
        out.push_back(line);
    }
    return out;
}

// A batch read after the memo learnt from another of the same forms with other literals reads
// exactly as it does without the memo; `fromForms` is how many of its statements the memo shapes.
TEST(ShapeMemoTest, ABatchReadsTheSameWithTheFormsOfAnother) {
    const struct {
        const char *taught;
        const char *batch;
        size_t fromForms;
    } cases[] = {
        // An update-or-insert: plain and national literals, quotes doubled, an empty one.
        {"IF EXISTS ( SELECT [RecID] FROM T WITH (NOLOCK) WHERE [VIPNo] = 'A1' ) UPDATE T SET "
         "[Name] = N'Zo\u00eb',[Pts] = '5' WHERE [VIPNo] = 'A1' ELSE INSERT INTO T ( [VIPNo], [Name] ) "
         "VALUES ( 'A1',N'Zo\u00eb') ;\nDELETE FROM X WHERE [CO] = '01' ;",
         "IF EXISTS ( SELECT [RecID] FROM T WITH (NOLOCK) WHERE [VIPNo] = 'B''2' ) UPDATE T SET "
         "[Name] = N'It''s ; [x]',[Pts] = '' WHERE [VIPNo] = 'B''2' ELSE INSERT INTO T ( [VIPNo], [Name] ) "
         "VALUES ( 'B''2',N'--') ;\nDELETE FROM X WHERE [CO] = '0102030405' ;",
         2},
        // The clock and a whole number are lifted from the form itself.
        {"UPDATE T SET [D] = GETDATE(), [N] = 5 WHERE [K] = 'a' ;",
         "UPDATE T SET [D] = GETDATE(), [N] = 5 WHERE [K] = 'bcd' ;", 1},
        // Comments and names that hold quotes; a statement ending in a literal, without ";".
        {"-- it's\nUPDATE [it's] SET [a] = 'x' /* don't ; */ WHERE [b] = \"q'\" ;\nDELETE FROM T WHERE [a] = "
         "'z'",
         "-- it's\nUPDATE [it's] SET [a] = 'xyz' /* don't ; */ WHERE [b] = \"q'\" ;\nDELETE FROM T WHERE [a] "
         "= ''",
         2},
        // Literals kept in the key (a column list's, an alias) and a placeholder: shaped in full.
        {"SELECT 'x' AS [A] FROM T WHERE [B] = 'y' ;SELECT [a] 'al' FROM T ;UPDATE T SET a = ? WHERE b = 'x' "
         ";",
         "SELECT 'q' AS [A] FROM T WHERE [B] = 'r' ;SELECT [a] 'other' FROM T ;UPDATE T SET a = ? WHERE b = "
         "'y' ;",
         0},
        // Another number of literals is another form.
        {"DELETE FROM T WHERE a = 'x' ;", "DELETE FROM T WHERE a = 'x' AND b = 'y' ;", 0},
        // Statements of the form before them, one with what opens a name or a comment in its
        // literal; one that goes on past the form, one that stops short of it.
        {"DELETE FROM T WHERE a = 'x' ;\nDELETE FROM T WHERE a = 'x' ;",
         "DELETE FROM T WHERE a = 'It''s; [--' ;\nDELETE FROM T WHERE a = '' ;\nDELETE FROM T WHERE a = 'y' "
         "AND b = 'z' ;\nDELETE FROM T WHERE a = 'q' ;\nDELETE FROM T WHERE a = 'q'",
         3},
        // A form repeated a varying number of times, then another form.
        {"DELETE FROM A WHERE a = 'x' ;\n"
         "INSERT INTO B ( a ) VALUES ( 'y' ) ;\n"
         "INSERT INTO B ( a ) VALUES ( 'y' ) ;\n"
         "INSERT INTO C ( a ) VALUES ( 'z' ) ;",
         "DELETE FROM A WHERE a = 'p' ;\n"
         "INSERT INTO B ( a ) VALUES ( 'q' ) ;\n"
         "INSERT INTO C ( a ) VALUES ( 'r' ) ;\n"
         "INSERT INTO B ( a ) VALUES ( 's''' ) ;\n"
         "INSERT INTO B ( a ) VALUES ( 't' ) ;\n"
         "INSERT INTO C ( a ) VALUES ( 'u' ) ;",
         6},
        // A form that ended with its batch, in a comment holding ";": the same text followed by more
        // is one longer statement.
        {"UPDATE T SET a = 'x' -- note;", "UPDATE T SET a = 'y' -- note;\nDELETE FROM T WHERE a = 'z' ;", 0},
    };
    for (const auto &c : cases) {
        const QString taught = QString::fromUtf8(c.taught);
        const QString batch = QString::fromUtf8(c.batch);
        ShapeMemo memo;
        read(taught, &memo);
        const size_t before = memo.shapedFromForms();
        EXPECT_EQ(read(batch, &memo), read(batch, nullptr)) << c.batch;
        EXPECT_EQ(memo.shapedFromForms() - before, c.fromForms) << c.batch;
    }
}

// A statement whose literal is not closed fails as it does without the memo, though its form
// without that literal is known.
TEST(ShapeMemoTest, AnUnclosedLiteralStillFails) {
    ShapeMemo memo;
    read(QStringLiteral("DELETE FROM T WHERE a = 'x' ;"), &memo);
    EXPECT_THROW(read(QStringLiteral("DELETE FROM T WHERE a = 'x ;"), &memo), DbError);
    EXPECT_THROW(read(QStringLiteral("DELETE FROM [T WHERE a = 'x' ;"), &memo), DbError);
}

} // namespace
