/*
 * Checks how access rights are put together by one load call that fills two global lists, access
 * rules and report levels. The rules start from a catalogue in the common database with default
 * values, then take group settings and after them user settings from the store database. Report
 * levels are read from the store and allowed or refused in the same order of group, then user. The
 * helpers only build INSERT statements; a test seeds them first, then loads, then reads the lists,
 * and a failed load leaves its reason in gErrorMsg.
 */
#include "context/ContextEstate.h"
#include "context/SysLoadAccess.h"

namespace {

class AccessRulesTest : public ContextEstate {
protected:
    // The values are passed to a single arg() call, which fills the markers in one go, so a
    // percent sign inside a value is not taken for a marker.
    static QString point(const QString &modCode, int accessNo, const QString &name = QStringLiteral("name")) {
        return QStringLiteral("INSERT INTO vcSysAccess (Suite, ModCode, AccessNo, AccessName) VALUES "
                              "('KORVANE', %1, %2, %3)")
            .arg(QuotedStr(modCode), QString::number(accessNo), QuotedStr(name));
    }
    static QString groupAccess(const QString &co, const QString &group, const QString &modCode, int accessNo,
                               const QString &options) {
        return QStringLiteral("INSERT INTO SYSGrpAccess (CO, UserGroup, ModCode, AccessNo, Options) VALUES "
                              "(%1, %2, %3, %4, %5)")
            .arg(QuotedStr(co), QuotedStr(group), QuotedStr(modCode), QString::number(accessNo),
                 QuotedStr(options));
    }
    static QString userAccess(const QString &co, const QString &branch, const QString &user,
                              const QString &modCode, int accessNo, const QString &options) {
        return QStringLiteral("INSERT INTO SYSUserAccess (CO, Branch, UserCode, ModCode, AccessNo, Options) "
                              "VALUES (%1, %2, %3, %4, %5, %6)")
            .arg(QuotedStr(co), QuotedStr(branch), QuotedStr(user), QuotedStr(modCode),
                 QString::number(accessNo), QuotedStr(options));
    }
    // The marker %1 stands twice and one arg() fills both, so level 2 is described as 'Level 2',
    // the text checked later.
    static QString level(int accessLevel) {
        return QStringLiteral(
                   "INSERT INTO SysRepAccessLevel (AccessLevel, Description) VALUES (%1, 'Level %1')")
            .arg(accessLevel);
    }
    static QString groupLevel(int accessLevel) {
        return QStringLiteral("INSERT INTO SYSGrpRepAccess (UserGroup, AccessLevel) VALUES ('', %1)")
            .arg(accessLevel);
    }
    // Fixed to the company, branch and user that these tests load for; allow is stored as given,
    // so values other than 0 and 1 can be tried.
    static QString userLevel(int accessLevel, int allow) {
        return QStringLiteral("INSERT INTO SYSUserRepAccess (CO, Branch, UserCode, AccessLevel, AllowAccess) "
                              "VALUES ('CO1', 'BR1', 'SYSTEM', %1, %2)")
            .arg(accessLevel)
            .arg(allow);
    }

