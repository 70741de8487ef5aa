/*
 * Builds the current user's rights in two shared lists, gAccessRules for access points and
 * gRepAccessRules for report levels. acc_LoadAccess runs the steps in order: the catalogue with
 * its default values, the group's and user's settings laid over it, then the report levels.
 * Settings reach their entries through a dictionary that points into gAccessRules, so that list
 * must not be cleared while the dictionary is in use. A DbError while reading becomes gErrorMsg
 * and false, which ends the load and leaves the lists as far as they were filled.
 */
#include "context/SysLoadAccess.h"

#include "common/SysFuncGlobal.h"
#include "context/SysContextErrors.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/platform/DbError.h"
#include "db/platform/Query.h"

namespace {

const QString kUnit = QStringLiteral("SysLoadAccess");

// The result is false in every case, so a caller can record the failure and leave in one
// statement.
bool repAccessFailure(const QString &xTable, const QString &xError) {
    gErrorMsg = QStringLiteral("[%1.acc_Load_RepAccess] SQL Error on %2: %3").arg(kUnit, xTable, xError);
    return false;
}

// The suite's own administrators see every utility function until told otherwise.
QString defaultAccess(const QString &xModCode) {
    // The comparison is exact, so letter case counts, and gUserCode must be set before the
    // catalogue is loaded.
    const bool administrator = gUserCode == QLatin1String("TORVEN") || gUserCode == QLatin1String("SYSTEM");
    return xModCode == QLatin1String("UTL") && administrator ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

// The steps read gSuite, gUserCode and gUserGroup directly, so the login must have filled them
// before this call.
bool acc_LoadAccess(const QString &xCO, const QString &xBranch, const QString &xUserCode) {
    if (!acc_Load_AccessControl())
        return false;
    // Built after the catalogue load, which clears the list and would leave older pointers
    // dangling. The pointers survive entries being appended later: a growing vector moves its
    // unique_ptrs, not the rules they own.
    TAccessDict dict =
        ctx_BuildDict(gAccessRules, [](const TAccessRule &r) { return ctx_Key(r.ModCode, r.AccessNo); });
    if (!acc_LoadAllAccess_Overrides(dict, xCO, xBranch, gUserGroup, xUserCode))
        return false;
    return acc_Load_RepAccess(xCO, xBranch, xUserCode);
}

bool acc_Load_AccessControl() {
    gAccessRules.clear();
    Query q(QStringLiteral("qryAccessControl"), &cData->KorvaneCommon);
    q.sql() << QStringLiteral(
        "SELECT * FROM vcSysAccess WITH (NOLOCK) WHERE [Suite] = :Suite ORDER BY [ModCode], [AccessNo]");
    q.setParam(QStringLiteral(":Suite"), gSuite);
    try {
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString modCode = q.fieldByName(QStringLiteral("ModCode")).asString();
            gAccessRules.push_back(std::make_unique<TAccessRule>(
                TAccessRule{modCode, q.fieldByName(QStringLiteral("AccessNo")).asInteger(),
                            defaultAccess(modCode), q.fieldByName(QStringLiteral("AccessName")).asString()}));
        }
    } catch (const DbError &e) {
        gErrorMsg = ctx_ReadErrorMsg(kUnit, QStringLiteral("acc_Load_AccessControl"),
                                     QStringLiteral("vcSysAccess"), e.message());
        return false;
    }
    return true;
}

void acc_OverridesQuery(Query &xQuery, const QString &xCO, const QString &xBranch, const QString &xUserGroup,
                        const QString &xUserCode) {
    // UNION ALL keeps both the group's and the user's row for one access point, and Priority puts
    // the user's row last. As each row overwrites the value before it, a group row "N" followed by
    // a user row "Y" for the same point ends as "Y". The order must stay ascending, or the group
    // would win over the user.
    xQuery.sql() << QStringLiteral(
        "SELECT [ModCode], [AccessNo], [Options], 1 AS [Priority] FROM SYSGrpAccess WITH (NOLOCK)  "
        "WHERE [CO] = :CO AND [UserGroup] = :UserGroup  "
        "UNION ALL SELECT [ModCode], [AccessNo], [Options], 2 AS [Priority] "
        "FROM SYSUserAccess WITH (NOLOCK)  "
        "WHERE [CO] = :CO AND [Branch] = :Branch AND [UserCode] = :UserCode  ORDER BY [Priority]");
    xQuery.setParam(QStringLiteral(":CO"), xCO);
    xQuery.setParam(QStringLiteral(":UserGroup"), xUserGroup);
    xQuery.setParam(QStringLiteral(":Branch"), xBranch);
    xQuery.setParam(QStringLiteral(":UserCode"), xUserCode);
}

void acc_RepLevelsQuery(Query &xQuery) {
    xQuery.sql() << QStringLiteral("SELECT * FROM SysRepAccessLevel WITH (NOLOCK) ORDER BY [AccessLevel]");
}

// Matched by group alone: unlike the user's rows, the group's report levels are not narrowed by
// company or branch.
void acc_GroupRepQuery(Query &xQuery, const QString &xUserGroup) {
    xQuery.sql() << QStringLiteral(
        "SELECT [AccessLevel] FROM SYSGrpRepAccess WITH (NOLOCK) WHERE [UserGroup] = :UserGroup");
    xQuery.setParam(QStringLiteral(":UserGroup"), xUserGroup);
}

void acc_UserRepQuery(Query &xQuery, const QString &xCO, const QString &xBranch, const QString &xUserCode) {
    xQuery.sql() << QStringLiteral("SELECT [AccessLevel], [AllowAccess] FROM SYSUserRepAccess WITH (NOLOCK) "
                                   "WHERE [CO] = :CO AND [Branch] = :Branch AND [UserCode] = :UserCode");
    xQuery.setParam(QStringLiteral(":CO"), xCO);
    xQuery.setParam(QStringLiteral(":Branch"), xBranch);
    xQuery.setParam(QStringLiteral(":UserCode"), xUserCode);
}

// xDict must be an index over gAccessRules, because a setting for a point outside the catalogue is
// appended to that list.
bool acc_LoadAllAccess_Overrides(TAccessDict &xDict, const QString &xCO, const QString &xBranch,
                                 const QString &xUserGroup, const QString &xUserCode) {
    Query q(QStringLiteral("qryAccessOverrides"), &gData->Korvane);
    acc_OverridesQuery(q, xCO, xBranch, xUserGroup, xUserCode);
    try {
        q.open();
        for (q.first(); !q.eof(); q.next())
            acc_UpdateOrAddAccessInDict(xDict, q.fieldByName(QStringLiteral("ModCode")).asString(),
                                        q.fieldByName(QStringLiteral("AccessNo")).asInteger(),
                                        q.fieldByName(QStringLiteral("Options")).asString());
    } catch (const DbError &e) {
        gErrorMsg = ctx_OverrideErrorMsg(kUnit, QStringLiteral("acc_LoadAllAccess_Overrides"),
                                         QStringLiteral("access"), e.message());
        return false;
    }
    return true;
}

// The lambda runs only when the key is absent. Both cases yield a reference to the entry, so the
// one assignment sets the value of an old or a new rule; an existing AccessName is kept.
void acc_UpdateOrAddAccessInDict(TAccessDict &xDict, const QString &xModCode, int xAccessNo,
                                 const QString &xAccessValue) {
    ctx_FindOrAppend(xDict, gAccessRules, ctx_Key(xModCode, xAccessNo), [&] {
        return std::make_unique<TAccessRule>(TAccessRule{xModCode, xAccessNo, QString(), QString()});
    }).AccessValue = xAccessValue;
}

// Three reads in a fixed order: the levels themselves, all disallowed, then the group's grants,
// then the user's own settings. The last two only change levels found by the first.
bool acc_Load_RepAccess(const QString &xCO, const QString &xBranch, const QString &xUserCode) {
    gRepAccessRules.clear();
    // Index by level for the two later reads; it points at rules owned by gRepAccessRules and
    // lives only as long as this call.
    QHash<int, TRepAccessRule *> levels;

    Query q(QStringLiteral("qryRepAccessLevel"), &gData->Korvane);
    acc_RepLevelsQuery(q);
    try {
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const int level = q.fieldByName(QStringLiteral("AccessLevel")).asInteger();
            gRepAccessRules.push_back(std::make_unique<TRepAccessRule>(
                TRepAccessRule{level, q.fieldByName(QStringLiteral("Description")).asString(), false}));
            // Two entries for one level would leave one of them out of the index and so out of
            // reach of the grants. The check comes after the append, so on failure the list still
            // holds the repeated entry.
            if (levels.contains(level))
                return repAccessFailure(QStringLiteral("SysRepAccessLevel"),
                                        QStringLiteral("Duplicate AccessLevel %1").arg(level));
            levels.insert(level, gRepAccessRules.back().get());
        }
    } catch (const DbError &e) {
        return repAccessFailure(QStringLiteral("SysRepAccessLevel"), e.message());
    }

