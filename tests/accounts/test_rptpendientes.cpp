// The collector's sheet of pending balances: its print with the count and the fingerprint (golden
// file), and the fingerprint against known digests: it follows the listed codes, not the amounts.
#include "accounts/RPTPendientes.h"
#include "platform/Report.h"
#include "tests/accounts/DayRowsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using namespace gvb::test;

namespace {


class RPTPendientes : public DayRowsDb {
protected:
    // "Seguridad: " and the fingerprint of a sheet of group "01".
    QString groupSheet(gvb::report::PrintRecorder& printed) {
        show<TfrmRPTPendientes>([&](TfrmRPTPendientes& f) {
            f.fecha->setDate(kTicketDay);
            f.cGrupo->setCurrentIndex(f.cGrupo->findText("01 ", Qt::MatchStartsWith));
            f.cmdReporte->click();
        });
        return lineOf(printed, "Seguridad: ").simplified();
    }
};

TEST_F(RPTPendientes, SheetWithCountAndFingerprint) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("accounts", "rptpendientes");
    show<TfrmRPTPendientes>([&](TfrmRPTPendientes& f) {
        EXPECT_EQ(f.cGrupo->itemText(0), "Todos");
        EXPECT_EQ(f.cGrupo->itemText(1), "01 COBRADO");
        EXPECT_EQ(f.cLoteriaa->itemText(0), "Todos");
        f.fecha->setDate(kTicketDay);
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        goldenPrint(golden, printed);
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: 4");
        EXPECT_EQ(lineOf(printed, "Seguridad: ").simplified(),
                  "Seguridad: " + QString::fromStdString(scalar("SELECT SHA1('A1A11A111A2')")));
        // The same sheet again counts afresh.
        f.cmdReporte->click();
        EXPECT_EQ(lineOf(printed, "Total Items"), "Total Items ..: 4");
    });
    EXPECT_EQ(printed.last().document.title, "Saldos Pendientes al 05/12/2026");
    EXPECT_TRUE(golden.matches());
}

// A print-only report reads on the query thread: the window's events keep turning before the print.
TEST_F(RPTPendientes, TheReadKeepsTheWindowAnswering) {
    console(kHeadOffice);
    bool turned = false;
    std::optional<bool> turnedAtPrint;
    gvb::report::setPrintHook([&](const gvb::report::PrintJob&) {
        turnedAtPrint = turned;
        return true;
    });
    const auto restore = qScopeGuard([] { gvb::report::setPrintHook({}); });
    show<TfrmRPTPendientes>([&](TfrmRPTPendientes& f) {
        f.fecha->setDate(kTicketDay);
        QTimer::singleShot(0, &f, [&] { turned = true; });
        f.cmdReporte->click();
    });
    ASSERT_TRUE(turnedAtPrint.has_value());
    EXPECT_TRUE(*turnedAtPrint);
}

TEST_F(RPTPendientes, FingerprintFollowsTheListedCodesOnly) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    // A1 and A2: the digest of "A1A2".
    EXPECT_EQ(groupSheet(printed), "Seguridad: 23138e6d9223e8e5799c525e6986d87ec7060ed4");
    // Other amounts, the same agencies: the same fingerprint.
    exec("UPDATE historico_pendiente SET pendiente = 777.77, saldo = 1 WHERE fecha = '2026-12-05' AND cod_agencia = 'A1'");
    EXPECT_EQ(groupSheet(printed), "Seguridad: 23138e6d9223e8e5799c525e6986d87ec7060ed4");
    // One agency more (A3 of R3, listed last): "A1A2A3".
    exec("UPDATE agencias_banca SET grupo = '/01/' WHERE codigo_age = 'A3'");
    exec("INSERT INTO historico_pendiente (fecha, cod_agencia, cod_banca, pendiente, saldo) VALUES "
         "('2026-12-05', 'A3', 'R3', 15, 15)");
    EXPECT_EQ(groupSheet(printed), "Seguridad: 2e30ac8b7d61823108f0582e0dcc43ebbf2ee966");
    EXPECT_EQ(TfrmRPTPendientes::fingerprint(gvb::report::DataSet({"cod_agencia"})),
              "da39a3ee5e6b4b0d3255bfef95601890afd80709");   // nothing listed: the digest of ""
}

}  // namespace
