// How a network form's write ends, the project's way (call, showFailure, then the success text and
// the audit row only after an ok outcome), with a sub-bank console signed in for real: a refusal is
// shown once, the routine ran once and changed nothing, and the console audits nothing; a connection
// that is gone gives the lost-connection notice and never the success text; a connection the server
// dropped while idle is opened again and the routine still runs exactly once.
#include "core/Identity.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

using gvb::Retry;
using namespace gvb::test;

namespace {

const QString kDone = QStringLiteral("Proceso Finalizo Correctamente");
const QString kRefusal = QStringLiteral("La agencia tiene ventas hoy");

class NetworkCalls : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        // A writing routine as the network's are written: the session check, the identity, one
        // transaction, and a refusal after it has already changed a row.
        exec("CREATE OR REPLACE PROCEDURE t_red_renombra(IN p_banca TEXT, IN p_usuario TEXT, IN p_token TEXT, "
             "IN p_agencia TEXT) MODIFIES SQL DATA BEGIN "
             "CALL b_sesion_exige('t_red_renombra', 5); "
             "START TRANSACTION; "
             "UPDATE agencias_banca SET nombre_age = 'RENOMBRADA' WHERE codigo_age = p_agencia; "
             "CALL b_rechazo(p_banca, p_usuario, CONCAT('Renombro la Agencia -> ', p_agencia), "
             "'La agencia tiene ventas hoy'); "
             "END");
        exec("REPLACE INTO b_rutinas_acceso (rutina, acceso, derechos) VALUES ('t_red_renombra', 'consola', '5')");
        exec("CALL b_permisos_consola()");
        signInConsole(*data, kSubBank);
    }

    // What a form's save does: the call, the failure shown, or the success text and the audit row.
    void save(const QString& agency) {
        const TfrmData& d = *data;
        const gvb::Outcome r = data->call(Retry::Write, data->Query1, "t_red_renombra",
                                          {gvb::identity::bank(d), gvb::identity::cheuser2(d), gvb::identity::token(d), agency});
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        ShowMessage(kDone);
        data->audit("Renombro la Agencia -> " + agency);
    }

    std::string nameOf(const char* agency) {
        return scalar(std::string("SELECT nombre_age FROM agencias_banca WHERE codigo_age = ") + q(agency));
    }
    int ran() { return auditCount("Renombro la Agencia -> A11 | RECHAZADO%"); }
    int consoleAudits() { return auditCount("Renombro la Agencia -> A11"); }
    static int notices(const FormDriver& drive) {
        return static_cast<int>(drive.openedNames().count(QStringLiteral("TfrmNo_conexion")));
    }
};

TEST_F(NetworkCalls, RefusalIsShownOnceAndChangesNothing) {
    FormDriver drive;
    save("A11");
    EXPECT_EQ(boxes.texts(), QStringList{kRefusal});
    EXPECT_EQ(nameOf("A11"), "AGENCIA NORTE CENTRO");
    EXPECT_EQ(ran(), 1);
    EXPECT_EQ(consoleAudits(), 0);
    EXPECT_EQ(notices(drive), 0);
    // The refused attempt is on the trail under the console's bank and user.
    EXPECT_EQ(scalar("SELECT CONCAT(banca, '|', usuario) FROM auditoria WHERE operacion LIKE '%RECHAZADO%'"),
              "R11|redr");
}

TEST_F(NetworkCalls, ConnectionDroppedWhileIdleRunsTheRoutineOnce) {
    FormDriver drive;
    killConnection(data->Loteria);
    save("A11");
    EXPECT_EQ(boxes.texts(), QStringList{kRefusal});
    EXPECT_EQ(ran(), 1);
    EXPECT_EQ(consoleAudits(), 0);
    EXPECT_EQ(nameOf("A11"), "AGENCIA NORTE CENTRO");
    EXPECT_EQ(notices(drive), 0);
}

TEST_F(NetworkCalls, LostConnectionGivesTheNoticeAndNoSuccess) {
    FormDriver drive;
    // The server drops the connection and cannot be reached again.
    killConnection(data->Loteria);
    auto params = db().consoleParams();
    params.port = 1;
    data->setConnectParams(params);
    save("A11");
    EXPECT_EQ(notices(drive), 1);
    EXPECT_FALSE(boxes.texts().contains(kDone)) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(ran(), 0);
    EXPECT_EQ(consoleAudits(), 0);
    EXPECT_EQ(nameOf("A11"), "AGENCIA NORTE CENTRO");
}

}  // namespace