    // Compares the module code with letter case, so "UTL" and "utl" are different rules. The
    // marker text tells a rule that is missing from one whose value is empty.
    QString valueOf(const QString &modCode, int accessNo) const {
        for (const auto &rule : gAccessRules)
            if (rule->ModCode == modCode && rule->AccessNo == accessNo)
                return rule->AccessValue;
        return QStringLiteral("<absent>");
    }
};

// The user to load for, and the values then expected for UTL 1, utl 2 and STK 1.
struct DefaultCase {
    const char *user;
    QString utl;
    QString lowerUtl;
    QString stk;
};

TEST_F(AccessRulesTest, CatalogueDefaultsOpenUtilitiesToTheSuiteAdministrators) {
    seedCommon(
        {point(QStringLiteral("UTL"), 1), point(QStringLiteral("utl"), 2), point(QStringLiteral("STK"), 1)});
    // Both comparisons respect letter case: only SYSTEM and TORVEN open a point, and only one
    // under "UTL". "system" gets nothing, and "utl" stays closed even to SYSTEM.
    const std::vector<DefaultCase> cases{
        {"SYSTEM", "Y", "N", "N"},
        {"TORVEN", "Y", "N", "N"},
        {"system", "N", "N", "N"},
        {"BOB", "N", "N", "N"},
    };
    for (const DefaultCase &c : cases) {
        SCOPED_TRACE(c.user);
        gUserCode = QString::fromLatin1(c.user);
        ASSERT_TRUE(acc_LoadAccess(gCO, gBranch, gUserCode)) << gErrorMsg.toStdString();
        // The load is repeated for each user, so a count that stays at 3 also shows that it
        // replaces the old list and does not add to it.
        EXPECT_EQ(gAccessRules.size(), 3u);
        EXPECT_EQ(valueOf(QStringLiteral("UTL"), 1), c.utl);
        EXPECT_EQ(valueOf(QStringLiteral("utl"), 2), c.lowerUtl);
        EXPECT_EQ(valueOf(QStringLiteral("STK"), 1), c.stk);
    }
}

// Rows are INSERT statements for the store, and expected is the value that STK 4 must have after
// the load.
struct OverrideCase {
    const char *name;
    QStringList rows;
    QString expected;
};

TEST_F(AccessRulesTest, UserSettingsOverrideGroupSettings) {
    seedCommon({point(QStringLiteral("STK"), 4)});
    const QString stk = QStringLiteral("STK");
    const QString co = QStringLiteral("CO1");
    const QString br = QStringLiteral("BR1");
    const QString user = QStringLiteral("SYSTEM");
    const QString none;
    // The catalogue default for STK is "N", so a setting for another group, company, branch or
    // user must leave "N". "YN" shows that the stored text is taken over whole and not reduced to
    // a yes or no.
    const std::vector<OverrideCase> cases{
        {"group Y then user N",
         {groupAccess(co, none, stk, 4, "Y"), userAccess(co, br, user, stk, 4, "N")},
         "N"},
        {"group N then user Y",
         {groupAccess(co, none, stk, 4, "N"), userAccess(co, br, user, stk, 4, "Y")},
         "Y"},
        {"group only", {groupAccess(co, none, stk, 4, "Y")}, "Y"},
        {"options kept as stored", {userAccess(co, br, user, stk, 4, "YN")}, "YN"},
        {"another group", {groupAccess(co, "MGR", stk, 4, "Y")}, "N"},
        {"another company's group", {groupAccess("CO2", none, stk, 4, "Y")}, "N"},
        {"another branch", {userAccess(co, "BR2", user, stk, 4, "Y")}, "N"},
        {"another user", {userAccess(co, br, "BOB", stk, 4, "Y")}, "N"},
    };
    for (const OverrideCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the settings of the case before must go first or they
        // would still count.
        seedStore({QStringLiteral("DELETE FROM SYSGrpAccess"), QStringLiteral("DELETE FROM SYSUserAccess")});
        seedStore(c.rows);
        ASSERT_TRUE(acc_LoadAccess(gCO, gBranch, gUserCode)) << gErrorMsg.toStdString();
        EXPECT_EQ(gAccessRules.size(), 1u);
        EXPECT_EQ(valueOf(stk, 4), c.expected);
    }
}

TEST_F(AccessRulesTest, OverrideMissingFromTheCatalogueIsAppendedUnnamed) {
    seedCommon({point(QStringLiteral("STK"), 4, QStringLiteral("Stock take"))});
    // The override says "stk" where the catalogue has "STK". As the codes differ in letter case,
    // it does not change the catalogue's rule but comes after it as a rule of its own, without a
    // name.
    seedStore({userAccess(QStringLiteral("CO1"), QStringLiteral("BR1"), QStringLiteral("SYSTEM"),
                          QStringLiteral("stk"), 4, QStringLiteral("Y"))});
    ASSERT_TRUE(acc_LoadAccess(gCO, gBranch, gUserCode));
    ASSERT_EQ(gAccessRules.size(), 2u);
    EXPECT_EQ(gAccessRules[0]->AccessName, QStringLiteral("Stock take"));
    // The catalogue's rule keeps its default, untouched by the user's "Y".
    EXPECT_EQ(gAccessRules[0]->AccessValue, QStringLiteral("N"));
    EXPECT_EQ(gAccessRules[1]->ModCode, QStringLiteral("stk"));
    EXPECT_EQ(gAccessRules[1]->AccessNo, 4);
    EXPECT_EQ(gAccessRules[1]->AccessName, QString());
    EXPECT_EQ(gAccessRules[1]->AccessValue, QStringLiteral("Y"));
}

// Rows are INSERT statements for the store; allowed is the outcome expected for level 2 alone, as
// level 1 stays refused in each case.
struct LevelCase {
    const char *name;
    QStringList rows;
    bool allowed;
};

TEST_F(AccessRulesTest, UserReportLevelsOverrideTheGroupBothWays) {
    seedStore({level(1), level(2)});
    // A user row decides over the group whichever way it points. Of the values tried only 1
    // allows; 0 and 2 both take away what the group gave.
    const std::vector<LevelCase> cases{
        {"neither", {}, false},
        {"group only", {groupLevel(2)}, true},
        {"group allowed, user 0", {groupLevel(2), userLevel(2, 0)}, false},
        {"group not allowed, user 1", {userLevel(2, 1)}, true},
        {"group allowed, user 2", {groupLevel(2), userLevel(2, 2)}, false},
        {"unknown levels ignored", {groupLevel(9), userLevel(9, 1)}, false},
    };
    for (const LevelCase &c : cases) {
        SCOPED_TRACE(c.name);
        seedStore(
            {QStringLiteral("DELETE FROM SYSGrpRepAccess"), QStringLiteral("DELETE FROM SYSUserRepAccess")});
        seedStore(c.rows);
        ASSERT_TRUE(acc_LoadAccess(gCO, gBranch, gUserCode)) << gErrorMsg.toStdString();
        // Still two entries when settings name level 9: a level that is not defined is skipped,
        // not added.
        ASSERT_EQ(gRepAccessRules.size(), 2u);
        EXPECT_EQ(gRepAccessRules[0]->AccessLevel, 1);
        // No case grants level 1, so a grant meant for level 2 that reached its neighbour would
        // show here.
        EXPECT_FALSE(gRepAccessRules[0]->Allowed);
        EXPECT_EQ(gRepAccessRules[1]->AccessLevel, 2);
        EXPECT_EQ(gRepAccessRules[1]->Description, QStringLiteral("Level 2"));
        EXPECT_EQ(gRepAccessRules[1]->Allowed, c.allowed);
    }
}

TEST_F(AccessRulesTest, RepeatedReportLevelFailsTheLoad) {
    // Level 3 is inserted before the second 1, yet the list ends up as 1, 1. The levels are thus
    // read in order of number, and the load stops at the repeat, before it reaches 3.
    seedStore({level(1), level(3), level(1), groupLevel(1)});
    EXPECT_FALSE(acc_LoadAccess(gCO, gBranch, gUserCode));
    EXPECT_EQ(gErrorMsg, QStringLiteral("[SysLoadAccess.acc_Load_RepAccess] SQL Error on SysRepAccessLevel: "
                                        "Duplicate AccessLevel 1"));
    ASSERT_EQ(gRepAccessRules.size(), 2u);
    EXPECT_EQ(gRepAccessRules[0]->AccessLevel, 1);
    // The group row would allow level 1, but the load ended before group settings were applied.
    EXPECT_FALSE(gRepAccessRules[0]->Allowed);
    EXPECT_EQ(gRepAccessRules[1]->AccessLevel, 1);
}

// Each case breaks one table, in the common or the store database; message is the start of the
// error text this must give.
struct FailureCase {
    const char *name;
    QString commonSql;
    QString storeSql;
    QString message;
};

TEST_F(AccessRulesTest, ReadFailuresSetTheErrorText) {
    // Group and user overrides share one message, so its text alone does not tell which of the two
    // tables failed.
    const std::vector<FailureCase> cases{
        {"catalogue", "DROP TABLE vcSysAccess", "",
         "[SysLoadAccess.acc_Load_AccessControl] SQL Error reading \"vcSysAccess\".\r\""},
        {"group overrides", "", "DROP TABLE SYSGrpAccess",
         "[SysLoadAccess.acc_LoadAllAccess_Overrides] SQL Error loading access overrides. \""},
        {"user overrides", "", "DROP TABLE SYSUserAccess",
         "[SysLoadAccess.acc_LoadAllAccess_Overrides] SQL Error loading access overrides. \""},
        {"levels", "", "DROP TABLE SysRepAccessLevel",
         "[SysLoadAccess.acc_Load_RepAccess] SQL Error on SysRepAccessLevel: "},
        {"group levels", "", "DROP TABLE SYSGrpRepAccess",
         "[SysLoadAccess.acc_Load_RepAccess] SQL Error on SYSGrpRepAccess: "},
        {"user levels", "", "DROP TABLE SYSUserRepAccess",
         "[SysLoadAccess.acc_Load_RepAccess] SQL Error on SYSUserRepAccess: "},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case connects to databases of its own, because a table dropped for one would be
        // missing in the next.
        connectFresh(c.name, {point(QStringLiteral("UTL"), 1), c.commonSql}, {c.storeSql});
        // Cleared so that the text checked below can only come from this load.
        gErrorMsg.clear();

        EXPECT_FALSE(acc_LoadAccess(gCO, gBranch, gUserCode));
        EXPECT_TRUE(gErrorMsg.startsWith(c.message)) << gErrorMsg.toStdString();
        EXPECT_GT(gErrorMsg.size(), c.message.size()) << "the database's text follows";
        // The failure is reported by the return value and gErrorMsg alone; showing it is left to
        // the caller.
        EXPECT_TRUE(host.dialogs.empty());
    }
}

} // namespace
