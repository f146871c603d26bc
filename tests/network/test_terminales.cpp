// The terminal authorisation forms, the mobile devices' withdrawal, the small sales devices' list
// and maintenance, and the combination of two agencies, driven as a user would on the network
// fixture, at the head office and at the sub-bank R11.
#include "core/ListPicker.h"
#include "network/Autorizar.h"
#include "network/CombiAge.h"
#include "network/Desauto_phone.h"
#include "network/Desautorizar.h"
#include "network/Seria_maq.h"
#include "network/Seria_maqman.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/Db.h"
#include "platform/base/SqlScript.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <optional>
#include <vector>

namespace gvb::test {
namespace {

// SetUp adds mobile devices (seriales_app) and small sales machines (seriales_maq) to the network
// fixture. A single FormDriver serves every step of a test, in the order the forms open.
class TerminalForms : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        // Devices 1 and 2 belong to A111, one of them with no last connection, and device 3
        // belongs to A1.
        exec("INSERT INTO seriales_app (id, imei, quien, fecha_aut, fecha_ult_con, cod_agencia) VALUES "
             "(1, '350000000000001', 'red', '2026-12-01 09:00:00', NULL, 'A111'), "
             "(2, '350000000000002', 'red', '2026-12-01 09:00:00', '2026-12-13 18:00:00', 'A111'), "
             "(3, '350000000000003', 'red', '2026-12-02 09:00:00', NULL, 'A1')");
        // One machine in each of the statuses A, P and T, at A1, A111 and A2.
        exec("INSERT INTO seriales_maq (id, serial, cod_agencia, estado) VALUES "
             "(1, 'MAQ-0001', 'A1', 'A'), (2, 'MAQ-0002', 'A111', 'P'), (3, 'XR-77', 'A2', 'T')");
    }

    // The next agency picker chooses `code` (closes without a choice when it is not listed); the
    // codes it listed go to *listed.
    void pickAgency(const QString& code, QStringList* listed = nullptr) {
        // The handler runs later, inside the picker's ShowModal, so the code is captured by value.
        // flushPending loads the grid's rows before they are read. When the code is not in column
        // 0, Elegir is never called and the picker closes without a choice.
        drive.when(QStringLiteral("TfrmBuscoAge"), [code, listed](TForm& f) {
            auto& p = dynamic_cast<gvb::ListPicker&>(f);
            p.Tabla->flushPending();
            QStringList codes;
            int chosen = -1;
            for (int r = 0; r < p.Tabla->RowCount(); ++r) {
                codes << p.Tabla->text(0, r);
                if (p.Tabla->text(0, r) == code) chosen = r;
            }
            if (listed) *listed = codes;
            if (chosen >= 0) p.Elegir(chosen);
        });
    }
    static QStringList column(ui::Grid& g, const QString& name) {
        QStringList l;
        for (int r = 0; r < g.RowCount(); ++r) l << g.text(name, r);
        return l;
    }
    std::string serials() {
        // GROUP_CONCAT gives NULL over no rows, and IFNULL turns that into '' for an empty table.
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(codigo, '@', cod_agencia) ORDER BY id), '') FROM seriales_age");
    }
    std::string machines() {
        return scalar("SELECT GROUP_CONCAT(CONCAT(id, ':', cod_agencia, ':', estado) ORDER BY id) FROM seriales_maq");
    }

    FormDriver drive;
};

// ---- TfrmAutorizar ------------------------------------------------------------------------------

