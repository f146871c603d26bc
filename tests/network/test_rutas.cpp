// Collection routes through their forms on a console signed in for real: the week rule of the
// overview, the route editor's day lists (list order, a day's button empties it, "no" for an empty
// day), "agrega" replacing the collector's route of the week, the copy of a head-office template,
// and "Eliminar" keeping the row when the server refused.
#include "network/RouteOrders.h"
#include "network/Rutas.h"
#include "network/RutaCopia.h"
#include "network/RutasMod.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {

class Rutas : public AgencyForms {
protected:
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        // Adds group 02 of bank 0001 marked for collection, so 01 and 02 are the groups a route
        // may name.
        exec("INSERT INTO grupos_agencias (grupo, descripcion, banca, grupo_data) VALUES "
             "('02', 'COBRADO DOS', '0001', '{\"cobranza\":\"1\"}')");
    }
    std::string route(const std::string& code, const std::string& bank, const std::string& week) {
        // Joins the seven day keys of ruta_data with "|", or returns "(none)" when the collector
        // has no row for that bank and week.
        auto r = rows("SELECT CONCAT_WS('|', exjs(ruta_data,'l'), exjs(ruta_data,'m'), exjs(ruta_data,'x'), "
                      "exjs(ruta_data,'j'), exjs(ruta_data,'v'), exjs(ruta_data,'s'), exjs(ruta_data,'d')) "
                      "FROM ruta_cobrador WHERE codigo_cob = " + q(code) + " AND codigo_ban = " + q(bank) +
                      " AND semana = " + q(week));
        return r.empty() ? "(none)" : r[0][0];
    }
    static QStringList column(gvb::ui::Grid& g, const char* name) {
        QStringList out;
        // Every row's text in the named column, top to bottom.
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    // Shows the overview and runs the script while it is open.
    void overview(const std::function<void(TfrmRutas&)>& script) {
        FormDriver drive;
        drive.when("TfrmRutas", [&](TForm&) { script(form<TfrmRutas>()); });
        form<TfrmRutas>().ShowModal();
        // The handler must have run while the overview was open.
        EXPECT_FALSE(drive.pending());
    }
    static void tick(TfrmRutasMod& e, const QString& group, bool on = true) {
        for (int i = 0; i < e.xzonas->Count(); ++i)
            if (e.xzonas->item(i)->text() == group) return e.xzonas->setChecked(i, on);
        FAIL() << "no group " << group.toStdString();
    }
};

TEST_F(Rutas, PastWeeksAreReadOnlyAndTheCurrentLaterAndTemplateWeeksEditable) {
    data->SAno = 2026;   // Monday of ISO week 12
    data->SMes = 3;
    data->SDia = 16;
    overview([&](TfrmRutas& f) {
        EXPECT_EQ(f.nro_semana, 12);
        EXPECT_EQ(f.sea->text(), "12");
        EXPECT_EQ(f.Semana->currentText(), "12");
        // Weeks 00 to 54 make 55 items, and the template week 99 is the 56th.
        ASSERT_EQ(f.Semana->count(), 56);
        EXPECT_EQ(f.Semana->itemText(0), "00");
        EXPECT_EQ(f.Semana->itemText(54), "54");
        EXPECT_EQ(f.Semana->itemText(55), "99");
        for (int i = 0; i < f.Semana->count(); ++i) {
            f.Semana->setCurrentIndex(i);
            // The index equals the week number up to 54. The current week 12 and every later week,
            // including 99 at index 55, are editable; weeks 00 to 11 are not.
            const bool editable = i >= 12;
            EXPECT_EQ(f.cmdAgregar->isEnabled(), editable) << i;
            EXPECT_EQ(f.cmdEliminar->isEnabled(), editable) << i;
        }
    });
}