    Query grp(QStringLiteral("qryGrpRepAccess"), &gData->Korvane);
    acc_GroupRepQuery(grp, gUserGroup);
    try {
        grp.open();
        // A group row can only grant. For a level missing from the index, value() gives a null
        // pointer and the row is passed over.
        for (grp.first(); !grp.eof(); grp.next())
            if (TRepAccessRule *rule =
                    levels.value(grp.fieldByName(QStringLiteral("AccessLevel")).asInteger()))
                rule->Allowed = true;
    } catch (const DbError &e) {
        return repAccessFailure(QStringLiteral("SYSGrpRepAccess"), e.message());
    }

    Query usr(QStringLiteral("qryUserRepAccess"), &gData->Korvane);
    acc_UserRepQuery(usr, xCO, xBranch, xUserCode);
    try {
        usr.open();
        // A user row decides both ways: with the level granted by the group, AllowAccess 0 takes
        // it away, while AllowAccess 1 grants a level the group lacks. Without a user row the
        // group's outcome stands.
        for (usr.first(); !usr.eof(); usr.next())
            if (TRepAccessRule *rule =
                    levels.value(usr.fieldByName(QStringLiteral("AccessLevel")).asInteger()))
                rule->Allowed = usr.fieldByName(QStringLiteral("AllowAccess")).asInteger() == 1;
    } catch (const DbError &e) {
        return repAccessFailure(QStringLiteral("SYSUserRepAccess"), e.message());
    }
    return true;
}
