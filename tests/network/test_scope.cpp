// What a console may see of the network: the head office's and a sub-bank console's statements of
// the pickers, the agency list and the groups, each as text and run on the network fixture through
// the console's own account: the head office sees everything, R11 exactly its sub-tree (its own
// code only where the statement adds it) and never a code outside it.
#include "core/base/Data.h"
#include "core/base/Scope.h"
#include "tests/network/NetworkForms.h"

#include <memory>

using gvb::Retry;
using namespace gvb::test;
namespace scope = gvb::scope;

namespace {

// Each test reaches the database twice: through the fixture's own helpers (rows, exec), and
// through this second TfrmData connection made with the console's parameters. Every statement
// under test runs on the second connection, so its results are what that console's account may
// actually read. signInConsole switches the identity on that same connection partway through a
// test.
class ScopeStatements : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        // A fatal failure in the base SetUp leaves no database to connect to, so SetUp stops here
        // rather than failing again on db().
        if (HasFatalFailure()) return;
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        // ASSERT_TRUE ends the test at once when the console cannot connect, and reports the
        // connection's own error text, so no later check runs on a dead connection.
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
    }
    // Dropping the connection here means each test gets a fresh one from SetUp, with no identity
    // left over from a previous signInConsole.
    void TearDown() override { data.reset(); }

    // The values of one column of a statement run as the console, sorted.
    QStringList run(const QString& sql, const char* column) {
        // A statement the server rejects records a non-fatal failure that shows both the error and
        // the SQL text. The empty list returned next also makes the caller's comparison fail,
        // instead of reading from a cursor that never opened.
        const auto r = data->select(Retry::Read, data->Query1, sql);
        EXPECT_TRUE(r) << r.text().toStdString() << "\n" << sql.toStdString();
        QStringList l;
        if (!r) return l;
        // Reads from the current row to Eof on Query1, taking the named column as text; a column
        // name not in the result shows up through FieldByName, not here.
        for (; !data->Query1->Eof(); data->Query1->Next()) l << data->Query1->FieldByName(column).AsString();
        // Sorting makes every comparison independent of the server's row order, so the sub-bank's
        // receivers compare equal to {"R11", "R111", "R1111"} whatever order the server returns.
        l.sort();
        return l;
    }
    // Gives the reference answer through the fixture's rows helper instead of the console's
    // connection. Only the first column is kept, and it is sorted as run does, so the two lists
    // compare element by element.
    QStringList all(const std::string& sql) {
        QStringList l;
        for (const auto& row : rows(sql)) l << QString::fromStdString(row[0]);
        l.sort();
        return l;
    }

    std::unique_ptr<TfrmData> data;
};

// The R11 sub-tree in the network fixture, sorted to match run: R11 itself and its two
// descendants. Below that, the agencies hanging from that sub-tree.
const QStringList kR11Tree{"R11", "R111", "R1111"};
const QStringList kR11Agencies{"A11", "A111", "A1111"};

// At the head office, ExtraRow gives the same unfiltered text, because there is no own code to
// leave out of the statement.
TEST_F(ScopeStatements, ReceiverPicker) {
    signInConsole(*data, kHeadOffice);
    EXPECT_EQ(scope::receiverPicker(*data), "SELECT codigo_ban,nombre_ban FROM datos_banca");
    EXPECT_EQ(scope::receiverPicker(*data, scope::Own::ExtraRow), "SELECT codigo_ban,nombre_ban FROM datos_banca");
    EXPECT_EQ(run(scope::receiverPicker(*data), "codigo_ban"), all("SELECT codigo_ban FROM datos_banca"));
    // The start value is the all-receivers text at the head office. At a sub-bank it is the
    // console's own code followed by a space.
    EXPECT_EQ(scope::receiverStart(*data, scope::kAllReceivers), "Todos ");

    signInConsole(*data, kSubBank);
    EXPECT_EQ(scope::receiverPicker(*data),
              "SELECT codigo_ban,nombre_ban FROM datos_banca where codigo_ban='R11' or esmirec(codigo_ban,'R11')='SI'");
    // esmirec(...)='SI' alone gives the descendants. The explicit codigo_ban='R11' adds R11
    // itself, so three codes come back.
    EXPECT_EQ(run(scope::receiverPicker(*data), "codigo_ban"), kR11Tree);
    // Without its own code, which the picker then offers as its extra first row.
    EXPECT_EQ(scope::receiverPicker(*data, scope::Own::ExtraRow),
              "SELECT codigo_ban,nombre_ban FROM datos_banca where esmirec(codigo_ban,'R11')='SI'");
    // Leaving out the own code gives two rows: R111 and R1111.
    EXPECT_EQ(run(scope::receiverPicker(*data, scope::Own::ExtraRow), "codigo_ban"), (QStringList{"R111", "R1111"}));
    EXPECT_EQ(scope::receiverStart(*data, scope::kAllReceivers), "R11 ");

    // A bank code that tries to widen the statement stays a value.
    data->BDBANCA = "R11' OR '1'='1";
    // If the text were pasted into the statement as it stands, the OR would match every row. The
    // empty result shows the whole text was compared as one bank code, and no bank has that code.
    EXPECT_EQ(run(scope::receiverPicker(*data), "codigo_ban"), QStringList{});
}