TEST_F(Rutas, DayListsFollowTheGroupListOrderAndAcceptReplacesTheWeeksRoute) {
    auto& e = form<TfrmRutasMod>();
    // Set before showing, so the editor opens on week 51.
    e.semana->setText(QStringLiteral("SEMANA : 51"));
    e.xruta->setText(QStringLiteral("51"));
    FormDriver drive;
    drive.when("TfrmRutasMod", [&](TForm&) {
        EXPECT_EQ(e.xGrupo->currentText(), "C1");   // C11 is inactive and of another bank
        EXPECT_EQ(e.xzonas->Items(), (QStringList{"01", "02"}));   // "07" is not collected
        // Monday's button is the day being edited at the start.
        EXPECT_TRUE(e.rb1->isChecked());
        tick(e, "02");
        tick(e, "01");
        // Ticked 02 then 01, yet the text is "01,02": it follows the list's order, not the order
        // of ticks.
        EXPECT_EQ(e.xxl->text(), "01,02");
        e.rb1->click();   // "Lunes" again empties Monday
        EXPECT_EQ(e.xxl->text(), "");
        EXPECT_EQ(e.xzonas->checkedIndexes(), QList<int>{});
        // Nothing chosen: "no" for every day.
        e.cmdAceptar->click();
        // Accepting keeps the editor open for another route.
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(route("C1", "0001", "51"), "no|no|no|no|no|no|no");
        // A second route for the same collector and week replaces the first.
        tick(e, "01");
        // Monday keeps 01, rb3 edits xxx and gets 02, and rb7 edits xxd, ticked 02 then 01, which
        // is stored in list order.
        e.rb3->click();
        tick(e, "02");
        e.rb7->click();
        tick(e, "02");
        tick(e, "01");
        EXPECT_EQ(e.xxl->text(), "01");
        EXPECT_EQ(e.xxx->text(), "02");
        EXPECT_EQ(e.xxd->text(), "01,02");
        e.cmdAceptar->click();
        // After "Aceptar" the week starts empty.
        EXPECT_EQ(e.xxl->text(), "");
        // The stored value behind the day text is cleared as well.
        EXPECT_EQ(e.xd, "");
    });
    e.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(route("C1", "0001", "51"), "01|no|02|no|no|no|01,02");
    // The second accept replaced the first row for C1 and week 51 instead of adding one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ruta_cobrador"), "1");
    EXPECT_EQ(boxes.texts(), (QStringList{"Ruta guardada", "Ruta guardada"}));
    EXPECT_EQ(auditCount("bl_ruta_cobrador agrega cobrador=C1 semana=51 %"), 2);
}

TEST_F(Rutas, ADayNamingAGroupThatIsNotCollectedIsRefusedAndNothingIsStored) {
    signInAs(data->Loteria, "0001", "red");
    // A session secret is needed to call the server action directly below.
    ASSERT_TRUE(data->takeSessionSecret());
    // Bypasses the form and sends "07", a group not marked for collection, for day l.
    const gvb::Outcome r = gvb::rutas::callRoute(
        *data, QStringLiteral("agrega"),
        {{"cobrador", "C1"}, {"semana", "51"}, {"l", "07"}, {"m", "no"}, {"x", "no"}, {"j", "no"}, {"v", "no"},
         {"s", "no"}, {"d", "no"}});
    EXPECT_TRUE(r.refused());
    EXPECT_EQ(r.text(), "El grupo \"07\" no es un grupo de cobranza de su banca");
    // The refusal stores nothing, not even the other days.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ruta_cobrador"), "0");
}

