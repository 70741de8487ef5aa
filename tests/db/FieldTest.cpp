/*
 * Checks that Field reads a driver's value as a 64-bit integer through asLargeInt and as an int
 * through asInteger, or throws DbError. A single table drives the test: each row says which of the
 * two reads must succeed, and one expected number serves both.
 */
#include "db/platform/DbError.h"
#include "db/platform/Field.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// A value that is not whole or does not fit is refused alike whether the driver gave a number or
// text; nothing is cut toward zero or wrapped.
TEST(FieldTest, WholeNumbersAreReadOrRefusedAlikeOnEveryPath) {
    // large is compared only where a read must succeed, so the 0 in refused rows carries no
    // meaning.
    struct Case {
        const char *name;
        QVariant value;
        bool fitsLarge;
        qint64 large;
        bool fitsInt;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // -2^63 is the smallest qint64 and exact as a double, so it is read, while 2^63 is one past
    // the largest and is refused. 3e9 fits 64 bits but exceeds 2147483647, so only asInteger
    // throws. Spaces around a text and a zero fraction are accepted.
    const std::vector<Case> cases{
        {"double 42", QVariant(42.0), true, 42, true},
        {"text 42", QVariant(QStringLiteral(" 42 ")), true, 42, true},
        {"text 42.0", QVariant(QStringLiteral("42.0")), true, 42, true},
        {"double 2.5", QVariant(2.5), false, 0, false},
        {"text 2.5", QVariant(QStringLiteral("2.5")), false, 0, false},
        {"double 1e20", QVariant(1e20), false, 0, false},
        {"text 1e20", QVariant(QStringLiteral("1e20")), false, 0, false},
        {"double -2^63", QVariant(-9223372036854775808.0), true, std::numeric_limits<qint64>::min(), false},
        {"double 2^63", QVariant(9223372036854775808.0), false, 0, false},
        {"text max", QVariant(QStringLiteral("9223372036854775807")), true, std::numeric_limits<qint64>::max(),
         false},
        {"double 3e9", QVariant(3e9), true, 3000000000LL, false},
        {"text 3000000000", QVariant(QStringLiteral("3000000000")), true, 3000000000LL, false},
        {"double inf", QVariant(inf), false, 0, false},
        {"text inf", QVariant(QStringLiteral("inf")), false, 0, false},
        {"text nan", QVariant(QStringLiteral("nan")), false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Field field(QStringLiteral("VIPNo"), c.value, false);
        if (c.fitsLarge)
            EXPECT_EQ(field.asLargeInt(), c.large);
        else
            EXPECT_THROW(field.asLargeInt(), DbError);
        if (c.fitsInt)
            EXPECT_EQ(field.asInteger(), static_cast<int>(c.large));
        else
            EXPECT_THROW(field.asInteger(), DbError);
    }
}

} // namespace