TEST_F(ScopeStatements, AgencyPicker) {
    signInConsole(*data, kHeadOffice);
    EXPECT_EQ(scope::agencyPicker(*data), "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");
    EXPECT_EQ(run(scope::agencyPicker(*data), "codigo_age"), all("SELECT codigo_age FROM agencias_banca"));
    // A receiver choice: its direct agencies; "all" every agency.
    EXPECT_EQ(scope::agenciesOfReceiver(*data, "R1 NORTE", scope::kAllReceivers),
              "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban='R1'");
    // The receiver's code is read from the picker's text up to the first space: "R1 NORTE" gives
    // R1. Only R1's direct agency A1 comes back, and none of the agencies further down its tree.
    EXPECT_EQ(run(scope::agenciesOfReceiver(*data, "R1 NORTE", scope::kAllReceivers), "codigo_age"), QStringList{"A1"});
    EXPECT_EQ(scope::agenciesOfReceiver(*data, "Todos ", scope::kAllReceivers), scope::agencyPicker(*data));
    EXPECT_EQ(scope::agenciesOfReceiver(*data, "TODOS ", scope::kAllReceiversUpper), scope::agencyPicker(*data));
    EXPECT_EQ(scope::agenciesOfReceiver(*data, "", scope::kAllReceivers), scope::agencyPicker(*data));

    signInConsole(*data, kSubBank);
    EXPECT_EQ(scope::agencyPicker(*data),
              "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE esmiag(CODigo_AGE,'R11')='SI'");
    // esmiag with 'R11' keeps the agencies anywhere in R11's sub-tree: A11, A111 and A1111.
    EXPECT_EQ(run(scope::agencyPicker(*data), "codigo_age"), kR11Agencies);
    // "All" at a sub-bank console is its own direct agencies; a chosen sub-bank its direct ones.
    EXPECT_EQ(scope::agenciesOfReceiver(*data, "Todos ", scope::kAllReceivers),
              "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban='R11'");
    // At a sub-bank, "all" narrows to the console's direct agencies, so only A11 comes back and
    // the agencies deeper in the tree do not.
    EXPECT_EQ(run(scope::agenciesOfReceiver(*data, "Todos ", scope::kAllReceivers), "codigo_age"), QStringList{"A11"});
    // The code is read from "R1111 CENTRO UNO A" up to the first space, which gives R1111, so the
    // answer is that receiver's direct agency A1111.
    EXPECT_EQ(run(scope::agenciesOfReceiver(*data, "R1111 CENTRO UNO A", scope::kAllReceivers), "codigo_age"),
              QStringList{"A1111"});
}

TEST_F(ScopeStatements, AgenciesOfASubTree) {
    // What a re-settlement reaches: the whole sub-tree of the choice, not only its direct agencies.
    signInConsole(*data, kHeadOffice);
    // Unlike agenciesOfReceiver, the choice is matched with esmiag over its whole sub-tree, and
    // the rows are ordered by agency code.
    EXPECT_EQ(scope::agenciesOfSubTree(*data, "R1", scope::kAllReceivers),
              "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE esmiag(codigo_age,'R1')='SI' "
              "ORDER BY codigo_age");
    // Choosing R1 reaches four agencies: A1 directly, plus A11, A111 and A1111 below it.
    EXPECT_EQ(run(scope::agenciesOfSubTree(*data, "R1", scope::kAllReceivers), "codigo_age"),
              (QStringList{"A1", "A11", "A111", "A1111"}));
    EXPECT_EQ(run(scope::agenciesOfSubTree(*data, "Todos", QStringLiteral("Todos")), "codigo_age"),
              all("SELECT codigo_age FROM agencias_banca ORDER BY codigo_age"));
    signInConsole(*data, kSubBank);
    // At the sub-bank, "all" is bounded by R11's sub-tree, not by the whole network.
    EXPECT_EQ(run(scope::agenciesOfSubTree(*data, "Todos", QStringLiteral("Todos")), "codigo_age"), kR11Agencies);
    // Choosing R111 gives the part of R11's tree below R111: A111 and A1111.
    EXPECT_EQ(run(scope::agenciesOfSubTree(*data, "R111", QStringLiteral("Todos")), "codigo_age"),
              (QStringList{"A111", "A1111"}));
}