TEST_F(TerminalForms, AuthoriseChecksTheAgencyAndTheSerialsLength) {
    signInConsole(*data, kHeadOffice);
    auto& f = ui::single<TfrmAutorizar>();
    // The fields are: what is typed, what stays in the field after Aceptar, the last message, and
    // the serials stored afterwards.
    struct Caso {
        QString typed, kept, message, stored;
    };
    // Nine characters are refused and kept in the field. Ten or twenty are accepted, stored and
    // cleared. So a serial needs at least ten characters, and the field holds twenty at most.
    const std::vector<Caso> casos{
        {"123456789", "123456789", "Indique el Número de conformación dado por la agencia", ""},
        {"", "", "Indique el Número de conformación dado por la agencia", ""},
        {"1234567890", "", "Agencia Autorizada Correctamente...", "1234567890@A1"},
        {"ABCDEFGHIJ0123456789", "", "Agencia Autorizada Correctamente...", "1234567890@A1,ABCDEFGHIJ0123456789@A1"},
    };
    drive.when("TfrmAutorizar", [&](TForm&) {
        // No agency yet.
        QTest::keyClicks(f.cCobrador, "1234567890");
        f.cmdAgregar->click();
        // Before any agency is picked, Aceptar refuses and the typed serial stays.
        EXPECT_EQ(boxes.last(), "Debe indicar una agencia");
        EXPECT_EQ(f.cCobrador->text(), "1234567890");
        // A 21st character never enters.
        f.cCobrador->clear();
        QTest::keyClicks(f.cCobrador, "ABCDEFGHIJ01234567890");
        EXPECT_EQ(f.cCobrador->text(), "ABCDEFGHIJ0123456789");
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.typed.toStdString());
            // A success clears the agency, so each case picks A1 again. Picking fills in the
            // caption, the receiver's name and the receiver's code.
            pickAgency("A1");
            f.cmdAgencia->click();
            EXPECT_EQ(f.cmdAgencia->text(), "A1 AGENCIA UNO");
            EXPECT_EQ(f.xrece->text(), "R1 NORTE");
            EXPECT_EQ(f.xxrece->text(), "R1");
            f.cCobrador->setText(c.typed);
            f.cmdAgregar->click();
            EXPECT_EQ(boxes.last(), c.message);
            EXPECT_EQ(f.cCobrador->text(), c.kept);
            EXPECT_EQ(serials(), c.stored.toStdString());
        }
        // Done: the agency is cleared for the next terminal.
        EXPECT_EQ(f.cCodagencia->text(), "");
        EXPECT_EQ(f.cmdAgencia->text(), "");
    });
    f.ShowModal();
    // Both accepted serials remain once the form has closed.
    EXPECT_EQ(serials(), "1234567890@A1,ABCDEFGHIJ0123456789@A1");
}

TEST_F(TerminalForms, AuthoriseThenWithdrawEndToEnd) {
    signInConsole(*data, kHeadOffice);
    auto& aut = ui::single<TfrmAutorizar>();
    // Each call shows the form once and picks, types and accepts inside it. It returns the last
    // box that showing produced.
    auto authorise = [&](const QString& agency, const QString& serial) {
        drive.when("TfrmAutorizar", [&, agency, serial](TForm&) {
            pickAgency(agency);
            aut.cmdAgencia->click();
            aut.cCobrador->setText(serial);
            aut.cmdAgregar->click();
            EXPECT_EQ(aut.cCobrador->text(), "");   // cleared, whatever the answer
        });
        aut.ShowModal();
        return boxes.last();
    };
    EXPECT_EQ(authorise("A111", "TERM-00001"), "Agencia Autorizada Correctamente...");
    EXPECT_EQ(serials(), "TERM-00001@A111");
    // The same serial for a second agency: the server answers 0.
    EXPECT_EQ(authorise("A2", "TERM-00001"), "Existe un problema con la autorizacion...Revise los Datos..");
    // After a refusal the agency stays in place, so only the serial has to be typed again.
    EXPECT_EQ(aut.cCodagencia->text(), "A2 AGENCIA SUR");   // kept to correct the serial
    EXPECT_EQ(serials(), "TERM-00001@A111");

    // Withdrawal: the agency typed, its serials listed, the selected one withdrawn; the form closes.
    auto& des = ui::single<TfrmDesautorizar>();
    // The first answer is the agency code the withdrawal form asks for on opening. The second is
    // "yes" to its confirmation.
    boxes.inputAnswers.push_back(QStringLiteral("A111"));
    boxes.confirmAnswers.push_back(true);
    drive.when("TfrmDesautorizar", [&](TForm&) {
        EXPECT_EQ(des.codAgencia->text(), "A111");
        ASSERT_EQ(column(*des.Tabla, "codigo"), QStringList{"TERM-00001"});
        des.Tabla->setSelectedRow(0);
        des.cmdAgregar->click();
        EXPECT_FALSE(des.isVisible());
    });
    des.ShowModal();
    // The confirmation is the second-last box. It joins the agency and the serial with "\r".
    EXPECT_EQ(boxes.events[boxes.events.size() - 2].text, "Esta seguro que desea desautorizar a la agencia:A111\r Serial : TERM-00001");
    EXPECT_EQ(boxes.events[boxes.events.size() - 2].title, "Informacion");
    EXPECT_EQ(boxes.last(), "Agencia Desautorizada Correctamente...");
    EXPECT_EQ(serials(), "");
    // Three audit rows: the accepted authorisation, the refused second one and the withdrawal.
    EXPECT_EQ(auditCount("b_age_aut %"), 3);
}

