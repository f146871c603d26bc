// Notices to the sub-banks' consoles: the list TfrmMensajes_re (its filter, its two deletions) and
// the posting dialog TfrmCargamensa_re at the head office and at a sub-bank console, checked by the
// rows in b_mensajes, the audit trail and the boxes shown.
#include "network/Cargamensa_re.h"
#include "network/Mensajes_re.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

using namespace gvb::test;

namespace {

// Fixture for the sub-bank notices: b_mensajes rows carry only cod_agencia, so the seeds, stored()
// and the grid helpers work on that one code, in id order.
class MensajesRe : public NetworkForms {
protected:
    void signIn(const ConsoleIdentity& who) {
        signInConsole(*data, who);
        // The same business date as the agency messages, which the audit texts repeat.
        data->SAno = 2026, data->SMes = 12, data->SDia = 14;
    }
    void notices(std::initializer_list<const char*> codes) {
        // Each code becomes one notice from 2026-12-14 to 2026-12-20 with tipo 'R', inserted in
        // the given order so that the ids follow it.
        for (const char* c : codes)
            exec(std::string("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES ('") + c +
                 "', '2026-12-14', '2026-12-20', 'aviso', 'R')");
    }
    std::string stored() {
        // Returns "" on an empty table through IFNULL, otherwise the codes comma-joined by id.
        return scalar("SELECT IFNULL(GROUP_CONCAT(cod_agencia ORDER BY id), '') FROM b_mensajes");
    }
    static QString listed(TfrmMensajes_re& f) {
        QStringList l;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) l << f.Tabla->text(QStringLiteral("cod_agencia"), r);
        return l.join(',');
    }
    // Returns -1 when the code is not listed, and setSelectedRow(-1) leaves no row selected.
    static int rowOf(TfrmMensajes_re& f, const QString& code) {
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text(QStringLiteral("cod_agencia"), r) == code) return r;
        return -1;
    }
    void withList(const std::function<void(TfrmMensajes_re&)>& script) {
        auto& f = gvb::ui::single<TfrmMensajes_re>();
        drive.when(QStringLiteral("TfrmMensajes_re"), [&](TForm&) { script(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Shows the dialog for the code; `script` runs inside it before "Aceptar" (skipped when it
    // returns false). Returns the dialog's result.
    int dialog(const QString& code, const std::function<bool(TfrmCargamensa_re&)>& script) {
        // receptor is set before ShowModal; the script runs inside the shown dialog, and returning
        // false leaves Aceptar unclicked for tests that only inspect it.
        auto& e = gvb::ui::single<TfrmCargamensa_re>();
        e.receptor->setText(code);
        drive.when(QStringLiteral("TfrmCargamensa_re"), [&](TForm&) {
            if (script(e)) e.cmdAceptar->click();
        });
        return e.ShowModal();
    }
    // Ticks each listado line whose Combo code, at the same index, is among codes.
    static void tick(TfrmCargamensa_re& e, const QStringList& codes) {
        for (int i = 0; i < e.Combo->count(); ++i)
            if (codes.contains(e.Combo->itemText(i))) e.listado->setChecked(i, true);
    }

    FormDriver drive;
};

// The head office list leaves out rows coded '0001', so six are seeded and five listed; choosing
// "R11 NORTE CENTRO" narrows the list to cod_agencia='R11', and a sub-bank console starts on its
// own code and lists only R11, not R111.
TEST_F(MensajesRe, EverySubBanksNoticesButTheHeadOfficesOrOneSubBanks) {
    notices({"TT", "0001", "R1", "R11", "R111", "R2"});
    signIn(kHeadOffice);
    withList([&](TfrmMensajes_re& f) {
        EXPECT_EQ(f.Caption(), ".:: Mensajeria Receptores ::.");
        EXPECT_EQ(f.xbr->text(), "TODOS ");
        EXPECT_EQ(data->Query1->SQL.Text(), "SELECT * FROM b_mensajes where cod_agencia<>'0001'");
        EXPECT_EQ(listed(f), "TT,R1,R11,R111,R2");
        EXPECT_EQ(f.Total->text(), "5");
        f.cLoteriar->setText("R11 NORTE CENTRO");
        f.Actualizar();
        EXPECT_EQ(data->Query1->SQL.Text(), "SELECT * FROM b_mensajes where cod_agencia='R11'");
        EXPECT_EQ(listed(f), "R11");
    });
    signIn(kSubBank);
    withList([&](TfrmMensajes_re& f) {
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(f.XSQL, "SELECT codigo_ban,nombre_ban FROM datos_banca where esmirec(codigo_ban,'R11')='SI'");
        EXPECT_EQ(listed(f), "R11");
    });
}

TEST_F(MensajesRe, HeadOfficePostsToAllOrToTheTickedSubBanks) {
    signIn(kHeadOffice);
    ASSERT_EQ(dialog("TODOS", [](TfrmCargamensa_re& e) {
                  EXPECT_TRUE(e.filtro->isVisibleTo(&e));
                  EXPECT_EQ(e.filtro->currentText(), "TODOS LOS RECEPTORES");
                  EXPECT_EQ(e.lblFiltro->text(), "Filtrado :");
                  EXPECT_EQ(e.cTipo->currentText(), "Recurrente");
                  e.textoMensaje->setText("A todos");
                  return true;
              }),
              gvb::ui::mrOk);
    EXPECT_EQ(stored(), "TT");
    EXPECT_EQ(auditCount("Creo mensaje para Todos los receptores: R 2026-12-14 2026-12-14 A todos"), 1);

    const QString long200(200, QLatin1Char('y'));
    // A multiple choice under R1 with three codes ticked gives three rows with tipo '1', the
    // 200-character text cut to 150, one audit per code, and a second "Proceso Terminado".
    ASSERT_EQ(dialog("R1", [&](TfrmCargamensa_re& e) {
                  e.filtro->setCurrentText("SELECCION MULTIPLE");
                  e.cTipo->setCurrentText("Una Vez");
                  e.textoMensaje->setText(long200);
                  tick(e, {"R11", "R111", "R12"});
                  return true;
              }),
              gvb::ui::mrOk);
    EXPECT_EQ(stored(), "TT,R11,R111,R12");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_mensajes WHERE tipo = '1' AND mensaje = REPEAT('y', 150)"), "3");
    EXPECT_EQ(auditCount("Creo mensaje para el receptor: %"), 3);
    EXPECT_EQ(auditCount("Creo mensaje para el receptor: R12 1 2026-12-14 2026-12-14 " + std::string(150, 'y')), 1);
    EXPECT_EQ(boxes.texts(), (QStringList{"Proceso Terminado", "Proceso Terminado"}));

    // Nothing ticked: the message, no call, the dialog stays open.
    boxes.clear();
    // With nothing ticked the box is shown, no row is added, and the dialog does not close with
    // mrOk.
    EXPECT_NE(dialog("R1", [](TfrmCargamensa_re& e) {
                  e.filtro->setCurrentText("SELECCION MULTIPLE");
                  e.textoMensaje->setText("Aviso");
                  return true;
              }),
              gvb::ui::mrOk);
    EXPECT_EQ(boxes.texts(), QStringList{"Debe seleccionar al menos una Agencia"});
    EXPECT_EQ(stored(), "TT,R11,R111,R12");
}

TEST_F(MensajesRe, MultipleChoiceOffersTheSubBankWithItsActiveSubTree) {
    exec("UPDATE datos_banca SET estado_ban = 'D' WHERE codigo_ban = 'R1111'");
    exec("UPDATE datos_banca SET porcentaje_1_ban = '0', porcentaje_2_ban = '9' WHERE codigo_ban = 'R12'");
    signIn(kHeadOffice);
    struct Caso {
        QString code;
        QStringList lines;
    };
    const std::vector<Caso> cases = {
        {"R1", {"R12  NORTE SIN TAQUILLAS", "R1  NORTE", "R11  NORTE CENTRO", "R111  CENTRO UNO"}},
        {"R11", {"R11  NORTE CENTRO", "R111  CENTRO UNO"}},
        {"R2", {"R2  SUR"}},
        {"TODOS", {"R1  NORTE", "R11  NORTE CENTRO", "R111  CENTRO UNO", "R2  SUR", "R12  NORTE SIN TAQUILLAS"}},
    };
    for (const auto& c : cases) {
        dialog(c.code, [&](TfrmCargamensa_re& e) {
            e.filtro->setCurrentText("SELECCION MULTIPLE");
            EXPECT_TRUE(e.listado->isEnabled());
            EXPECT_EQ(e.listado->Items(), c.lines) << c.code.toStdString();
            EXPECT_EQ(e.Combo->count(), c.lines.size());
            e.filtro->setCurrentText("TODOS LOS RECEPTORES");
            EXPECT_EQ(e.listado->Items(), QStringList{" TODOS LOS RECEPTORES "});
            EXPECT_FALSE(e.listado->isEnabled());
            return false;
        });
    }
}

TEST_F(MensajesRe, ASubBankConsoleListsItsOwnCodeThenItsActiveSubTree) {
    // Adds R112, which is active, and R113, with estado 'D', under R11.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban, porcentaje_2_ban) VALUES "
         "('R112', 'Centro Dos', 'R11', 'A', '0'), ('R113', 'CENTRO TRES', 'R11', 'D', '0')");
    signIn(kSubBank);
    withList([&](TfrmMensajes_re& f) {
        // At a sub-bank console the dialog gets the console's own code, hides the filter and its
        // label and starts enabled, listing the bare own code first and then the active sub-tree;
        // R113 is absent and "Centro Dos" shows upper-cased.
        drive.when(QStringLiteral("TfrmCargamensa_re"), [&](TForm& d) {
            auto& e = static_cast<TfrmCargamensa_re&>(d);
            EXPECT_EQ(e.receptor->text(), "R11");
            EXPECT_FALSE(e.filtro->isVisibleTo(&e));
            EXPECT_FALSE(e.lblFiltro->isVisibleTo(&e));
            EXPECT_TRUE(e.listado->isEnabled());
            EXPECT_EQ(e.listado->Items(), (QStringList{"R11", "R112  CENTRO DOS", "R111  CENTRO UNO", "R1111  CENTRO UNO A"}));
            tick(e, {"R11", "R1111"});
            e.textoMensaje->setText("Aviso");
            e.cmdAceptar->click();
        });
        f.cmdAgregar->click();
        EXPECT_EQ(listed(f), "R11");   // the dialog reloaded the list
        // "Borrar Todo" is the head office's: nothing happens, without a question.
        f.BorrarTodoClick();
        // The only box is the post's "Proceso Terminado", because BorrarTodo at a sub-bank asks
        // nothing.
        EXPECT_TRUE(boxes.events.size() == 1 && boxes.last() == "Proceso Terminado");
    });
    // Ticking R11 and R1111 stores two rows and writes two audits.
    EXPECT_EQ(stored(), "R11,R1111");
    EXPECT_EQ(auditCount("Creo mensaje para el receptor: R11 R 2026-12-14 2026-12-14 Aviso"), 1);
    EXPECT_EQ(auditCount("Creo mensaje para el receptor: R1111 R 2026-12-14 2026-12-14 Aviso"), 1);
}

TEST_F(MensajesRe, DeletionsAtTheHeadOffice) {
    // R1 is seeded twice and '0001' once, so the list shows five rows.
    notices({"TT", "0001", "R1", "R11", "R1", "R2"});
    signIn(kHeadOffice);
    withList([&](TfrmMensajes_re& f) {
        f.Tabla->setSelectedRow(-1);
        // With no selected row there is no question and nothing is deleted.
        f.BorrarReceptorClick();
        EXPECT_TRUE(boxes.events.empty());
        boxes.confirmAnswers = {true};
        f.Tabla->setSelectedRow(rowOf(f, "R1"));
        // The receiver deletion on R1 removes both R1 rows, while '0001', hidden from the list,
        // stays in the table.
        f.BorrarReceptorClick();
        EXPECT_EQ(listed(f), "TT,R11,R2");
        EXPECT_EQ(boxes.events.back().text, "Borrará Mensajes del Receptor Seleccionado, ¿Esta Seguro de Esto?");
        EXPECT_EQ(boxes.events.back().title, "Advertencia");
        EXPECT_EQ(boxes.events.back().icon, gvb::ui::Icon::None);
        EXPECT_EQ(stored(), "TT,0001,R11,R2");
        boxes.confirmAnswers = {true};
        // BorrarTodo empties the whole table, '0001' included, and Total shows 0.
        f.BorrarTodoClick();
        EXPECT_EQ(boxes.events.back().text,
                  "Borrará Todos Los Mensajes Para todos Los Receptores , ¿Esta Seguro de Esto?");
        EXPECT_EQ(f.Total->text(), "0");
    });
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(auditCount("Borro Mensaje para EL Receptor: TODOS "), 1);
    EXPECT_EQ(auditCount("Borro Mensaje para Todos Los Receptors"), 1);
}

TEST_F(MensajesRe, AFailedPostOrDeletionIsShownAndNeitherAuditedNorFinished) {
    notices({"R11"});
    signIn(kSubBank);
    // Replaces the 55th character of the user's nivel_ban with '0' and keeps the rest.
    exec("UPDATE usuarios_banca SET nivel_ban = CONCAT(LEFT(nivel_ban, 54), '0', SUBSTRING(nivel_ban, 56)) "
         "WHERE usuario_ban = 'redr'");
    // The post is refused with the server's text, and after a Yes the deletion is refused too; the
    // R11 notice stays and neither action is audited.
    EXPECT_NE(dialog("R11", [](TfrmCargamensa_re& e) {
                  tick(e, {"R11"});
                  e.textoMensaje->setText("Aviso");
                  return true;
              }),
              gvb::ui::mrOk);
    EXPECT_EQ(boxes.texts(), QStringList{"No tiene permiso para esta operacion"});
    boxes.clear();
    boxes.confirmAnswers = {true};
    withList([&](TfrmMensajes_re& f) {
        f.Tabla->setSelectedRow(0);
        f.BorrarReceptorClick();
    });
    EXPECT_EQ(boxes.last(), "No tiene permiso para esta operacion");
    EXPECT_EQ(stored(), "R11");
    EXPECT_EQ(auditCount("Creo mensaje%"), 0);
    EXPECT_EQ(auditCount("Borro Mensaje%"), 0);
}

}  // namespace
