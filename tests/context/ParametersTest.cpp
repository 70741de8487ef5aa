/*
 * Merges the parameter catalogue of the common database with the values stored in the store
 * database, and checks the result. par_LoadParameters reads the catalogue, then the overrides,
 * then the tax rates; a failure stops it there and leaves what the earlier steps loaded. The tests
 * read the outcome through sfkrv_GetParam, the gParameters list, the gParam_ arrays and gVatRates.
 * A load succeeds only if there is at least one tax rate, so tests that expect success seed one.
 */
#include "common/SysFuncKorvane.h"
#include "context/ContextEstate.h"
#include "context/SysLoadParams.h"

namespace {

class ParametersTest : public ContextEstate {
protected:
    // The rate goes into the SQL unquoted, as the text sfg_FloatToStr makes of it, while the code
    // is quoted. Both dates are fixed, and the tax rate test expects them back unchanged.
    static QString tax(int seqNo, const QString &code, double rate) {
        return QStringLiteral("INSERT INTO SysTax (SeqNo, TaxCode, TaxDesc, TaxRate, FromDate, ToDate) "
                              "VALUES (%1, %2, 'desc', %3, '2024/01/01', '2099/12/31')")
            .arg(QString::number(seqNo), QuotedStr(code), sfg_FloatToStr(rate));
    }
    // Without a rate the load returns false, even when all parameters were read.
    void seedOneTaxRate() const { seedStore({tax(1, QStringLiteral("S"), 15)}); }
};

// Catalogue and store rows, the company to load, and the value that sfkrv_GetParam must return for
// code and no. Catalogue type C is looked up as CO, type B as BRANCH, and type M by its module
// code.
struct OverrideCase {
    const char *name;
    QStringList catalogueRows;
    QStringList storeRows;
    QString company;
    QString code;
    int no;
    QString expected;
};

// Which stored rows reach which parameter.
TEST_F(ParametersTest, StoredValuesOverrideTheCatalogueByLevel) {
    const QString co = QStringLiteral("CO1");
    const QString br = QStringLiteral("BR1");
    const QString none;
    const QString glg = QStringLiteral("GLG");
    const QString stk = QStringLiteral("STK");
    // Each catalogue default differs from the value stored in the cases below, so the result shows
    // which of the two won: GLG 29 gives 4 from the catalogue and 6 from the store.
    const QStringList glg29{catalogue(QStringLiteral("M"), glg, 29, QStringLiteral("4"))};
    const QStringList stk5{catalogue(QStringLiteral("M"), stk, 5, QStringLiteral("A"))};
    const QStringList co40{catalogue(QStringLiteral("C"), none, 40, QStringLiteral("2"))};
    const QStringList br149{catalogue(QStringLiteral("B"), none, 149, QStringLiteral("N"))};
    const QString y = QStringLiteral("Y");
    // A stored row counts only at the level its parameter belongs to. GLG 29 takes the 6 from a
    // row without a branch and ignores one for BR1, while STK 5 does the reverse. Rows of another
    // company, branch, user or user group leave the default, and user group values need no
    // catalogue row.
    const std::vector<OverrideCase> cases{
        {"company-wide module at company level", glg29, {stored(co, none, glg, 29, "6")}, co, glg, 29, "6"},
        {"company-wide module ignores a branch row", glg29, {stored(co, br, glg, 29, "6")}, co, glg, 29, "4"},
        {"per-branch module ignores a company row", stk5, {stored(co, none, stk, 5, "B")}, co, stk, 5, "A"},
        {"per-branch module at branch level", stk5, {stored(co, br, stk, 5, "B")}, co, stk, 5, "B"},
        {"per-branch module ignores another branch", stk5, {stored(co, "BR2", stk, 5, "B")}, co, stk, 5, "A"},
        {"company parameter", co40, {stored(co, none, none, 40, "3")}, co, "CO", 40, "3"},
        {"another company's value", co40, {stored("CO2", none, none, 40, "3")}, co, "CO", 40, "2"},
        {"a user's own value is not a company value",
         co40,
         {stored(co, none, none, 40, "3", "BOB")},
         co,
         "CO",
         40,
         "2"},
        {"branch parameter", br149, {stored(co, br, none, 149, y)}, co, "BRANCH", 149, "Y"},
        {"branch parameter of another branch",
         br149,
         {stored(co, "BR2", none, 149, y)},
         co,
         "BRANCH",
         149,
         "N"},
        {"user group value",
         {},
         {"INSERT INTO SYSGrpParam (CO, UserGroup, ParamNo, ParamValue) VALUES ('CO1', '', 7, 'G')"},
         co,
         "USER",
         7,
         "G"},
        {"another user group's value",
         {},
         {"INSERT INTO SYSGrpParam (CO, UserGroup, ParamNo, ParamValue) VALUES ('CO1', 'MGR', 7, 'G')"},
         co,
         "USER",
         7,
         ""},
        {"company code holding a quote", co40, {stored("O'K", none, none, 40, "3")}, "O'K", "CO", 40, "3"},
    };
    // Once is enough, because the loop does not clear SysTax.
    seedOneTaxRate();
    for (const OverrideCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows from the case before could supply a value this case expects to be absent, so all
        // three parameter tables are emptied.
        seedCommon({QStringLiteral("DELETE FROM vcSysParmControl")});
        seedStore({QStringLiteral("DELETE FROM SYSParameter"), QStringLiteral("DELETE FROM SYSGrpParam")});
        seedCommon(c.catalogueRows);
        seedStore(c.storeRows);
        EXPECT_TRUE(par_LoadParameters(c.company, QStringLiteral("BR1"))) << gErrorMsg.toStdString();
        EXPECT_EQ(sfkrv_GetParam(c.code, c.no), c.expected);
        // par_CO holds the company passed to the load, even when it differs from gCO as O'K does.
        EXPECT_EQ(par_CO, c.company);
    }
}

// A stored value without a catalogue row is not lost: GLG 77 is added after the catalogue's
// entries, with an empty name because only the catalogue has names.
TEST_F(ParametersTest, OverrideMissingFromTheCatalogueIsAppendedUnnamed) {
    seedCommon({catalogue(QStringLiteral("C"), QString(), 40, QStringLiteral("2"),
                          QStringLiteral("Cost decimals"))});
    seedStore({stored(QStringLiteral("CO1"), QString(), QStringLiteral("GLG"), 77, QStringLiteral("Z")),
               tax(1, QStringLiteral("S"), 15)});
    ASSERT_TRUE(par_LoadParameters(gCO, gBranch));
    // Must end the test on failure, since both entries are indexed below.
    ASSERT_EQ(gParameters.size(), 2u);
    EXPECT_EQ(gParameters[0]->ParamName, QStringLiteral("Cost decimals"));
    const TParameter &added = *gParameters[1];
    EXPECT_EQ(added.ParamCode, QStringLiteral("GLG"));
    EXPECT_EQ(added.ParamNo, 77);
    EXPECT_EQ(added.ParamName, QString());
    EXPECT_EQ(added.ParamValue, QStringLiteral("Z"));
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("GLG"), 77), QStringLiteral("Z"));
    EXPECT_EQ(gParam_GLG[77], QStringLiteral("Z"));
}