TEST_F(TerminalForms, WithdrawalNeedsAnAgencyARowAndAYes) {
    signInConsole(*data, kHeadOffice);
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('TERM-00001', 'A1'), ('TERM-00002', 'A1')");
    auto& des = ui::single<TfrmDesautorizar>();
    // Cancelled: nothing listed.
    boxes.inputAnswers.push_back(std::nullopt);
    // A cancelled prompt leaves both the agency and the list empty.
    drive.when("TfrmDesautorizar", [&](TForm&) {
        EXPECT_EQ(des.Tabla->RowCount(), 0);
        EXPECT_EQ(des.codAgencia->text(), "");
    });
    des.ShowModal();
    // No row selected: nothing happens and the form stays open; "No" closes it changing nothing.
    boxes.inputAnswers.push_back(QStringLiteral("a1"));
    drive.when("TfrmDesautorizar", [&](TForm&) {
        // The agency was typed in lower case as "a1", and A1's serials are still listed.
        EXPECT_EQ(column(*des.Tabla, "codigo"), (QStringList{"TERM-00001", "TERM-00002"}));
        des.Tabla->setSelectedRow(-1);
        const size_t before = boxes.events.size();
        // With no row selected, no box appears and the form stays open.
        des.cmdAgregar->click();
        EXPECT_EQ(boxes.events.size(), before);
        EXPECT_TRUE(des.isVisible());
        des.Tabla->setSelectedRow(1);
        // With no confirm answer queued, the recorder answers no. The form closes and nothing is
        // withdrawn or audited.
        des.cmdAgregar->click();   // the recorder answers "no"
        EXPECT_FALSE(des.isVisible());
    });
    des.ShowModal();
    EXPECT_EQ(serials(), "TERM-00001@A1,TERM-00002@A1");
    EXPECT_EQ(auditCount("b_age_aut %"), 0);
}

TEST_F(TerminalForms, SubBankConsoleReachesNoAgencyOutsideItsTree) {
    signInConsole(*data, kSubBank);
    // This serial belongs to A1, which lies outside R11's tree.
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('FUERA00001', 'A1')");
    // The picker lists only R11's sub-tree.
    auto& aut = ui::single<TfrmAutorizar>();
    QStringList listed;
    drive.when("TfrmAutorizar", [&](TForm&) {
        pickAgency("A1", &listed);
        aut.cmdAgencia->click();
        // A1 is not in the picker's list, so pickAgency makes no choice and the field stays empty.
        EXPECT_EQ(aut.cCodagencia->text(), "");   // not offered: nothing chosen
        // A code put there all the same is refused by the server.
        aut.cCodagencia->setText("A1 AGENCIA UNO");
        aut.cCobrador->setText("R11-000001");
        aut.cmdAgregar->click();
        // The server still refuses the serial, so scope does not depend on the picker alone.
        EXPECT_EQ(boxes.last(), "Existe un problema con la autorizacion...Revise los Datos..");
    });
    aut.ShowModal();
    EXPECT_EQ(listed, (QStringList{"A11", "A111", "A1111"}));
    EXPECT_EQ(serials(), "FUERA00001@A1");

    // Neither its serials nor its devices are listed.
    auto& des = ui::single<TfrmDesautorizar>();
    boxes.inputAnswers.push_back(QStringLiteral("A1"));
    // A1 is outside the tree, so its serial is not listed.
    drive.when("TfrmDesautorizar", [&](TForm&) { EXPECT_EQ(des.Tabla->RowCount(), 0); });
    des.ShowModal();
    auto& phone = ui::single<TfrmDesauto_phone>();
    drive.when("TfrmDesauto_phone", [&](TForm&) {
        phone.cCodagencia->setText("A1 AGENCIA UNO");
        // cargar reloads the list from the agency in cCodagencia. Outside the tree, nothing is
        // listed; A111 inside the tree shows its two devices.
        phone.cargar();
        EXPECT_EQ(phone.Tabla->RowCount(), 0);
        phone.cCodagencia->setText("A111 AGENCIA CENTRO");
        phone.cargar();
        EXPECT_EQ(column(*phone.Tabla, "id"), (QStringList{"1", "2"}));
    });
    phone.ShowModal();
}

