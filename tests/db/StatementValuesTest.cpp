#include "db/DataUKRV.h"
#include "db/SqlBatch.h"
#include "db/platform/SqlStatement.h"
#include "support/BackendEstate.h"

#include <sqlite3.h>

namespace {

// Texts that have gone wrong on their way into a statement or back out of it.
struct HostileText {
    const char *name;
    QString text;
    QString stored; // what the database holds and gives back
    // SQL Server takes a NUL inside a literal; the test endpoint, whose tables are SQLite's,
    // cannot parse one.
    bool overTheWire = true;
    // Qt's ODBC driver reads text through QString::fromUtf16, which drops a leading byte-order
    // mark: over the wire it is stored, but not read back.
    bool readBackOverTheWire = true;
};

QString withUnit(const char16_t *before, char16_t unit, const char16_t *after) {
    return QString::fromUtf16(before) + QChar(unit) + QString::fromUtf16(after);
}

const std::vector<HostileText> &hostileTexts() {
    static const std::vector<HostileText> texts = [] {
        const QString replacement(QChar(QChar::ReplacementCharacter));
        std::vector<HostileText> t = {
            {"byte-order mark first", withUnit(u"", 0xFEFF, u"Anna"), {}, true, false},
            {"NUL inside", withUnit(u"Anna", 0x0000, u"Berg"), {}, false},
            {"quotes", QStringLiteral("O'Neil ''x'' '"), {}},
            {"N quote", QStringLiteral("N'Zoë' + N'"), {}},
            {"statement end", QStringLiteral("x'); DELETE FROM POSVIPStores; --"), {}},
            {"emoji", QStringLiteral("😀 中文 Ωμ"), {}},
            {"placeholder", QStringLiteral("? :B ?"), {}},
            {"lone high surrogate", withUnit(u"a", 0xD800, u"b"), QStringLiteral("a") + replacement + u'b'},
            {"lone low surrogate", withUnit(u"", 0xDC00, u"b"), replacement + u'b'},
        };
        for (HostileText &h : t)
            if (h.stored.isNull())
                h.stored = h.text;
        return t;
    }();
    return texts;
}

// A text column read straight from the database file, every UTF-16 unit of it.
QString fileText(const QString &path, const QString &sql) {
    sqlite3 *db = nullptr;
    QString text;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        text = QString(static_cast<const QChar *>(sqlite3_column_text16(st, 0)),
                       sqlite3_column_bytes16(st, 0) / qsizetype(sizeof(QChar)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return text;
}

// Runs on the embedded engine and over the wire.
using StatementValuesTest = BackendEstateTest;

TEST_P(StatementValuesTest, HostileTextsArriveAsTheyWereGiven) {
    std::vector<HostileText> texts = hostileTexts();
    if (GetParam() == EstateBackend::Wire)
        std::erase_if(texts, [](const HostileText &h) { return !h.overTheWire; });
    for (size_t i = 0; i < texts.size(); ++i) {
        TSqlStatement insert(
            QStringLiteral("INSERT INTO POSVIPStores ( [CO], [Branch], [BRName] ) VALUES ( '01', "));
        insert << TSqlValue::text(QString::number(i));
        insert += u", ";
        insert << TSqlValue::text(texts[i].text);
        insert += u")";
        sfg_AddSQL(insert);
    }
    ASSERT_TRUE(gData->krv_ExecSQL(1)) << gData->batchFailure.toStdString();
    Query &q = gData->vQuery1;
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].name);
        EXPECT_EQ(
            fileText(
                store,
                QStringLiteral("SELECT BRName FROM POSVIPStores ORDER BY RecID LIMIT 1 OFFSET %1").arg(i)),
            texts[i].stored);
        // Read back by the service, and found again by its own value.
        q.close();
        q.sql() =
            TQueryLines{TSqlStatement(QStringLiteral("SELECT [BRName] FROM POSVIPStores WHERE [BRName] = "))
                        << TSqlValue::text(texts[i].text)};
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        if (GetParam() == EstateBackend::Embedded || texts[i].readBackOverTheWire) {
            EXPECT_EQ(q.fieldByName(QStringLiteral("BRName")).asString(), texts[i].stored);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementValuesTest,
                         ::testing::Values(EstateBackend::Embedded, EstateBackend::Wire), backendName);

} // namespace
