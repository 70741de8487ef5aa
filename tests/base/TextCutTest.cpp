/*
 * Checks that text is never split inside a surrogate pair, first when it is cut to a length and
 * then when it is written as an SQL literal. A cut drops the half that does not fit, whereas a
 * literal gets a replacement character for a half that is already alone.
 */
#include "base/TextCut.h"
#include "db/SqlValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
// UTF-16 stores the high half first, so a cut after it leaves a high surrogate at the end.
const QChar kHigh = kSmile.at(0);
const QChar kLow = kSmile.at(1);

TEST(TextCutTest, CutsFallBetweenCharacters) {
    struct Case {
        const char *name;
        QString text;
        // Counted in UTF-16 units, not characters, so the smile takes two.
        qsizetype max;
        QString expected;
    };
    // In "abc", smile, "d" a cut at 4 would fall between the halves, so 3 units remain. In "ab",
    // smile, "d" the pair ends exactly at 4 and stays.
    const std::vector<Case> cases{
        {"short text kept", QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {"plain cut", QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {"cut inside a pair drops the half", QStringLiteral("abc") + kSmile + QStringLiteral("d"), 4,
         QStringLiteral("abc")},
        {"cut after a pair keeps it", QStringLiteral("ab") + kSmile + QStringLiteral("d"), 4,
         QStringLiteral("ab") + kSmile},
        {"nothing fits", kSmile, 1, QString()},
        {"zero width", QStringLiteral("abc"), 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = sfg_CutText(c.text, c.max);
        EXPECT_EQ(cut, c.expected);
        EXPECT_LE(cut.size(), c.max);
        EXPECT_FALSE(!cut.isEmpty() && cut.back().isHighSurrogate());
    }
}

TEST(TextCutTest, NoStatementValueCarriesHalfAPair) {
    struct Case {
        const char *name;
        QString value;
        QString literal;
    };
    const QString replacement(QChar::ReplacementCharacter);
    // Every value here holds a non-ASCII character, so each literal is a national one.
    const std::vector<Case> cases{
        {"whole pair kept", QStringLiteral("a") + kSmile, QStringLiteral("N'a") + kSmile + QLatin1Char('\'')},
        {"high half at the end", QStringLiteral("a") + kHigh,
         QStringLiteral("N'a") + replacement + QLatin1Char('\'')},
        {"high half before a quote", QString(kHigh) + QStringLiteral("'x"),
         QStringLiteral("N'") + replacement + QStringLiteral("''x'")},
        {"low half alone", QString(kLow) + QStringLiteral("b"),
         QStringLiteral("N'") + replacement + QStringLiteral("b'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuotedStr(c.value), c.literal);
        // Gets the bare value back from the literal by dropping N' and the closing quote, then
        // undoing the doubled quotes. For the value with a quote the literal has 7 units; mid(2,
        // 4) takes the middle four, and '' becomes '.
        EXPECT_EQ(sfg_WholeCharacters(c.value), c.literal.mid(2, c.literal.size() - 3).replace("''", "'"));
    }
}

} // namespace