// ---- TfrmDesauto_phone ------------------------------------------------------------------------

TEST_F(TerminalForms, DevicesOfAnAgencyAndTheirWithdrawal) {
    signInConsole(*data, kHeadOffice);
    auto& f = ui::single<TfrmDesauto_phone>();
    drive.when("TfrmDesauto_phone", [&](TForm&) {
        EXPECT_EQ(f.xba->text(), "Seleccione Agencia...");
        // No choice: the caption stays and nothing is listed.
        pickAgency("NADA");
        f.xba->click();
        EXPECT_EQ(f.xba->text(), "Seleccione Agencia...");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Debe seleccionar un Item...");

        pickAgency("A111");
        f.xba->click();
        EXPECT_EQ(f.xba->text(), "A111 AGENCIA CENTRO");
        EXPECT_EQ(column(*f.Tabla, "imei"), (QStringList{"350000000000001", "350000000000002"}));
        // A missing last connection is shown as "0"; a date is shown day first.
        EXPECT_EQ(column(*f.Tabla, "fecha_ult_con"), (QStringList{"0", "13/12/2026 18:00:00"}));
        EXPECT_EQ(column(*f.Tabla, "quien"), (QStringList{"red", "red"}));

        // "No": nothing happens.
        f.Tabla->setSelectedRow(0);
        f.cmdAgregar->click();
        // No confirm answer is queued, so the answer is no. The confirmation names the agency by
        // its full caption.
        EXPECT_EQ(boxes.last(), "Esta seguro que desea desautorizar a la agencia:A111 AGENCIA CENTRO\r Serial : 350000000000001");
        EXPECT_EQ(f.Tabla->RowCount(), 2);
        // "Yes": withdrawn, the list reloads without it, and no message.
        boxes.confirmAnswers.push_back(true);
        const int before = boxes.count(ui::DialogEvent::Message);
        f.cmdAgregar->click();
        // A successful withdrawal shows no message; the list reloads, and only device 2 is left.
        EXPECT_EQ(boxes.count(ui::DialogEvent::Message), before);
        EXPECT_EQ(column(*f.Tabla, "id"), QStringList{"2"});
        EXPECT_TRUE(f.isVisible());
    });
    f.ShowModal();
    // Device 1 is gone, and device 3 of A1 is untouched.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM seriales_app"), "2,3");
}