// The working dictionary compares codes exactly while the lookup ignores letter case.
TEST_F(ParametersTest, OverrideInAnotherLetterCaseIsASecondEntry) {
    seedCommon({catalogue(QStringLiteral("M"), QStringLiteral("GLG"), 29, QStringLiteral("4"))});
    seedStore({stored(QStringLiteral("CO1"), QString(), QStringLiteral("glg"), 29, QStringLiteral("6")),
               tax(1, QStringLiteral("S"), 15)});
    ASSERT_TRUE(par_LoadParameters(gCO, gBranch));
    ASSERT_EQ(gParameters.size(), 2u);
    EXPECT_EQ(gParameters[0]->ParamValue, QStringLiteral("4"));
    EXPECT_EQ(gParameters[1]->ParamCode, QStringLiteral("glg"));
    // The lookup returns the first entry that matches, the catalogue's GLG with 4, while the array
    // holds the 6 of the glg entry, so the two ways of reading disagree here.
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("GLG"), 29), QStringLiteral("4"));
    EXPECT_EQ(gParam_GLG[29], QStringLiteral("6"));
}

TEST_F(ParametersTest, LegacyArraysTakeNumbersOneTo300OfKnownCodes) {
    // No row below has number 2, so this value shows whether a load clears the array.
    gParam_STK[2] = QStringLiteral("earlier login");
    // The numbers 0 and 301 lie just outside the range the arrays take, 1 and 300 on its edges.
    // The padded VIP code must still reach its array.
    seedCommon({catalogue(QStringLiteral("M"), QStringLiteral("STK"), 0, QStringLiteral("zero")),
                catalogue(QStringLiteral("M"), QStringLiteral("STK"), 1, QStringLiteral("first")),
                catalogue(QStringLiteral("M"), QStringLiteral("STK"), 300, QStringLiteral("last")),
                catalogue(QStringLiteral("M"), QStringLiteral("STK"), 301, QStringLiteral("beyond")),
                catalogue(QStringLiteral("M"), QStringLiteral(" VIP "), 3, QStringLiteral("vip")),
                catalogue(QStringLiteral("M"), QStringLiteral("XYZ"), 3, QStringLiteral("unknown")),
                catalogue(QStringLiteral("B"), QStringLiteral("STK"), 3, QStringLiteral("branch")),
                catalogue(QStringLiteral("U"), QString(), 3, QStringLiteral("user"))});
    seedOneTaxRate();
    ASSERT_TRUE(par_LoadParameters(gCO, gBranch)) << gErrorMsg.toStdString();

    // All eight rows stay in the list, including those that no array takes, so the lookup still
    // finds STK 0, STK 301 and XYZ 3.
    EXPECT_EQ(gParameters.size(), 8u);
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("STK"), 0), QStringLiteral("zero"));
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("STK"), 301), QStringLiteral("beyond"));
    EXPECT_EQ(gParam_STK[1], QStringLiteral("first"));
    EXPECT_EQ(gParam_STK[300], QStringLiteral("last"));
    // The load writes only the elements it has values for; the others keep what an earlier load
    // put there.
    EXPECT_EQ(gParam_STK[2], QStringLiteral("earlier login"));
    // The row with number 3 has type B, so it goes to the branch array despite its STK module
    // code: the type decides before the module does.
    EXPECT_EQ(gParam_STK[3], QString());
    EXPECT_EQ(gParam_VIP[3], QStringLiteral("vip"));
    EXPECT_EQ(gParam_Branch[3], QStringLiteral("branch"));
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("USER"), 3), QStringLiteral("user"));
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("XYZ"), 3), QStringLiteral("unknown"));
}