TEST_F(Rutas, CopyTakesTheHeadOfficeTemplateAlsoAtASubBankConsoleAndAnyWeek) {
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, cobrador_data) VALUES "
         "('C12', 'R11', 'NUEVO', '{\"estado\":\"A\"}')");
    // Template week 99 holds C1 of the head office and C11 of R11.
    exec("INSERT INTO ruta_cobrador (codigo_cob, codigo_ban, semana, ruta_data) VALUES "
         "('C1', '0001', '99', '{\"l\":\"01\",\"m\":\"no\",\"x\":\"02\",\"j\":\"no\",\"v\":\"no\",\"s\":\"no\",\"d\":\"no\"}'), "
         "('C11', 'R11', '99', '{\"l\":\"11\"}')");
    console(kSubBank);
    auto& c = form<TfrmRutaCopia>();
    FormDriver drive;
    drive.when("TfrmRutas", [&](TForm&) {
        // The overview opens on the session's week, 51.
        EXPECT_EQ(form<TfrmRutas>().nro_semana, 51);
        form<TfrmRutas>().cmdCopiarClick();
    });
    drive.when("TfrmRutaCopia", [&](TForm&) {
        // Only the head office's template collector C1 is offered, not C11 of the sub-bank itself.
        EXPECT_EQ(c.xorigen->count(), 1);
        EXPECT_EQ(c.xorigen->currentText(), "C1");
        // The target collector is the sub-bank's C12.
        EXPECT_EQ(c.xGrupo->currentText(), "C12");
        EXPECT_EQ(c.Semana->currentText(), "51");
        // Index 3 is week "03", before the current week, and the copy still goes through.
        c.Semana->setCurrentIndex(3);   // a past week
        c.cmdAceptar->click();
        // A successful copy closes the copy form.
        EXPECT_FALSE(c.isVisible());
    });
    form<TfrmRutas>().ShowModal();
    EXPECT_FALSE(drive.pending());
    // C1's template days are copied onto C12 of R11 for week 03.
    EXPECT_EQ(route("C12", "R11", "03"), "01|no|02|no|no|no|no");
    EXPECT_EQ(boxes.texts(), QStringList{"Ruta copiada"});
}

TEST_F(Rutas, EliminarRemovesTheRowOnlyWhenTheServerDeletedTheRoute) {
    exec("INSERT INTO ruta_cobrador (codigo_cob, codigo_ban, semana, ruta_data) VALUES "
         "('C1', '0001', '51', '{\"l\":\"01\"}'), ('C11', '0001', '51', '{}')");
    overview([&](TfrmRutas& f) {
        // The overview lists both routes of week 51 for bank 0001.
        EXPECT_EQ(column(*f.lista, "codigo"), (QStringList{"C1", "C11"}));
        EXPECT_EQ(column(*f.lista, "nombre"), (QStringList{"PEDRO PEREZ", "LUIS LOPEZ"}));
        EXPECT_EQ(column(*f.lista, "est"), (QStringList{"A", "D"}));
        // C11's route holds no keys, and every day shows "no".
        EXPECT_EQ(column(*f.lista, "l"), (QStringList{"01", "no"}));
        EXPECT_EQ(column(*f.lista, "d"), (QStringList{"no", "no"}));
        // The route of C1 vanished meanwhile: the server refuses and the row stays.
        exec("DELETE FROM ruta_cobrador WHERE codigo_cob = 'C1'");
        // Two "yes" answers, one for each confirmation.
        boxes.confirmAnswers = {true, true};
        f.lista->setSelectedRow(0);
        f.cmdEliminarClick();
        // The server refused C1's deletion, so the grid keeps both rows.
        EXPECT_EQ(column(*f.lista, "codigo"), (QStringList{"C1", "C11"}));
        f.lista->setSelectedRow(1);
        f.cmdEliminarClick();
        // C11's route was deleted, so its row leaves the grid.
        EXPECT_EQ(column(*f.lista, "codigo"), QStringList{"C1"});
    });
    // Confirm, refusal, confirm: a successful deletion adds no message.
    EXPECT_EQ(boxes.texts(), (QStringList{"Esta seguro de eliminar: \r-EL Cobrador : PEDRO PEREZ",
                                          "El cobrador no tiene ruta en esa semana",
                                          "Esta seguro de eliminar: \r-EL Cobrador : LUIS LOPEZ"}));
    EXPECT_EQ(boxes.events[0].title, "Información");
    // No route remains: C1's was removed directly and C11's by the server.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ruta_cobrador"), "0");
}

}  // namespace