TEST_F(ScopeStatements, AgencyList) {
    // Statements are compared as text, so this column list has to match the one scope builds
    // character for character, including the per-agency function columns.
    const QString cols =
        "SELECT cobrador_age,codigo_ban,grupo,codigo_age,nombre_age,estado_age,zona,b_age_avg_ter(codigo_age) as xter,"
        "b_age_avg_por(codigo_age) as xtri,b_age_avg_gan(codigo_age) as xgan,config FROM agencias_banca";
    signInConsole(*data, kHeadOffice);
    // A status adds its own where clause. An empty status leaves only the order by.
    EXPECT_EQ(scope::agencyList(*data, "A"), cols + " where estado_age='A' order by codigo_ban,codigo_age");
    EXPECT_EQ(scope::agencyList(*data, ""), cols + " order by codigo_ban,codigo_age");
    EXPECT_EQ(run(scope::agencyList(*data, ""), "codigo_age"), all("SELECT codigo_age FROM agencias_banca"));
    // In the fixture, A3 is the one agency with status D.
    EXPECT_EQ(run(scope::agencyList(*data, "D"), "codigo_age"), QStringList{"A3"});
    EXPECT_EQ(run(scope::agencyListAllColumns(*data, "D"), "codigo_age"), QStringList{"A3"});
    // The arguments are status, bank prefix, agency prefix and name prefix. The typed prefixes sit
    // inside one parenthesis; the status goes after it, outside.
    EXPECT_EQ(scope::agencySearch(*data, "A", "", "A1", ""),
              "SELECT codigo_ban,grupo,codigo_age,nombre_age,estado_age,zona FROM agencias_banca where codigo_age<>'' "
              "and (codigo_age like 'A1%') and estado_age='A'");
    // With the agency prefix A1, like 'A1%' matches A1, A11, A111 and A1111.
    EXPECT_EQ(run(scope::agencySearch(*data, "", "", "A1", ""), "codigo_age"),
              (QStringList{"A1", "A11", "A111", "A1111"}));
    EXPECT_EQ(scope::agencySearch(*data, "", "R1", "", "agencia"),
              "SELECT codigo_ban,grupo,codigo_age,nombre_age,estado_age,zona FROM agencias_banca where codigo_age<>'' "
              "and (codigo_ban like 'R1%' and nombre_age like 'agencia%')");
    // The bank prefix R1 also covers R11, R111 and R1111. The lower-case "agencia" still matches
    // the upper-case agency names.
    EXPECT_EQ(run(scope::agencySearchAllColumns(*data, "", "R1", "", "agencia"), "codigo_age"),
              (QStringList{"A1", "A11", "A111", "A1111"}));
    // Typed text matches itself: "%" is no wildcard.
    EXPECT_EQ(run(scope::agencySearch(*data, "", "", "%", ""), "codigo_age"), QStringList{});
    // Printing at the head office takes five columns and no filter when the status is empty.
    EXPECT_EQ(scope::agencyPrint(*data, ""),
              "SELECT codigo_ban,grupo,codigo_age,nombre_age,estado_age FROM agencias_banca");

    signInConsole(*data, kSubBank);
    // The scope clause opens with WHERE, and the status is joined to it with and.
    EXPECT_EQ(scope::agencyList(*data, "A"),
              cols + " WHERE esmiag(codigo_age,'R11')='SI' and estado_age='A' order by codigo_ban,codigo_age");
    EXPECT_EQ(scope::agencyListAllColumns(*data, ""),
              "SELECT * FROM agencias_banca WHERE esmiag(codigo_age,'R11')='SI' order by codigo_ban,codigo_age");
    EXPECT_EQ(run(scope::agencyList(*data, ""), "codigo_age"), kR11Agencies);
    EXPECT_EQ(run(scope::agencyListAllColumns(*data, ""), "codigo_age"), kR11Agencies);
    // The typed conditions follow the scope clause inside their own parenthesis, so no condition
    // built from them can reach rows outside the scope.
    EXPECT_EQ(scope::agencySearch(*data, "", "", "A1", ""),
              "SELECT codigo_ban,grupo,codigo_age,nombre_age,estado_age,zona FROM agencias_banca "
              "WHERE esmiag(codigo_age,'R11')='SI' and (codigo_age like 'A1%')");
    // A search never leaves the sub-tree, whatever is typed.
    EXPECT_EQ(run(scope::agencySearch(*data, "", "", "A1", ""), "codigo_age"), kR11Agencies);
    // The prefix R1 would match R1's own agency at the head office. Here the scope clause drops
    // it, leaving R11's three agencies.
    EXPECT_EQ(run(scope::agencySearch(*data, "", "R1", "", ""), "codigo_age"), kR11Agencies);
    // R2 lies outside R11's tree, so nothing is returned.
    EXPECT_EQ(run(scope::agencySearchAllColumns(*data, "", "R2", "", ""), "codigo_age"), QStringList{});
    // The quote and the OR are taken as part of the name prefix, which no agency name starts with.
    EXPECT_EQ(run(scope::agencySearch(*data, "", "", "", "agencia' or '1'='1"), "codigo_age"), QStringList{});
    // The print lists the console's direct agencies only.
    EXPECT_EQ(scope::agencyPrint(*data, "A"), "SELECT * FROM agencias_banca WHERE codigo_ban='R11' and estado_age='A'");
    // The print filters on codigo_ban='R11', so only the direct agency A11 comes back.
    EXPECT_EQ(run(scope::agencyPrint(*data, ""), "codigo_age"), QStringList{"A11"});
}