TEST_F(ParametersTest, TaxRatesInSeqNoOrder) {
    // The rate with SeqNo 2 is inserted first, so the expected order cannot come from the order of
    // insertion.
    seedStore({tax(2, QStringLiteral("Z"), 0), tax(1, QStringLiteral("S"), 15.5)});
    ASSERT_TRUE(par_LoadParameters(gCO, gBranch));
    ASSERT_EQ(gVatRates.size(), 2u);
    EXPECT_EQ(gVatRates[0]->VATCode, QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(gVatRates[0]->VATRate, 15.5);
    EXPECT_EQ(gVatRates[0]->FromDate, QStringLiteral("2024/01/01"));
    EXPECT_EQ(gVatRates[0]->ToDate, QStringLiteral("2099/12/31"));
    EXPECT_EQ(gVatRates[1]->VATCode, QStringLiteral("Z"));
}

TEST_F(ParametersTest, NoTaxRatesFailsWithTheParametersLoaded) {
    seedCommon({catalogue(QStringLiteral("C"), QString(), 40, QStringLiteral("2"))});
    seedStore({stored(QStringLiteral("CO1"), QString(), QString(), 40, QStringLiteral("3"))});
    // A leftover rate, so that the empty list below proves that the load clears it.
    gVatRates.push_back(std::make_unique<TVatRate>());
    EXPECT_FALSE(par_LoadParameters(gCO, gBranch));
    EXPECT_EQ(gErrorMsg, QStringLiteral("NO VAT Rates Found."));
    EXPECT_TRUE(gVatRates.empty());
    // The stored 3 has already replaced the default 2, in both the list and the array, by the time
    // the missing rates make the load fail.
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("CO"), 40), QStringLiteral("3"));
    EXPECT_EQ(gParam_CO[40], QStringLiteral("3"));
}