TEST_F(TerminalForms, DeviceRepliesDecideWhatTheFormDoes) {
    signInConsole(*data, kHeadOffice);
    // The reply comes from a stand-in for bl_app_seriales that answers what the test puts in
    // cfg_banca; the real routine is loaded again afterwards.
    exec("CREATE OR REPLACE FUNCTION bl_app_seriales(p_json LONGTEXT) RETURNS TEXT CHARSET utf8mb4 "
         "READS SQL DATA RETURN (SELECT valor FROM cfg_banca WHERE clave = 'prueba_respuesta')");
    exec("CALL b_permisos_consola()");
    // The guard reloads the routine from its script in the source tree, and runs the permissions
    // routine again, even when a check has failed.
    const auto restore = qScopeGuard([&] {
        QFile file(QString::fromStdString(sourceDir() + "/db/routines/network/bl_app_seriales.sql"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::string err;
        EXPECT_TRUE(db::runSqlScript(db().admin(), file.readAll().toStdString(), &err)) << err;
        exec("CALL b_permisos_consola()");
    });
    struct Caso {
        std::string reply;
        bool reloads;
        QString message;   // "" for none
    };
    // e "0" shows m and keeps the list. e "1", or even the number 7, reloads without a message.
    // Malformed text, an empty object, an empty reply, an array, plain text, or an object with no
    // e neither reload nor show a message.
    const std::vector<Caso> casos{
        {R"({"e": "0", "m": "No se pudo"})", false, "No se pudo"},
        {R"({"e": "1", "m": "Listo"})", true, ""},
        {R"({"e": 7})", true, ""},
        {R"({"e"})", false, ""},           // five characters
        {R"({})", false, ""},
        {"", false, ""},
        {R"([{"e": "1", "m": "x"}])", false, ""},   // not an object
        {"error en el servidor", false, ""},
        {R"({"m": "sin codigo"})", false, ""},
    };
    auto& f = ui::single<TfrmDesauto_phone>();
    drive.when("TfrmDesauto_phone", [&](TForm&) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.reply);
            exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('prueba_respuesta', " + q(c.reply) + ")");
            // INSERT IGNORE brings back device 1, which the previous case deleted, and leaves
            // device 2 as it is.
            exec("INSERT IGNORE INTO seriales_app (id, imei, quien, cod_agencia) VALUES "
                 "(1, '350000000000001', 'red', 'A111'), (2, '350000000000002', 'red', 'A111')");
            f.cCodagencia->setText("A111 AGENCIA CENTRO");
            f.cargar();
            // The device goes away meanwhile: only a reload shows it.
            exec("DELETE FROM seriales_app WHERE id = 1");
            f.Tabla->setSelectedRow(0);
            boxes.confirmAnswers.push_back(true);
            // Clearing after the confirm answer is queued makes the count cover this click alone:
            // the confirmation, plus m when it is shown.
            boxes.clear();
            f.cmdAgregar->click();
            // Only a reload drops device 1, which was deleted behind the form's back.
            EXPECT_EQ(column(*f.Tabla, "id"), c.reloads ? QStringList{"2"} : (QStringList{"1", "2"}));
            EXPECT_EQ(boxes.texts().size(), c.message.isEmpty() ? 1 : 2);   // the confirmation, and "m"
            if (!c.message.isEmpty()) {
                EXPECT_EQ(boxes.last(), c.message);
            }
        }
    });
    f.ShowModal();
}

// ---- TfrmSeria_maq and TfrmSeria_maqman ------------------------------------------------------------

