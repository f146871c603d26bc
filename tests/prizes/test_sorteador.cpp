// The pre-selected draw numbers: the lists of the form, the selection text, the recording with the
// server's refusals shown, and the list of selections with its delete.
#include "prizes/Sorteador.h"
#include "prizes/Sorteador2.h"
#include "tests/prizes/PremiosFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

class Sorteador : public PremiosDb {
protected:
    static QStringList items(QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    }
    static void choose(QComboBox* c, const QString& text) {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    void fill(TfrmSorteador& f) {
        choose(f.A, "TERMINAL");
        f.numeroA->setText("123");
        choose(f.B, "ZAMORANO");
        f.numeroB->setText("045");
        choose(f.ZO, "TRIPLE A");
        f.numeroZO->setText("777");
        choose(f.animals, "LEO");
    }
    std::string stored() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_loteria, numero, estado) ORDER BY id_sorteo "
                      "SEPARATOR '; '), '') FROM premiar");
    }
};

TEST_F(Sorteador, ListsTheLotteriesAndSendsEmptyControlsForTheServerToRefuse) {
    console(kSuperUser);
    boxes.confirmAnswers = {true};
    FormDriver drive;
    drive.when("TfrmSorteador", [&](TForm&) {
        TfrmSorteador& f = gvb::ui::single<TfrmSorteador>();
        EXPECT_EQ(items(f.A), QStringList({"TERMINAL", "ZAMORANO", "INACTIVA"}));
        EXPECT_EQ(items(f.B), items(f.A));
        EXPECT_EQ(items(f.ZO), QStringList({"TRIPLE A", "SIGNOS CA"}));
        for (QComboBox* c : {f.A, f.B, f.ZO}) EXPECT_EQ(c->currentIndex(), -1);
        EXPECT_EQ(f.animals->currentText(), "ARI");
        EXPECT_EQ(items(f.animals).size(), 12);
        EXPECT_EQ(f.fecha->date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.selection(), "$$$$$$$$ARI");
        f.cmdAgregar->click();
        EXPECT_FALSE(f.isVisible());
    });
    gvb::ui::single<TfrmSorteador>().ShowModal();
    ASSERT_EQ(boxes.events.size(), 2u);
    EXPECT_EQ(boxes.events[0].title, "Información");
    EXPECT_EQ(boxes.events[0].text, "Esta Completamente seguro de los Nros Seleccionados?? : \r");
    EXPECT_EQ(boxes.events[1].text, "Seleccion incompleta");
    EXPECT_EQ(stored(), "");
}

TEST_F(Sorteador, RecordsAFullSelectionListsItAndMarksNothingWithoutAYes) {
    console(kSuperUser);
    // "No": the form closes and nothing is sent.
    open<TfrmSorteador>([&](TfrmSorteador& f) {
        fill(f);
        f.cmdAgregar->click();
    });
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(auditCount("b_premiar_tri%"), 0);

    boxes.clear();
    boxes.confirmAnswers = {true};
    open<TfrmSorteador>([&](TfrmSorteador& f) {
        fill(f);
        EXPECT_EQ(f.selection(), "TERMINAL$123$$ZAMORANO$045$$TRIPLE A$777$LEO");
        f.cmdAgregar->click();
    });
    EXPECT_EQ(boxes.texts(), QStringList({"Esta Completamente seguro de los Nros Seleccionados?? : \r"}));
    EXPECT_EQ(stored(), "TERMINAL|123|S; zamorano|045|S; TRIPLE A|777 LEO|S");

    // "Listado" shows the selections with their codes.
    FormDriver drive;
    drive.when("TfrmSorteador", [&](TForm&) { gvb::ui::single<TfrmSorteador>().cmdReporte->click(); });
    drive.when("TfrmSorteador2", [&](TForm&) {
        TfrmSorteador2& l = gvb::ui::single<TfrmSorteador2>();
        EXPECT_EQ(column(*l.Tabla, "cod_loteria"), QStringList({"TERMINAL", "zamorano", "TRIPLE A"}));
        EXPECT_EQ(column(*l.Tabla, "clave"),
                  QString::fromStdString(scalar("SELECT GROUP_CONCAT(clave ORDER BY id_sorteo) FROM premiar")).split(','));
        EXPECT_EQ(column(*l.Tabla, "estado"), QStringList({"S", "S", "S"}));
        EXPECT_FALSE(l.Tabla->Columns("hora_sor").visible());
    });
    gvb::ui::single<TfrmSorteador>().ShowModal();
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmSorteador", "TfrmSorteador2"}));
}

TEST_F(Sorteador, TheServerRefusesAUserWhoIsNotASuperUser) {
    console(kHeadOffice);   // every right but the super user's: the form shows all the same
    boxes.confirmAnswers = {true};
    open<TfrmSorteador>([&](TfrmSorteador& f) {
        fill(f);
        f.cmdAgregar->click();
    });
    EXPECT_EQ(boxes.last(), "No tiene permiso para esta operacion");
    EXPECT_EQ(stored(), "");
}

TEST_F(Sorteador, DeletesASelectionNotDrawnYetAndListsAgain) {
    console(kSuperUser);
    open<TfrmSorteador2>([&](TfrmSorteador2& l) { EXPECT_EQ(l.Tabla->RowCount(), 0); });
    EXPECT_EQ(boxes.texts(), QStringList({"No existen registros!!!"}));

    signInAs("0001", "jefe");
    ASSERT_EQ(consoleScalar("SELECT b_premiar_tri('20261214','TERMINAL$123$$zamorano$045$$TRIPLE A$777$LEO','','A',"
                            "'jefe','0001'," + q(tokenOf("0001")) + ")").rfind("Sorteos registrados", 0), 0u);
    console(kSuperUser);
    const auto ids = rows("SELECT id_sorteo FROM premiar ORDER BY id_sorteo");
    exec("UPDATE premiar SET estado = 'P', hora_sor = '2026-12-14 13:00:00' WHERE id_sorteo = " + ids[1][0]);
    boxes.clear();
    open<TfrmSorteador2>([&](TfrmSorteador2& l) {
        ASSERT_EQ(l.Tabla->RowCount(), 3);
        // "No": nothing happens.
        l.Tabla->setSelectedRow(0);
        l.BorrarSorteo1->trigger();
        EXPECT_EQ(l.Tabla->RowCount(), 3);
        // "Yes": the server's answer, and the list again.
        boxes.confirmAnswers = {true, true};
        l.BorrarSorteo1->trigger();
        EXPECT_EQ(column(*l.Tabla, "id_sorteo"), QStringList({QString::fromStdString(ids[1][0]),
                                                               QString::fromStdString(ids[2][0])}));
        // A drawn one stays.
        l.Tabla->setSelectedRow(0);
        l.BorrarSorteo1->trigger();
        EXPECT_EQ(l.Tabla->RowCount(), 2);
    });
    const QString first = QString::fromStdString(ids[0][0]), second = QString::fromStdString(ids[1][0]);
    EXPECT_EQ(boxes.texts(), QStringList({"Esta Completamente seguro de eliminar el sorteo Nro: " + first,
                                          "Esta Completamente seguro de eliminar el sorteo Nro: " + first,
                                          "Sorteo Nro: " + first + " eliminado",
                                          "Esta Completamente seguro de eliminar el sorteo Nro: " + second,
                                          "Sorteo Nro: " + second + " ya fue sorteado, no puede eliminarse"}));
    EXPECT_EQ(boxes.events[0].title, "Información");
}

}  // namespace
