#include "WireFixture.h"

#include "db/SqlValues.h"

// Values the service writes into statement text, as a code page 1252 server stores them.
using WireValuesTest = WireFixture;

TEST_F(WireValuesTest, TextOutsideTheCodePageArrivesWhole) {
    const QString names[] = {QStringLiteral("Zoë Ωμ"), QStringLiteral("中文😀ë"), QStringLiteral("O'Neil")};
    int i = 0;
    for (const QString &name : names)
        m_connection.executeBatch(
            QStringLiteral("INSERT INTO Probe (Code, Name, Plain) VALUES ('T%1', %2, %2)")
                .arg(++i)
                .arg(QuotedStr(name)));
    i = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fileValue(QStringLiteral("SELECT Name FROM Probe WHERE Code = 'T%1'").arg(++i)).toString(),
                  name);
    }
    // A VARCHAR column still holds only what the code page can: ë survives, Ω does not.
    EXPECT_EQ(fileValue(QStringLiteral("SELECT Plain FROM Probe WHERE Code = 'T1'")).toString(),
              QStringLiteral("Zoë ??"));
}

TEST_F(WireValuesTest, SmallAndLongDecimalsConvert) {
    const double amounts[] = {0.00004, 12345.00001, 1e12, 7.5};
    int i = 0;
    for (double amount : amounts)
        m_connection.executeBatch(QStringLiteral("INSERT INTO Probe (Code, Amount) VALUES ('D%1', '%2')")
                                      .arg(++i)
                                      .arg(sfg_FloatToStr(amount)));
    i = 0;
    for (double amount : amounts)
        EXPECT_DOUBLE_EQ(
            fileValue(QStringLiteral("SELECT Amount FROM Probe WHERE Code = 'D%1'").arg(++i)).toDouble(),
            amount);
}
