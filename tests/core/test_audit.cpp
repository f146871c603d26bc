// The audit call: one row per call with the signed-in bank and user, the text stored as given, and
// no second attempt when the connection is gone.
#include "core/CoreForms.h"
#include "core/FormFields.h"
#include "sales/RPTListas.h"
#include "sales/SalesForms.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "tests/core/FormsDb.h"

using gvb::test::FormsDb;

namespace {

class Audit : public FormsDb {
protected:
    void SetUp() override {
        FormsDb::SetUp();
        signIn();   // aud writes: the server wants the caller's session
        exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('reloj_fecha', '2024-03-05'), ('reloj_hora', '10:20:30')");
    }
    TfrmRPTListas form;
};

TEST_F(Audit, OneRowPerCallWithBankUserAndText) {
    data->BDBANCA = "0001";
    data->cheuser2 = "jefe";
    const QString texts[] = {"Elimino el Usuario de Banca: PEDRO  Usuario: pedro  Banca: R1",
                             "Agencia O'Brien \\ con 'comillas' y \"dobles\"; DROP TABLE auditoria; --",
                             "Niño Ñandú €"};
    for (const QString& t : texts) form.elmiron(t);

    const auto r = rows("SELECT fecha, hora, banca, usuario, operacion, iporigen <> '' FROM auditoria ORDER BY id");
    ASSERT_EQ(r.size(), 3u);
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i][0], "2024-03-05");   // the server's clock, not the console's
        EXPECT_EQ(r[i][1], "10:20:30");
        EXPECT_EQ(r[i][2], "0001");
        EXPECT_EQ(r[i][3], "jefe");
        EXPECT_EQ(r[i][4], texts[i].toStdString());
        EXPECT_EQ(r[i][5], "1");           // the client's address as the server sees it
    }
}

TEST_F(Audit, AuditingInsideALoopOverQuery1KeepsItsRows) {
    gvb::Query* q = data->Query1;
    q->SQL.Clear();
    q->SQL.Add("SELECT 'R1' AS codigo_ban UNION ALL SELECT 'R2' UNION ALL SELECT 'R3'");
    ASSERT_TRUE(data->Ejecutar(q));
    ASSERT_GT(q->RecordCount(), 1);
    int seen = 0;
    for (; !q->Eof(); q->Next()) {
        form.elmiron("Reviso la Banca: " + q->FieldByName("codigo_ban").AsString());
        ++seen;
    }
    EXPECT_EQ(seen, q->RecordCount());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria"), std::to_string(seen));
}

TEST_F(Audit, UnreachableServerLosesTheRowAndStopsTheCaller) {
    auto p = db().consoleParams();
    p.port = 1;   // nothing listens there
    data->setConnectParams(p);
    gvb::ui::DialogRecorder rec;
    bool refilled = false;
    gvb::ui::guarded([&] {
        form.elmiron("Modifico la Agencia: A1");
        refilled = true;   // what a caller does after its audit call
    });
    EXPECT_FALSE(refilled);
    EXPECT_EQ(rec.count(gvb::ui::DialogEvent::Error), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria"), "0");
}

TEST_F(Audit, ConnectionDroppedWhileIdleWritesTheRowOnce) {
    killConnection();
    form.elmiron("Modifico la Agencia: A1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion = 'Modifico la Agencia: A1'"), "1");
}

TEST_F(Audit, GlobalInstanceServesWithoutBeingShown) {
    registerCoreForms();
    registerSalesForms();
    auto* made = gvb::ui::FormRegistry::instance().get("TfrmRPTListas");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made, frmRPTListas);
    EXPECT_EQ(frmRPTListas->Caption(), "Consulta de Jugadas General");
    gvb::forms::auditCall().elmiron("Activo la Agencia: A2");   // the way the core's writers reach it
    EXPECT_FALSE(frmRPTListas->isVisible());
    EXPECT_EQ(scalar("SELECT CONCAT(banca, '|', usuario, '|', operacion) FROM auditoria"),
              "0001|jefe|Activo la Agencia: A2");
}

}  // namespace
