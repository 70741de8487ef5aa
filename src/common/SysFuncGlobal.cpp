/*
 * Sets up the process-wide state and supplies the shared date, time, text and cursor helpers.
 * sfg_Date works from the database server's date, read once and kept until sfg_ForgetServerDate,
 * while sfg_Now and sfg_Time follow gMachineClock or, when that is unset, the machine's clock.
 * Text that cannot be converted ends in an EConvertError.
 */
#include "common/SysFuncGlobal.h"

#include "base/ClockText.h"
#include "base/MachineClock.h"
#include "base/UiHost.h"
#include "common/SysDataModel.h"
#include "common/SysMachine.h"
#include "db/CMN001.h"
#include "db/DataUCMN.h"
#include "db/SqlBatch.h"
#include "db/platform/DbError.h"
#include "db/platform/Query.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <optional>
#include <utility>

// Blanks around the number are accepted; empty text or a number too large for int throws instead
// of counting as 0.
int sfg_StrToInt(const QString &text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

// gHomeDir must be set before this call. Clearing the owning lists destroys their entries, so a
// TContextDict built over them earlier must no longer be used.
void sfg_InitGlobalVars() {
    QString home = gHomeDir;
    if (home.isEmpty())
        home = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    gEXEPath = QDir(home).absolutePath() + QLatin1Char('/');
    gEXEName = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                            : QString();
    gPCName = sm_GetPCName();
    gVersion = sm_Version();

    gErrorMsg.clear();
    gErrorComment.clear();
    gPendingLogMsg.clear();
    gEXETitle.clear();
    gSystemVersion.clear();

    gSQL.clear();
    gSQL2.clear();
    gParameters.clear();
    gVatRates.clear();
    gAccessRules.clear();
    gRepAccessRules.clear();

    // These are appended straight to gEXEPath, which relies on its closing slash. mkpath accepts
    // folders that already exist, so this can run again.
    for (const char *folder : {"TEMP", "SQL", "LOGS", "PDF", "Upgrades", "Session"})
        QDir().mkpath(gEXEPath + QLatin1String(folder));
}

// Without a row the result stays "Not Found", which sfg_Date cannot parse and turns into an
// EConvertError.
QString sfg_GetServerDate() {
    QString result = QStringLiteral("Not Found");
    Query query(QStringLiteral("ServerDate"), &cData->KorvaneCommon);
    query.sql() << QStringLiteral("SELECT current_timestamp as SDate");
    try {
        query.open();
        if (!query.isEmpty())
            result = sfg_StripCodeSpace(query.fieldByName(QStringLiteral("SDate")).asString());
    } catch (const DbError &e) {
        sfg_ErrorDlg(QStringLiteral("999999"), QStringLiteral("SQL Error on Table: XXXXX :-\r") + e.message(),
                     QStringLiteral("DataUCMN"), QString());
        // The error is shown first and then passed on, so the caller does not continue with "Not
        // Found" as its date.
        throw;
    }
    return result;
}

namespace {

// The server's date as last read; empty until read, and again after sfg_ForgetServerDate.
std::optional<QDate> gServerDate;

} // namespace

void sfg_ForgetServerDate() {
    gServerDate.reset();
}

QString sfg_Date(int xAddDays) {
    if (!gServerDate) {
        const QString server = sfg_GetServerDate();
        const QDate date = parseDateText(server);
        if (!date.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(server));
        // Kept only once it has proved valid, so after a failed read the next call asks the server
        // again.
        gServerDate = date;
    }
    // A fan-out stamps a thousand triggers alike: each text is written once and handed out again.
    const QDate date = gServerDate->addDays(xAddDays);
    // Keyed by the resulting date, not by xAddDays: from 2024/02/28, adding 2 gives "2024/03/01".
    // Each thread keeps its own last text.
    thread_local std::pair<QDate, QString> last;
    if (last.first != date)
        last = {date, dateText(date)};
    return last.second;
}

QDateTime sfg_Now() {
    return gMachineClock ? gMachineClock() : machineNow();
}

QString sfg_Time() {
    const QTime now = gMachineClock ? gMachineClock().time() : machineTimeOfDay();
    thread_local std::pair<QTime, QString> last;
    if (last.first != now)
        last = {now, timeText(now)};
    return last.second;
}

// "AB 12" gives "AB", and a tab before the first blank is dropped. Text that begins with a blank
// gives an empty result.
QString sfg_StripCodeSpace(const QString &xString) {
    // What comes before the first blank, without the other white space.
    QString result;
    for (QChar c : xString) {
        if (c == QLatin1Char(' '))
            break;
        if (!c.isSpace())
            result += c;
    }
    return result;
}

// "7" padded with "0" to length 3 gives "007"; longer text is returned uncut.
QString sfg_PADL(const QString &xString, QChar xChar, int xLength) {
    if (xString.size() >= xLength)
        return xString;
    return QString(xLength - xString.size(), xChar) + xString;
}

// Letter case does not matter. An unknown type leaves the cursor alone, yet pending events are
// still processed.
void sfg_SetCursor(const QString &xType) {
    const QString type = xType.toUpper();
    if (type == QLatin1String("RESET"))
        uiHost().setCursor(CursorKind::Default);
    else if (type == QLatin1String("BUSY"))
        uiHost().setCursor(CursorKind::Busy);
    else if (type == QLatin1String("HAND"))
        uiHost().setCursor(CursorKind::Hand);
    else if (type == QLatin1String("SQL"))
        uiHost().setCursor(CursorKind::Sql);
    uiHost().processMessages();
}

// "14:05:07" gives 50400 + 300 + 7 = 50707. Blank text counts as 0, while text without a colon
// throws.
int sfg_TimeToSec(const QString &xTime) {
    if (xTime.trimmed().isEmpty())
        return 0;
    const qsizetype colon = xTime.indexOf(QLatin1Char(':'));
    if (colon < 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(xTime));
    const int hours = sfg_StrToInt(xTime.left(colon));
    const int minutes = sfg_StrToInt(xTime.mid(colon + 1, 2));
    const int seconds = sfg_StrToInt(xTime.right(2));
    return hours * 3600 + minutes * 60 + seconds;
}