// The statement that breaks one read, how the error text begins, and how many parameters remain,
// which shows how far the load got.
struct FailureCase {
    const char *name;
    QString commonSql;
    QString storeSql;
    QString messageStart;
    size_t parametersLeft;
};

TEST_F(ParametersTest, ReadFailuresSetTheErrorTextAndLeaveTheArrays) {
    // The counts follow the steps: 0 when the catalogue fails, 1 when only its CO 40 was read, and
    // 2 once the stored GLG 9 was added. A catalogue row with an empty type is not skipped but
    // fails the whole read.
    const std::vector<FailureCase> cases{
        {"catalogue", "DROP TABLE vcSysParmControl", "",
         "[SysLoadParams.par_Load_ParamControl] SQL Error reading \"vcSysParmControl\".\r\"", 0},
        {"catalogue row without a type", "UPDATE vcSysParmControl SET ParmType = ''", "",
         "[SysLoadParams.par_Load_ParamControl] SQL Error reading \"vcSysParmControl\".\r\"", 0},
        {"overrides", "", "DROP TABLE SYSGrpParam",
         "[SysLoadParams.par_LoadAllParam_Overrides] SQL Error loading parameter overrides. \"", 1},
        {"tax rates", "", "DROP TABLE SysTax",
         "[SysLoadParams.par_LoadVATRates] SQL Error reading \"SysTax\".\r\"", 2},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases drop tables, so each works on new databases; the statement that breaks the
        // read runs last, after the rows are in place.
        connectFresh(c.name,
                     {catalogue(QStringLiteral("C"), QString(), 40, QStringLiteral("2")), c.commonSql},
                     {stored(QStringLiteral("CO1"), QString(), QStringLiteral("GLG"), 9, QStringLiteral("Y")),
                      c.storeSql});
        gParam_CO[40] = QStringLiteral("earlier login");

        EXPECT_FALSE(par_LoadParameters(gCO, gBranch));
        // Only the start and the closing quote are fixed; the error's own text stands between
        // them.
        EXPECT_TRUE(gErrorMsg.startsWith(c.messageStart)) << gErrorMsg.toStdString();
        EXPECT_TRUE(gErrorMsg.endsWith(QStringLiteral("\"."))) << gErrorMsg.toStdString();
        EXPECT_EQ(gParameters.size(), c.parametersLeft);
        // With two parameters left the merge was complete and only the tax rates failed, so the
        // old array value is checked just for the earlier failures.
        if (c.parametersLeft < 2) {
            EXPECT_EQ(gParam_CO[40], QStringLiteral("earlier login"));
        }
        // These failures are reported by the false result and gErrorMsg alone, without the dialog
        // and exception that the sli_ loaders use.
        EXPECT_TRUE(host.dialogs.empty());
    }
}

} // namespace