TEST_F(TerminalForms, MachineListSearchAndTotal) {
    signInConsole(*data, kHeadOffice);
    auto& f = ui::single<TfrmSeria_maq>();
    drive.when("TfrmSeria_maq", [&](TForm&) {
        // limpia stays disabled until a row is clicked; adding and deleting are hidden.
        EXPECT_FALSE(f.limpia->isEnabled());
        EXPECT_FALSE(f.cmdAgregar->isVisible());
        EXPECT_FALSE(f.cmdEliminar->isVisible());
        EXPECT_EQ(f.totalAgencias->text(), "3");
        const int a1 = int(column(*f.Lista, "serial").indexOf("MAQ-0001"));
        ASSERT_GE(a1, 0);
        QStringList row;
        for (int c = 0; c < f.Lista->ColumnCount(); ++c) row << f.Lista->text(c, a1);
        // The row is id, serial, agency code, agency name, status, bank code and bank name.
        EXPECT_EQ(row, (QStringList{"1", "MAQ-0001", "A1", "AGENCIA UNO", "A", "R1", "NORTE"}));
        // The search: agency code or serial from the start, agency name anywhere; "%" literally.
        struct Caso {
            QString typed;
            QStringList serials;
        };
        // A1 is a prefix of both A1 and A111. "sur" matches AGENCIA SUR anywhere in the name and
        // in any case. "%" matches no serial.
        for (const Caso& c : std::vector<Caso>{{"", {"MAQ-0001", "MAQ-0002", "XR-77"}},
                                               {"A1", {"MAQ-0001", "MAQ-0002"}},
                                               {"XR", {"XR-77"}},
                                               {"sur", {"XR-77"}},
                                               {"%", {}},
                                               {"NADA", {}}}) {
            QStringList got;
            // The statement's second column is the serial.
            for (const auto& r : rows(TfrmSeria_maq::statement(*data, c.typed).toStdString()))
                got << QString::fromStdString(r.at(1));
            got.sort();
            EXPECT_EQ(got, c.serials) << c.typed.toStdString();
        }
        // The form searches with what is typed; nothing found shows the empty row and a total of 0.
        f.busqueda->setText("A1");
        f.busco->click();
        EXPECT_EQ(f.totalAgencias->text(), "2");
        f.busqueda->setText("NADA");
        f.busco->click();
        // Nothing found leaves one empty row, and the total shows 0, not 1.
        EXPECT_EQ(column(*f.Lista, "serial"), QStringList{""});
        EXPECT_EQ(f.totalAgencias->text(), "0");
        // muestro clears the search text and lists every machine again.
        f.muestro->click();
        EXPECT_EQ(f.busqueda->text(), "");
        EXPECT_EQ(f.totalAgencias->text(), "3");
    });
    f.ShowModal();

    // An empty registry: one empty row with ID 0, and the total 0.
    exec("DELETE FROM seriales_maq");
    drive.when("TfrmSeria_maq", [&](TForm&) {
        // Even an empty registry shows one row, with id 0.
        ASSERT_EQ(f.Lista->RowCount(), 1);
        EXPECT_EQ(f.Lista->text("id", 0), "0");
        EXPECT_EQ(f.Lista->text("serial", 0), "");
        EXPECT_EQ(f.totalAgencias->text(), "0");
        // It is no device: maintenance does not open for it.
        f.Lista->setSelectedRow(0);
        f.limpiaClick();
    });
    f.ShowModal();
    // Only the two list showings opened; the empty row did not open maintenance.
    EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmSeria_maq", "TfrmSeria_maq"}));
}

