/*
 * Writes the company-level reference rows of one database: the company, its branches, accounting
 * periods, tax rates, stored parameters, currency, bank and report levels. The same code serves
 * head office and the stores; the branch list and the headOffice flag decide which branch rows
 * appear, and the list alone decides which branches get parameters. The helpers only insert and
 * share no state, but their rows agree through kCompany, the branch codes and the repeated bank
 * details. Period dates follow from the given day, while the other values are fixed or built from
 * the branch.
 */
#include "estate/CompanySeed.h"

#include "base/ClockText.h"
#include "estate/EstateLayout.h"

using namespace Qt::StringLiterals;

namespace estate {
namespace {

// The bank name, branch code and account number here are repeated in the bank master row that
// seedMoney writes, so change them in both places.
void seedCompanyRow(Database &db) {
    db.insert(u"SysCompany"_s, {{u"CO"_s, kCompany},
                                {u"COName"_s, kCompanyName},
                                {u"COBusAddress1"_s, u"Meridale House"_s},
                                {u"COBusAddress2"_s, u"14 Quarry Lane"_s},
                                {u"COBusAddress3"_s, u"Harbourside"_s},
                                {u"COBusAddress4"_s, u"4001"_s},
                                {u"COPostAddress1"_s, u"PO Box 2210"_s},
                                {u"COPostAddress2"_s, u"Harbourside"_s},
                                {u"COPostAddress3"_s, u""_s},
                                {u"COPostAddress4"_s, u"4000"_s},
                                {u"COPhone"_s, u"031 555 0100"_s},
                                {u"COFax"_s, u"031 555 0199"_s},
                                {u"COEMail"_s, u"accounts@meridale.example"_s},
                                {u"CORegNo"_s, u"2004/118822/07"_s},
                                {u"COVatNo"_s, u"4410228814"_s},
                                {u"COWebSite"_s, u"www.meridale.example"_s},
                                {u"COBankName"_s, u"First Merchant Bank"_s},
                                {u"COBranchName"_s, u"Harbourside Central"_s},
                                {u"COBranchCode"_s, u"250655"_s},
                                {u"COAccNo"_s, u"62000012345"_s},
                                {u"COAccName"_s, kCompanyName}});
}

// Most fields are built from the branch code and name, so that branches can be told apart: code
// 001 gives a phone number ending in 0101 and the account 620000001. Only type "S" counts as
// trading. ShortName keeps ten characters, which turns "Head Office" into "HEAD OFFIC".
void seedBranchRow(Database &db, const QString &branch, const QString &name, const QString &type) {
    db.insert(u"SysBranch"_s, {{u"CO"_s, kCompany},
                               {u"Branch"_s, branch},
                               {u"BRName"_s, name},
                               {u"BRBusAddress1"_s, u"Shop 12, "_s + name + u" Mall"_s},
                               {u"BRBusAddress2"_s, u"Main Road"_s},
                               {u"BRBusAddress3"_s, name},
                               {u"BRBusAddress4"_s, u""_s},
                               {u"BRPostAddress1"_s, u"PO Box 2210"_s},
                               {u"BRPostAddress2"_s, u"Harbourside"_s},
                               {u"BRPostAddress3"_s, u""_s},
                               {u"BRPostAddress4"_s, u"4000"_s},
                               {u"BRTel"_s, u"031 555 01"_s + branch.right(2)},
                               {u"BREmail"_s, u"branch"_s + branch + u"@meridale.example"_s},
                               {u"BRFax"_s, u""_s},
                               {u"BRWebSite"_s, u"www.meridale.example"_s},
                               {u"BRRegNo"_s, u"2004/118822/07"_s},
                               {u"BRVATNo"_s, u"4410228814"_s},
                               {u"Online"_s, u"Y"_s},
                               {u"BranchType"_s, type},
                               {u"TradingBranch"_s, type == u"S"_s ? u"Y"_s : u"N"_s},
                               {u"BranchCategory"_s, u"RETAIL"_s},
                               {u"ShortName"_s, name.left(10).toUpper()},
                               {u"BRBankName"_s, u"First Merchant Bank"_s},
                               {u"BRBranchName"_s, name},
                               {u"BRBranchCode"_s, u"250655"_s},
                               {u"BRAccNo"_s, u"620000"_s + branch},
                               {u"BRAccName"_s, kCompanyName + u" - "_s + name},
                               {u"BRStatusBarColor"_s, u"clNavy"_s}});
}

// Twelve monthly periods: the six months before this one, this one and the five after it.
void seedPeriods(Database &db, const QDate &today) {
    // Starts from the first of the month because adding months to a late day can shorten it, as
    // the 31st does in a 30-day month. Seeded in August, period 1 is February, period 7 is August
    // and period 12 is January of the next year.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-6);
    for (int ap = 1; ap <= 12; ++ap) {
        const QDate from = first.addMonths(ap - 1);
        // The end date is the day before the next month starts, which gives the right length for
        // every month, leap years included. A period is open when its following month starts after
        // the day one month ago. On 15 August that day is 15 July: June fails, since 1 July is not
        // later, and July passes with 1 August. So periods 1 to 5 are closed and 6 to 12 open,
        // whatever the day of the month.
        db.insert(u"SysAP"_s, {{u"CO"_s, kCompany},
                               {u"AP"_s, ap},
                               {u"FromDate"_s, dateText(from)},
                               {u"ToDate"_s, dateText(from.addMonths(1).addDays(-1))},
                               {u"APActive"_s, u"Y"_s},
                               {u"APOpen"_s, from.addMonths(1) > today.addMonths(-1) ? u"Y"_s : u"N"_s}});
    }
}

// Zero-rated and exempt both carry a rate of 0, so only the tax code tells them apart; code that
// looks at the rate alone cannot.
void seedTaxRates(Database &db) {
    struct Tax {
        const char16_t *code;
        const char16_t *description;
        double rate;
    };
    const Tax taxes[] = {{u"S", u"Standard Rate", 15.0}, {u"Z", u"Zero Rated", 0.0}, {u"E", u"Exempt", 0.0}};
    // Raised before each use, so the numbers run from 1 in table order: S is 1, Z is 2 and E is 3.
    // Inserting a rate in the middle renumbers those after it.
    int seq = 0;
    for (const Tax &t : taxes)
        db.insert(u"SysTax"_s, {{u"SeqNo"_s, ++seq},
                                {u"TaxCode"_s, QString::fromUtf16(t.code)},
                                {u"TaxDesc"_s, QString::fromUtf16(t.description)},
                                {u"TaxRate"_s, t.rate},
                                {u"FromDate"_s, u"2018/04/01"_s},
                                {u"ToDate"_s, u"2099/12/31"_s}});
}

// Stored values that override the catalogue defaults of the common database.
void seedParameters(Database &db, const QList<int> &branches) {
    // An empty branch makes the value company-wide, and an empty module marks a parameter that
    // belongs to no module. The number must match the catalogue's ParmNo under the same module for
    // the override to refer to the same parameter.
    auto parameter = [&db](const QString &branch, const QString &module, int no, const QString &value) {
        db.insert(u"SYSParameter"_s, {{u"CO"_s, kCompany},
                                      {u"Branch"_s, branch},
                                      {u"ModCode"_s, module},
                                      {u"UserCode"_s, u""_s},
                                      {u"ParamNo"_s, no},
                                      {u"ParamValue"_s, value}});
    };
    // Both company-wide rows differ from their defaults: 2 replaces 4 for parameter 40, and 6
    // replaces 4 for GLG 29. A reader that ignores stored values therefore gives a visibly
    // different result.
    parameter(u""_s, u""_s, 40, u"2"_s);
    parameter(u""_s, u"GLG"_s, 29, u"6"_s);
    // Of the three values for each store, only POS 5 changes the default, from N to Y; the other
    // two store the same value the catalogue has. The head-office branch gets no rows of its own
    // unless it is in the list.
    for (int store : branches) {
        parameter(storeBranch(store), u""_s, 149, u"N"_s);
        parameter(storeBranch(store), u"POS"_s, 5, u"Y"_s);
        parameter(storeBranch(store), u"VIP"_s, 1, u"10"_s);
    }
}

// The codes match catalogue defaults: EUR is the default company currency and BNK01 the default
// bank, so both defaults lead to an existing row. 978 is the standard numeric code for the euro.
void seedMoney(Database &db) {
    db.insert(u"SysCurrencyMst"_s, {{u"CCYCode"_s, u"EUR"_s},
                                    {u"CCYName"_s, u"Euro"_s},
                                    {u"CCYSymbol"_s, u"€"_s},
                                    {u"CCYNumCode"_s, 978}});
    db.insert(u"GLGBankMaster"_s, {{u"CO"_s, kCompany},
                                   {u"BankCode"_s, u"BNK01"_s},
                                   {u"BankName"_s, u"First Merchant Bank"_s},
                                   {u"BranchCode"_s, u"250655"_s},
                                   {u"BankAccNo"_s, u"62000012345"_s}});
}

// The level comes from the position in the list, giving Operator 1, Supervisor 2 and Manager 3, so
// new levels belong at the end unless the existing numbers may shift.
void seedReportLevels(Database &db) {
    int level = 0;
    for (const QString &description : {u"Operator"_s, u"Supervisor"_s, u"Manager"_s})
        db.insert(u"SysRepAccessLevel"_s, {{u"AccessLevel"_s, ++level}, {u"Description"_s, description}});
}

} // namespace

// Head office's own branch is controlled by the flag and is not expected in the list, which holds
// store numbers. An empty list still gives a company with periods, tax rates and company-wide
// parameters, but no store branches.
void seedCompany(Database &db, const QList<int> &branches, bool headOffice, const QDate &today) {
    seedCompanyRow(db);
    if (headOffice)
        seedBranchRow(db, kHeadOfficeBranch, u"Head Office"_s, u"H"_s);
    for (int store : branches)
        seedBranchRow(db, storeBranch(store), storeName(store), u"S"_s);
    seedPeriods(db, today);
    seedTaxRates(db);
    seedParameters(db, branches);
    seedMoney(db);
    seedReportLevels(db);
}

} // namespace estate