TEST_F(ScopeStatements, AgencyOwners) {
    signInConsole(*data, kHeadOffice);
    // Only receivers for which b_rec_age_dir gives 1 are listed.
    EXPECT_EQ(scope::agencyOwners(*data), "Select * from datos_banca where b_rec_age_dir(codigo_ban)=1");
    // R12 owns no agencies directly, so it is missing from the owners.
    EXPECT_FALSE(run(scope::agencyOwners(*data), "codigo_ban").contains("R12"));

    signInConsole(*data, kSubBank);
    EXPECT_EQ(scope::agencyOwners(*data),
              "SELECT * from datos_banca where (b_rec_age_dir(codigo_ban)=1 and esmirec(codigo_ban,'R11')='SI') or "
              "(codigo_ban='R11' and b_rec_age_dir(codigo_ban)=1)");
    // Each of R11, R111 and R1111 owns a direct agency, so all three pass the b_rec_age_dir test.
    EXPECT_EQ(run(scope::agencyOwners(*data), "codigo_ban"), kR11Tree);
}

TEST_F(ScopeStatements, GroupList) {
    signInConsole(*data, kHeadOffice);
    // The group's bank is compared with the console's bank code, which is '0001' at the head
    // office. cobra reads "cobranza" from grupo_data through exjs, and IFNULL turns a missing
    // value into '0'.
    EXPECT_EQ(scope::groupList(*data),
              "SELECT grupo, descripcion, IFNULL(exjs(grupo_data,'cobranza'),'0') cobra FROM grupos_agencias WHERE "
              "banca='0001'");
    EXPECT_EQ(run(scope::groupList(*data), "grupo"), (QStringList{"01", "07"}));
    // The values are sorted separately from the group codes, so this shows only that one of the
    // two groups is collected and the other is not.
    EXPECT_EQ(run(scope::groupList(*data), "cobra"), (QStringList{"0", "1"}));
    // groupChoices at the head office has no bank filter, so group 11 of R11 is offered as well.
    EXPECT_EQ(scope::groupChoices(*data), "SELECT * FROM grupos_agencias");
    EXPECT_EQ(scope::groupChoices(*data, scope::GroupColumns::Code), "SELECT grupo FROM grupos_agencias");
    EXPECT_EQ(run(scope::groupChoices(*data), "grupo"), (QStringList{"01", "07", "11"}));

    signInConsole(*data, kSubBank);
    EXPECT_EQ(scope::groupList(*data),
              "SELECT grupo, descripcion, IFNULL(exjs(grupo_data,'cobranza'),'0') cobra FROM grupos_agencias WHERE "
              "banca='R11'");
    // R11's group has no "cobranza": it counts as not collected.
    EXPECT_EQ(run(scope::groupList(*data), "grupo"), QStringList{"11"});
    EXPECT_EQ(run(scope::groupList(*data), "cobra"), QStringList{"0"});
    // The two column modes spell the clause differently, "where" against "WHERE". Since the texts
    // are compared exactly, the case matters.
    EXPECT_EQ(scope::groupChoices(*data), "SELECT * FROM grupos_agencias where banca='R11'");
    EXPECT_EQ(scope::groupChoices(*data, scope::GroupColumns::Code), "SELECT grupo FROM grupos_agencias WHERE banca='R11'");
    EXPECT_EQ(run(scope::groupChoices(*data, scope::GroupColumns::Code), "grupo"), QStringList{"11"});
}

