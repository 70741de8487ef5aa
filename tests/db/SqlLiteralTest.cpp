/*
 * Pins down the exact text that numbers, strings, nulls and parameters take inside a SQL
 * statement. Most tests hold a table of inputs with their expected text and send each input
 * through several writers (the free functions, TSqlValue, TSqlStatement), so that two writers
 * cannot drift apart unnoticed. These compare strings or expect a DbError and need no database.
 * The last test alone opens a store database, to show that the engine reads such a literal back as
 * the text it was made from.
 */
#include "db/platform/SqlLiteral.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"
#include "db/platform/SqlStatement.h"
#include "estate/EstateDb.h"
#include "support/Estate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Takes the QVariant route, so the type held by the variant picks the form: a double comes out as
// bare digits, a QString in quotes.
QString literal(const QVariant &value) {
    QString out;
    TSqlValue::fromVariant(value).appendLiteral(out);
    return out;
}

// Values are rounded to fifteen significant digits and written without an exponent. 0.1 + 0.2 is
// stored as 0.30000000000000004 and comes out as 0.3; 123456789012345678 keeps 123456789012346 and
// is filled up with three zeros. Negative zero loses its sign.
TEST(SqlLiteralTest, DecimalsArePlainFixedPoint) {
    const struct {
        double value;
        const char *text;
    } cases[] = {{12.5, "12.5"},
                 {100, "100"},
                 {0.1 + 0.2, "0.3"},
                 {7.5, "7.5"},
                 {20, "20"},
                 {0, "0"},
                 {-0.0, "0"},
                 {-0.25, "-0.25"},
                 {0.00004, "0.00004"},
                 {-0.00004, "-0.00004"},
                 {123456.000001, "123456.000001"},
                 {0.05, "0.05"},
                 {-999999999999999.0, "-999999999999999"},
                 {1e20, "100000000000000000000"},
                 {1.5e-10, "0.00000000015"},
                 {123456789012345678.0, "123456789012346000"},
                 {1.0 / 3.0, "0.333333333333333"}};
    for (const auto &c : cases) {
        EXPECT_EQ(sfg_FloatToStr(c.value), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(literal(c.value), QString::fromLatin1(c.text)) << c.text;
    }
}

// Between 0.0001 and 10^15 the general form never takes an exponent, so it is the plain text
// itself: every way a value is written must agree with it.
TEST(SqlLiteralTest, ExactDecimalTextKeepsEveryDigit) {
    struct Case {
        const char *given, *text; // text null: not a decimal
    };
    // The digits must be handled as text: the 27-digit case would lose its end in a double. Outer
    // blanks, a plus sign and needless zeros go, and a bare point gains or loses its side (.5
    // becomes 0.5, 7. becomes 7). Exponents, a decimal comma and a blank after the sign are
    // refused.
    const Case cases[] = {
        {"123456789012.123456", "123456789012.123456"},
        {"  -0012.5000 ", "-12.5"},
        {"100.0000", "100"},
        {"0.000040", "0.00004"},
        {".5", "0.5"},
        {"+7.", "7"},
        {"-0.0000", "0"},
        {"99999999999999999999999999.9", "99999999999999999999999999.9"},
        {"", nullptr},
        {".", nullptr},
        {"1e5", nullptr},
        {"1.2.3", nullptr},
        {"12,5", nullptr},
        {"- 1", nullptr},
    };
    for (const Case &c : cases) {
        // The marker shows that a refused text leaves the output argument as it was, so a caller
        // may keep a default there.
        QString out = QStringLiteral("untouched");
        const bool ok = sfg_DecimalText(QString::fromLatin1(c.given), out);
        EXPECT_EQ(ok, c.text != nullptr) << c.given;
        EXPECT_EQ(out, c.text ? QString::fromLatin1(c.text) : QStringLiteral("untouched")) << c.given;
    }
}

TEST(SqlLiteralTest, DecimalsAgreeWithFifteenSignificantDigits) {
    std::vector<double> values;
    for (int i = 1; i < 20000; i += 7) {
        values.push_back(i / 100.0);
        values.push_back(-i / 1000.0);
        values.push_back(i * 0.1);
        values.push_back(i / 3.0);
        values.push_back(i * 12345.678901);
        values.push_back(i / 1e6 + 0.0001);
        values.push_back(999999999999999.0 / i);
    }
    // Both ends of the compared range are here, along with 1.005 and 2.675, whose doubles lie
    // slightly below the written decimals.
    for (double v : {0.1 + 0.2, 1.005, 2.675, 0.0001, 99999999999999.9, 999999999999999.0, 123456.000001})
        values.push_back(v);
    for (double v : values) {
        // Outside these bounds the 'g' format turns to exponents (0.00004 gives 4e-05), so it can
        // no longer serve as the expected text.
        if (std::fabs(v) < 1e-4 || std::fabs(v) >= 1e15)
            continue;
        const QString general = QString::number(v, 'g', 15);
        // On failure the value is shown with 17 digits, enough to tell any two doubles apart.
        EXPECT_EQ(sfg_FloatToStr(v), general) << QString::number(v, 'g', 17).toStdString();
    }
}

// A null QString gives '' and not NULL; only an invalid QVariant becomes NULL, as the parameter
// test shows.
TEST(SqlLiteralTest, TextIsNationalOnlyWhenItHoldsNonAscii) {
    const struct {
        QString text;
        QString literal;
    } cases[] = {{QStringLiteral("O'Neil"), QStringLiteral("'O''Neil'")},
                 {QString(), QStringLiteral("''")},
                 {QStringLiteral("ABC 123 ~"), QStringLiteral("'ABC 123 ~'")},
                 {QStringLiteral("Zoë"), QStringLiteral("N'Zoë'")},
                 {QStringLiteral("Ωμ's"), QStringLiteral("N'Ωμ''s'")},
                 {QStringLiteral("中文😀"), QStringLiteral("N'中文😀'")}};
    QStringList texts;
    QString literals;
    for (const auto &c : cases) {
        EXPECT_EQ(QuotedStr(c.text), c.literal) << c.text.toStdString();
        EXPECT_EQ(literal(c.text), c.literal) << c.text.toStdString();
        texts << c.text;
        literals += c.literal + QLatin1Char(',');
    }
    // A statement's values, each written where it stands.
    TSqlStatement list(QStringLiteral("x=?"));
    // << writes a value as a literal and += adds raw SQL. The question mark already in the text is
    // no placeholder: it stays, and the values follow it.
    for (const QString &text : texts)
        (list << TSqlValue::text(text)) += u",";
    EXPECT_EQ(list.tsql(), QStringLiteral("x=?") + literals);
    // The N prefix is decided for each element, not for the whole list.
    EXPECT_EQ(QuotedStrArray({QStringLiteral("VIPVMA"), QStringLiteral("Zoë")}),
              QStringLiteral("'VIPVMA', N'Zoë'"));
}

// Half a surrogate pair never reaches a statement, whichever writer writes the text.
TEST(SqlLiteralTest, EveryWriterReplacesHalfASurrogatePair) {
    // The replacement character is itself not ASCII, so this text needs the N prefix although the
    // rest of it is plain. The quote right after the broken half must still be doubled.
    const QString high = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("'b");
    // Here the broken half comes first, and the whole pair of the emoji further on must survive.
    const QString low = QChar(0xDE00) + QStringLiteral("c😀");
    const QString expected[] = {QStringLiteral("N'a\uFFFD''b'"), QStringLiteral("N'\uFFFDc😀'")};
    int i = 0;
    for (const QString &text : {high, low}) {
        SCOPED_TRACE(i);
        const QString &literal = expected[i++];
        EXPECT_EQ(QuotedStr(text), literal);
        EXPECT_EQ(sqlTextLiteral(text), literal);
        QString appended;
        appendTextLiteral(appended, text);
        EXPECT_EQ(appended, literal);
        EXPECT_EQ(
            TSqlStatement::withParams(QStringLiteral("SELECT :T"), {{QStringLiteral("T"), text}}).tsql(),
            QStringLiteral("SELECT ") + literal);
    }
}

// T-SQL has no literal for NaN or infinity, so the error comes while the value or statement is
// being built, before any text could be sent.
TEST(SqlLiteralTest, NumbersThatAreNotFiniteAreRefused) {
    for (double value :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(TSqlValue::decimal(value), DbError) << value;
        EXPECT_THROW(TSqlStatement::withParams(QStringLiteral("SELECT :X"), {{QStringLiteral("X"), value}}),
                     DbError)
            << value;
    }
}

TEST(SqlLiteralTest, ParametersBecomeLiteralsOutsideQuotedParts) {
    const QueryParams params = {{QStringLiteral("CO"), QStringLiteral("01")},
                                {QStringLiteral("User"), QStringLiteral("Zoë'x")},
                                {QStringLiteral("n"), 7},
                                {QStringLiteral("r"), 0.00004},
                                {QStringLiteral("none"), QVariant()}};
    // Names match whatever their case, so :co finds CO and :USER finds User. Strings, bracketed
    // and double-quoted names and both kinds of comment are copied unchanged.
    EXPECT_EQ(TSqlStatement::withParams(
                  QStringLiteral("SELECT ':CO', [:CO], \":CO\" /* :CO */ FROM T WHERE CO = :co "
                                 "AND U=:USER AND N = :n AND R = :r AND X IS :none -- :CO\n"),
                  params)
                  .tsql(),
              QStringLiteral("SELECT ':CO', [:CO], \":CO\" /* :CO */ FROM T WHERE CO = '01' "
                             "AND U=N'Zoë''x' AND N = 7 AND R = 0.00004 AND X IS NULL -- :CO\n"));
    // A doubled quote does not end the string: the first :CO is still inside it, and only the
    // second is replaced.
    EXPECT_EQ(TSqlStatement::withParams(QStringLiteral("SELECT 'it''s :CO' + :CO"), params).tsql(),
              QStringLiteral("SELECT 'it''s :CO' + '01'"));
    // A name without a value is an error, unlike :none above, which is given an empty variant and
    // becomes NULL.
    EXPECT_THROW(TSqlStatement::withParams(QStringLiteral("SELECT :Missing"), params), DbError);
    // A QDate is refused instead of being written in some assumed date format.
    EXPECT_THROW(TSqlValue::fromVariant(QDate(2024, 1, 1)), DbError);
}

class NationalLiteralTest : public EstateTest {};

// The embedded engine reads N'...' as the text it quotes.
TEST_F(NationalLiteralTest, EmbeddedEngineKeepsEveryCharacter) {
    const QString db = newStoreDb(QStringLiteral("store"));
    connectStore(db);
    const QString name = QStringLiteral("Zoë Ωμ 中文 😀");
    // QuotedStr brings its own quotes and prefix, so %1 stands bare; quotes around it would break
    // the literal.
    gData->Korvane.executeBatch(
        QStringLiteral("INSERT INTO POSVIPStores (CO, Branch) VALUES (%1, 'B') ;").arg(QuotedStr(name)));
    EXPECT_EQ(estate::scalar(db, QStringLiteral("SELECT CO FROM POSVIPStores")).toString(), name);
}

} // namespace
