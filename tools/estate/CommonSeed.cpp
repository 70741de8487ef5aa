/*
 * Fills five tables of the common database with fixed rows, plus a few values taken from the
 * options, the date and the running machine. Each helper writes one table and reads nothing back,
 * so the helpers do not depend on each other's order. What ties the tables together is shared
 * keys: kSuite marks the service, parameter and access rows, and the program names in the version
 * table appear again in the menu. The parameter rows are defaults, which a company database can
 * override under the same numbers.
 */
#include "estate/CommonSeed.h"

#include "base/ClockText.h"
#include "common/SysMachine.h"
#include "estate/SeedStamp.h"

using namespace Qt::StringLiterals;

namespace estate {
namespace {

// Both databases of a row are embedded files named relative to the settings file's folder.
void seedServices(Database &db, const EstateOptions &options) {
    // Stores count from 1, and the rows differ only in Branch and LocDBDBase: the local side is
    // the store's own file, while the remote side is the one head-office file for all of them.
    // With three stores this gives three rows that share a single RemDBDBase. A store count of
    // zero leaves the table without rows.
    for (int store = 1; store <= options.stores; ++store)
        db.insert(u"vcServicesIC"_s, {{u"Suite"_s, kSuite},
                                      {u"SvrName"_s, kServiceName},
                                      {u"SvrCatCode"_s, u"ALL"_s},
                                      {u"CO"_s, kCompany},
                                      {u"Branch"_s, storeBranch(store)},
                                      {u"LocDBConnector"_s, u"SQLite"_s},
                                      {u"LocDBHost"_s, u"localhost"_s},
                                      {u"LocDBDBase"_s, storeFile(store)},
                                      {u"LocDBUser"_s, u""_s},
                                      {u"LocDBPswd"_s, u""_s},
                                      {u"StartTime"_s, u"00:00:00"_s},
                                      {u"EndTime"_s, u"23:59:59"_s},
                                      {u"RemDBConnector"_s, u"SQLite"_s},
                                      {u"RemDBHost"_s, u"localhost"_s},
                                      {u"RemDBDBase"_s, kHeadOfficeFile},
                                      {u"RemDBUser"_s, u""_s},
                                      {u"RemDBPswd"_s, u""_s},
                                      {u"RunInterval0"_s, options.interval},
                                      {u"AppType"_s, u""_s},
                                      {u"AppName"_s, u""_s},
                                      {u"AppActive"_s, u"N"_s},
                                      {u"AppID"_s, 0},
                                      {u"StoreURL"_s, u""_s},
                                      {u"OAuthConsumerKey"_s, u""_s},
                                      {u"OAuthConsumerSecret"_s, u""_s},
                                      {u"FileURL"_s, u""_s},
                                      {u"FileLocation"_s, u""_s},
                                      {u"FTPHost"_s, u""_s},
                                      {u"FTPPort"_s, 0},
                                      {u"FTPUsername"_s, u""_s},
                                      {u"FTPPassword"_s, u""_s}});
}

// The first row takes its version and machine name from the running program, so it describes the
// machine that makes the estate. The second row is fixed text for another program, so the table
// holds more than one PgmName and a lookup has to filter on it.
void seedVersions(Database &db, const QDate &today) {
    db.insert(u"vcVersions"_s, {{u"PgmName"_s, kProgramName},
                                {u"Version"_s, sm_Version()},
                                {u"Description"_s, u"Inter-Company: VIP Loyalty Service"_s},
                                {u"LastPCName"_s, sm_GetPCName()},
                                {u"Lastupd"_s, dateText(today)}});
    // Dated two weeks before the seeding day and stamped with the first store's till, so it
    // differs from the row above in both machine and date: seeding on the 20th gives the 6th.
    db.insert(u"vcVersions"_s, {{u"PgmName"_s, u"KorvanePOS"_s},
                                {u"Version"_s, u"15.22.41"_s},
                                {u"Description"_s, u"Point of Sale"_s},
                                {u"LastPCName"_s, tillMacId(1)},
                                {u"Lastupd"_s, dateText(today.addDays(-14))}});
}

// The first two programs use the same names and descriptions as their version rows, so a change to
// either text belongs in both places. The other three have a menu entry only.
void seedMenu(Database &db) {
    const std::pair<QString, QString> entries[] = {{kProgramName, u"Inter-Company: VIP Loyalty Service"_s},
                                                   {u"KorvanePOS"_s, u"Point of Sale"_s},
                                                   {u"VIP001"_s, u"Loyalty Members"_s},
                                                   {u"VIP010"_s, u"Loyalty Reward Schemes"_s},
                                                   {u"SYS020"_s, u"Company Parameters"_s}};
    for (const auto &[program, display] : entries)
        db.insert(u"vcMainMenu"_s, {{u"PgmName"_s, program}, {u"DisplayName"_s, display}});
}

// ParmType "C" company, "B" branch, "M" a module's own parameter (named by ModCode).
void seedParameterCatalogue(Database &db) {
    // Holds one catalogue row in the order the table below lists it. The value is text even for
    // numbers and Y/N switches, because one column serves every kind of parameter.
    struct Parm {
        QString type;
        QString module;
        int no;
        QString name;
        QString value;
    };
    // A number identifies a parameter only together with its type and module: 29 is the currency
    // description for the company but the account length for GLG, and 30 is reused in the same
    // way. Company and branch rows leave the module empty. A new row must therefore be unique on
    // all three fields, not just on its number.
    const Parm parms[] = {{u"C"_s, u""_s, 29, u"Currency Description"_s, u"Euro"_s},
                          {u"C"_s, u""_s, 30, u"Multi-Currency Active"_s, u"N"_s},
                          {u"C"_s, u""_s, 32, u"Company Currency Code"_s, u"EUR"_s},
                          {u"C"_s, u""_s, 40, u"Cost Price Decimals"_s, u"4"_s},
                          {u"C"_s, u""_s, 69, u"Default Bank Code"_s, u"BNK01"_s},
                          {u"B"_s, u""_s, 149, u"Print Branch Details on Documents"_s, u"N"_s},
                          {u"M"_s, u"GLG"_s, 28, u"Use GL Sub-Accounts"_s, u"N"_s},
                          {u"M"_s, u"GLG"_s, 29, u"GL Account Length"_s, u"4"_s},
                          {u"M"_s, u"GLG"_s, 30, u"GL Sub-Account Length"_s, u"0"_s},
                          {u"M"_s, u"POS"_s, 5, u"Print Loyalty Balance on Slip"_s, u"N"_s},
                          {u"M"_s, u"VIP"_s, 1, u"Sales Value per Loyalty Point"_s, u"10"_s},
                          {u"M"_s, u"VIP"_s, 2, u"Minimum Points to Redeem"_s, u"100"_s}};
    // These are the fallback values. The company seed stores its own value for some of them, such
    // as 2 against the default 4 for company parameter 40, so changing a default here does not
    // change what those databases hold.
    for (const Parm &p : parms)
        db.insert(u"vcSysParmControl"_s, {{u"Suite"_s, kSuite},
                                          {u"ParmType"_s, p.type},
                                          {u"ModCode"_s, p.module},
                                          {u"ParmNo"_s, p.no},
                                          {u"ParmName"_s, p.name},
                                          {u"DefaultValue"_s, p.value}});
}

// Access numbers start again at 1 in each module, so UTL, VIP and POS all have a point 1 and the
// module code is needed to tell them apart.
void seedAccessCatalogue(Database &db) {
    const std::tuple<QString, int, QString> points[] = {
        {u"UTL"_s, 1, u"Run Background Services"_s}, {u"UTL"_s, 2, u"Database Maintenance"_s},
        {u"VIP"_s, 1, u"Enrol Loyalty Members"_s},   {u"VIP"_s, 2, u"Redeem Loyalty Points"_s},
        {u"VIP"_s, 3, u"Maintain Reward Schemes"_s}, {u"POS"_s, 1, u"Void a Sale"_s}};
    // The names bind by position to module, number and description, so the tuples above must keep
    // that order.
    for (const auto &[module, no, name] : points)
        db.insert(
            u"vcSysAccess"_s,
            {{u"Suite"_s, kSuite}, {u"ModCode"_s, module}, {u"AccessNo"_s, no}, {u"AccessName"_s, name}});
}

} // namespace

// Takes the date from the caller instead of reading the clock, so that the version rows can agree
// with whatever else is seeded for the same day. No helper clears old rows before inserting.
void seedCommon(Database &db, const EstateOptions &options, const QDate &today) {
    seedServices(db, options);
    seedVersions(db, today);
    seedMenu(db);
    seedParameterCatalogue(db);
    seedAccessCatalogue(db);
}

} // namespace estate