TEST_F(TerminalForms, MaintenanceMovesADeviceAndSetsItsStatus) {
    signInConsole(*data, kHeadOffice);
    auto& f = ui::single<TfrmSeria_maq>();
    auto& m = ui::single<TfrmSeria_maqman>();
    QStringList listed;
    drive.when("TfrmSeria_maq", [&](TForm&) {
        f.Lista->setSelectedRow(int(column(*f.Lista, "serial").indexOf("MAQ-0001")));
        // The form enables limpia from the cell-click signal, so the signal is emitted as a click
        // would emit it.
        Q_EMIT f.Lista->CellClick(0, f.Lista->SelectedRow());
        EXPECT_TRUE(f.limpia->isEnabled());
        f.limpia->click();
        // limpia shows maintenance modally and is disabled again afterwards. The list reloads with
        // all three machines.
        EXPECT_FALSE(f.limpia->isEnabled());
        EXPECT_EQ(f.Lista->RowCount(), 3);
    });
    drive.when("TfrmSeria_maqman", [&](TForm&) {
        // The list opens maintenance with MISION 2, the device's id and its serial, which cannot
        // be edited.
        EXPECT_EQ(m.MISION, 2);
        EXPECT_EQ(m.idDispositivo->text(), "1");
        EXPECT_EQ(m.serial->text(), "MAQ-0001");
        EXPECT_FALSE(m.serial->isEnabled());
        EXPECT_EQ(m.xba->text(), "A1 AGENCIA UNO");
        EXPECT_EQ(m.EstUsu->text(), "Activado");
        pickAgency("A2", &listed);
        m.xba->click();
        EXPECT_EQ(m.cCodAgencia->text(), "A2 AGENCIA SUR");
        // Entry 3 is Tamperizado and is stored as T; the activated signal is what updates EstUsu.
        m.ccEstado->setCurrentIndex(3);
        Q_EMIT m.ccEstado->activated(3);
        EXPECT_EQ(m.EstUsu->text(), "Tamperizado");
        m.cmdAgregar->click();
        EXPECT_FALSE(m.isVisible());
    });
    f.ShowModal();
    // Every agency and no extra row.
    EXPECT_EQ(listed, (QStringList{"A1", "A11", "A111", "A1111", "A2", "A3"}));
    // Device 1 moved to A2 with status T. The others are unchanged.
    EXPECT_EQ(machines(), "1:A2:T,2:A111:P,3:A2:T");
    EXPECT_EQ(auditCount("Modificar Maquinitas%"), 1);
    // The audit text carries the serial, the agency's caption and the status letter.
    EXPECT_EQ(auditCount("Modificar Maquinitas Serial:MAQ-0001 Agencia:A2 AGENCIA SUR Status:T"), 1);
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(TerminalForms, MaintenanceRefusalsChangeNothing) {
    signInConsole(*data, kHeadOffice);
    auto& m = ui::single<TfrmSeria_maqman>();
    // The fields are preset as the list would set them before opening.
    m.MISION = 2;
    m.idDispositivo->setText("2");
    m.serial->setText("MAQ-0002");
    m.cEstado->setText("P");
    struct Caso {
        QString agency, status, message;
    };
    drive.when("TfrmSeria_maqman", [&](TForm&) {
        EXPECT_EQ(m.EstUsu->text(), "Prueba");
        // "Todas " is refused as an agency. The status is judged by its first letter: "Xtra" has
        // X, which is not allowed, and an empty text has none.
        for (const Caso& c : std::vector<Caso>{{"Todas ", "Activado", "La agencia no existe"},
                                               {"A2 AGENCIA SUR", "Xtra", "Estado invalido: A, D, P o T"},
                                               {"A2 AGENCIA SUR", "", "Estado invalido: A, D, P o T"}}) {
            m.cCodAgencia->setText(c.agency);
            m.EstUsu->setText(c.status);
            m.cmdAgregar->click();
            EXPECT_EQ(boxes.last(), c.message);
            EXPECT_TRUE(m.isVisible());
        }
        // A word typed by hand goes as its first letter.
        m.EstUsu->setText("desactivar");
        // "desactivar" is stored as D, so device 2 becomes A2:D.
        m.cmdAgregar->click();
        EXPECT_FALSE(m.isVisible());
    });
    m.ShowModal();
    EXPECT_EQ(machines(), "1:A1:A,2:A2:D,3:A2:T");
    EXPECT_EQ(auditCount("Modificar Maquinitas%"), 1);
    // Adding is never offered: "Aceptar" does nothing then.
    m.MISION = 1;
    // With MISION 1, Aceptar neither saves nor closes.
    m.idDispositivo->setText("3");
    m.cCodAgencia->setText("A1 AGENCIA UNO");
    drive.when("TfrmSeria_maqman", [&](TForm&) {
        m.cmdAgregar->click();
        EXPECT_TRUE(m.isVisible());
    });
    m.ShowModal();
    EXPECT_EQ(machines(), "1:A1:A,2:A2:D,3:A2:T");
}

TEST_F(TerminalForms, MachineReportPrintsOneLinePerDevice) {
    signInConsole(*data, kHeadOffice);
    report::PrintRecorder printed;
    auto& f = ui::single<TfrmSeria_maq>();
    drive.when("TfrmSeria_maq", [&](TForm&) { f.cmdReporte->click(); });
    f.ShowModal();
    ASSERT_EQ(printed.jobs.size(), 1u);
    // The report is sent to a preview, not printed straight away.
    EXPECT_EQ(printed.last().kind, report::PrintJob::Kind::Preview);
    QStringList lines = printed.last().document.lines();
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "REPORTE DE MAQUINITAS");
    EXPECT_EQ(lines[1], "Serial Codigo_Age Nombre Agencia  Estado Codigo_Ban Nombre Banca");   // "Nombre Agencia " as it stands
    // The three data lines are sorted, since the report's order is not checked.
    lines = lines.mid(2, 3);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"MAQ-0001 A1 AGENCIA UNO A R1 NORTE", "MAQ-0002 A111 AGENCIA CENTRO P R111 CENTRO UNO",
                                  "XR-77 A2 AGENCIA SUR T R2 SUR"}));

    exec("DELETE FROM seriales_maq");
    drive.when("TfrmSeria_maq", [&](TForm&) { f.cmdReporte->click(); });
    f.ShowModal();
    // An empty registry adds no job; it shows a message instead.
    EXPECT_EQ(printed.jobs.size(), 1u);
    EXPECT_EQ(boxes.last(), "No existen registros!!!");
}