TEST_F(ScopeStatements, CollectorChoices) {
    // The fixture already holds C1 (head office) and C11 (R11). This adds one collector below R11,
    // one at R11's parent R1 and one at R2.
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob) VALUES ('C111', 'R111', 'ANA'), "
         "('C1B', 'R1', 'EVA'), ('C2', 'R2', 'SUR')");
    signInConsole(*data, kHeadOffice);
    EXPECT_EQ(scope::collectorChoices(*data), "SELECT codigo_cob, nombres_cob FROM cobrador_banca");
    // The head office gets every collector, the fixture's and the three added here.
    EXPECT_EQ(run(scope::collectorChoices(*data), "codigo_cob"), (QStringList{"C1", "C11", "C111", "C1B", "C2"}));

    signInConsole(*data, kSubBank);
    EXPECT_EQ(scope::collectorChoices(*data), "SELECT codigo_cob, nombres_cob FROM cobrador_banca WHERE "
                                              "codigo_ban='R11' or esmirec(codigo_ban,'R11')='SI'");
    // C1B belongs to R11's parent R1 and C2 to R2, so only the sub-tree's C11 and C111 remain.
    EXPECT_EQ(run(scope::collectorChoices(*data), "codigo_cob"), (QStringList{"C11", "C111"}));
}

TEST_F(ScopeStatements, CollectorList) {
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob) VALUES ('C111', 'R111', 'ANA'), "
         "('C1B', 'R1', 'EVA'), ('C2', 'R2', 'SUR')");
    signInConsole(*data, kHeadOffice);
    // false keeps only the console's own bank, which is '0001' at the head office, so only C1
    // matches.
    EXPECT_EQ(scope::collectorList(*data, false), "SELECT * FROM cobrador_banca WHERE codigo_ban='0001'");
    EXPECT_EQ(run(scope::collectorList(*data, false), "codigo_cob"), QStringList{"C1"});
    EXPECT_EQ(scope::collectorList(*data, true), "SELECT * FROM cobrador_banca");
    EXPECT_EQ(run(scope::collectorList(*data, true), "codigo_cob"), (QStringList{"C1", "C11", "C111", "C1B", "C2"}));

    signInConsole(*data, kSubBank);
    EXPECT_EQ(run(scope::collectorList(*data, false), "codigo_cob"), QStringList{"C11"});
    // The sub-tree condition is wrapped in parentheses, so any condition joined after it cannot
    // loosen it.
    EXPECT_EQ(scope::collectorList(*data, true), "SELECT * FROM cobrador_banca WHERE (codigo_ban='R11' or "
                                                 "esmirec(codigo_ban,'R11')='SI')");
    // With the sub-tree included, the sub-bank sees C11 and C111, but still not C1B of the parent
    // R1.
    EXPECT_EQ(run(scope::collectorList(*data, true), "codigo_cob"), (QStringList{"C11", "C111"}));
}

TEST(ScopeTexts, AllTextsAreExact) {
    EXPECT_TRUE(scope::meansAll("Todos ", scope::kAllReceivers));
    EXPECT_TRUE(scope::meansAll("", scope::kAllReceivers));
    EXPECT_FALSE(scope::meansAll("Todos", scope::kAllReceivers));
    EXPECT_FALSE(scope::meansAll("TODOS ", scope::kAllReceivers));
    // The other "all" texts are pinned exactly, since callers compare picker texts against them
    // character for character.
    EXPECT_EQ(scope::kAllAgencies, "TODAS ");
    EXPECT_EQ(scope::kAllLotteries, "TT");
}

}  // namespace
