/*
 * Copies head-office tables into branch tables through query holders and a statement batch that
 * both live outside these routines. Reading leaves each table's rows open in its holder; writing
 * later walks those rows and turns each into one insert, so the holders must stay open until the
 * write step is over. The delete and write steps share the batch, and each empties it before
 * adding its own statements.
 */
#include "jobs/VipTableCopy.h"

#include "base/SysServerUtils.h"
#include "base/TextCut.h"
#include "common/SysFuncGlobal.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipJobSteps.h"
#include "queue/SysTrigRecords.h"

namespace {

// The values the copy writes in place of the head-office row's, taken once per write.
QMap<QString, QString> ownValues(TCopyOwnValues xOwn) {
    QMap<QString, QString> values;
    if (xOwn == TCopyOwnValues::None)
        return values;
    values.insert(QStringLiteral("CO"), sysb_CO);
    if (xOwn == TCopyOwnValues::CompanyAndStamp) {
        values.insert(QStringLiteral("DTODate"), sfg_Date(0));
        values.insert(QStringLiteral("DTOTime"), sfg_Time());
        values.insert(QStringLiteral("DTOUser"), gUserCode);
        values.insert(QStringLiteral("DTOMacID"), gPCName);
    }
    return values;
}

} // namespace

bool vtc_ReadTable(const TCopyTable &xTable, const TQueryLines &xWhere) {
    return sfg_OpenLogged(gData->*xTable.query, TQueryLines(xTable.read) + xWhere, xTable.readError,
                          sysb_ReturnMsg);
}

TVipValueOf vtc_RowValues(const TCopyTable &xTable, const QMap<QString, QString> &xOwn) {
    const Query &row = gData->*xTable.query;
    QMap<QString, QString> given = xOwn;
    // Each cut column is read and shortened now, and its text then stands in for the row's: with a
    // cut of 3, "ABCDE" is written as "ABC". A value from xOwn is cut too. The other columns are
    // read only when a statement asks for them, so the result must be used before the holder moves
    // to another row.
    for (auto cut = xTable.cuts.cbegin(); cut != xTable.cuts.cend(); ++cut) {
        const QString text =
            given.contains(cut.key()) ? given.value(cut.key()) : row.fieldByName(cut.key()).asString();
        given.insert(cut.key(), sfg_CutText(text, cut.value()));
    }
    return vip_RowValues(row, xTable.kinds, given);
}

TSqlStatement vtc_InsertRow(const TCopyTable &xTable, const QMap<QString, QString> &xOwn) {
    return vip_InsertHeadSQL(xTable.insertHead, xTable.columnList, vtc_RowValues(xTable, xOwn));
}

void vtc_AddInserts(const TCopyTable &xTable, const QMap<QString, QString> &xOwn) {
    Query &query = gData->*xTable.query;
    for (query.first(); !query.eof(); query.next())
        sfg_AddSQL(vtc_InsertRow(xTable, xOwn));
}

bool vtc_GetSourceData(const TWholesaleCopy &xCopy) {
    for (const TCopyTable &table : xCopy.tables) {
        if (!vtc_ReadTable(table))
            return false;
        // Gives the same false as a database error, so vtc_Replace reports both as not found.
        if (xCopy.emptySourceFails && (gData->*table.query).isEmpty())
            return false;
    }
    return true;
}

bool vtc_Delete_OldData(const TWholesaleCopy &xCopy) {
    // Without this, statements left from an earlier step would run again with the deletes.
    sfg_ClearSQL();
    for (const QString &statement : xCopy.deletes)
        sfg_AddSQL(statement);
    return gData->krv_ExecSQL(1);
}

bool vtc_Write_TargetData(const TWholesaleCopy &xCopy) {
    sfg_ClearSQL();
    // Taken before the loop, so the rows of all tables carry one identical stamp.
    const QMap<QString, QString> own = ownValues(xCopy.ownValues);
    for (const TCopyTable &table : xCopy.tables)
        vtc_AddInserts(table, own);
    return gData->krv_ExecSQL(1);
}

bool vtc_Replace(const TWholesaleCopy &xCopy, const TCopySteps &xSteps) {
    bool done = false;
    // The transaction starts only after the read step succeeds, so a failed read deletes nothing.
    if (!xSteps.getSourceData()) {
        QString notFound = QStringLiteral("Source Data not Found");
        if (xCopy.notFoundEchoesStockCode)
            notFound += QStringLiteral(" : ") + sysb_StockCode;
        vip_DownFail(notFound);
    } else {
        done = vip_StepsInOneTransaction(&TgData::krv_Transaction,
                                         {{xSteps.deleteOldData, xCopy.deleteFailure},
                                          {xSteps.writeTargetData, QStringLiteral("Failed to add data")}},
                                         QStringLiteral("Failed to add data"), vip_DownFail);
    }
    gData->vQuery1.close();
    for (const TCopyTable &table : xCopy.tables)
        (gData->*table.query).close();
    return done;
}