// ---- TfrmCombiAge --------------------------------------------------------------------------------

TEST_F(TerminalForms, CombinationNeedsAnOriginAndAnAuthorisedPair) {
    signInConsole(*data, kSubBank);
    // One serial is authorised for A111, inside R11's tree, and one for A1, outside it.
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('SERIE-A111', 'A111'), ('SERIE-A001', 'A1')");
    auto& f = ui::single<TfrmCombiAge>();
    // Without origins: refused without a call, and the form closes.
    drive.when("TfrmCombiAge", [&](TForm&) {
        EXPECT_EQ(f.origen->text(), "");
        EXPECT_EQ(f.destino->text(), "NORTE CENTRO");
        f.agenciaDestino->setText("A111");
        f.serialDestino->setText("SERIE-A111");
        f.cmdCombinar->click();
        EXPECT_EQ(boxes.last(), "No tiene permiso para Realizar combinaciones...");
        EXPECT_FALSE(f.isVisible());
    });
    f.ShowModal();
    // The refusal came before any server call, so no audit row was written.
    EXPECT_EQ(auditCount("b_age_aut%"), 0);

    exec("INSERT INTO b_db (db, rec) VALUES ('caracas', 'r9'), ('maracay', 'r4')");
    drive.when("TfrmCombiAge", [&](TForm&) {
        // Each b_db row gives one origin. The entry joins the database and the receiver in upper
        // case, and origen follows the combo's selection.
        EXPECT_EQ(f.ban_rec->count(), 2);
        EXPECT_EQ(f.origen->text(), f.ban_rec->itemText(0));
        f.ban_rec->setCurrentIndex(f.ban_rec->findText("CARACAS R9"));
        EXPECT_EQ(f.origen->text(), "CARACAS R9");
        f.agenciaOrigen->setText("X77");
        f.serialOrigen->setText("ORIGEN-001");
        // Agency 2 outside R11's tree, then a serial not authorised for it: refused, still open.
        for (const auto& [agency, serial] : std::vector<std::pair<QString, QString>>{{"A1", "SERIE-A001"},
                                                                                     {"A111", "SERIE-A001"}}) {
            f.agenciaDestino->setText(agency);
            f.serialDestino->setText(serial);
            f.cmdCombinar->click();
            // An agency outside R11's tree, then A111 paired with A1's serial: the server refuses
            // both, and the form stays open.
            EXPECT_EQ(boxes.last(), "Existe un problema con la Combinacion...Revise los Datos..");
            EXPECT_TRUE(f.isVisible());
        }
        f.serialDestino->setText("SERIE-A111");
        f.cmdCombinar->click();
        EXPECT_EQ(boxes.last(), "Agencias Combinadas Correctamente...");
        EXPECT_FALSE(f.isVisible());
    });
    f.ShowModal();
    // The stored row carries the origin text, both agencies and serials, the console's user and
    // its bank R11.
    EXPECT_EQ(rows("SELECT origen, agencia1, serial1, agencia2, serial2, usuario, banca FROM combinaciones_age"),
              (Rows{{"CARACAS R9", "X77", "ORIGEN-001", "A111", "SERIE-A111", "redr", "R11"}}));
}

}  // namespace
}  // namespace gvb::test
