// The loader over a checklist of lotteries: the checklist, the rows of the ticked lotteries with the
// results loaded on the date, the checks of a typed number, and "Premiar" with nothing to load.
#include "prizes/Premios.h"
#include "prizes/Seleccion2.h"
#include "tests/prizes/PremiosFixture.h"

#include <QComboBox>
#include <QPushButton>

using namespace gvb::test;

namespace {

class Premios : public PremiosDb {
protected:
    // Shows the checklist and ticks the named lotteries.
    void tick(const QStringList& lotteries) {
        open<TfrmSeleccion2>([&](TfrmSeleccion2& s) {
            for (int i = 0; i < s.listado->Count(); ++i)
                s.listado->setChecked(i, lotteries.contains(s.listado->item(i)->text()));
            s.cmdAgregar->click();
        });
    }
};

TEST_F(Premios, TheChecklistListsActiveLotteriesAndWantsOne) {
    console(kHeadOffice);
    open<TfrmSeleccion2>([&](TfrmSeleccion2& s) {
        EXPECT_EQ(s.listado->Items(),
                  QStringList({"TRIPLE A", "TERMINAL", "CUATRO", "LOTTO 1", "GUACHARO", "PAREJAS", "ZAMORANO", "SIGNOS CA",
                               "DIARIO", "ESPECIAL", "MEGA LOTTO", "LOTTO 11", "LOTTO 12"}));
        EXPECT_EQ(s.Memo1->Lines().mid(0, 4), QStringList({"SI", "NO", "PE", "1A"}));
        EXPECT_EQ(s.Combo->itemText(0), "TRA");
        EXPECT_EQ(s.LOTERIAS.size(), 1001);
        s.cmdAgregar->click();
        EXPECT_TRUE(s.isVisible());
        s.listado->setChecked(1, true);
        s.cmdAgregar->click();
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(boxes.texts(), QStringList({"Debe seleccionar al menos una Lotería"}));
}

TEST_F(Premios, ListsTheTickedLotteriesWithTheirResultsAndChecksTheNumbers) {
    console(kHeadOffice);
    exec("INSERT INTO historico_banca (cod_loteria, fecha, numero, signo, fecha_pre, hora_pre, veces) VALUES "
         "('TRIPLE A', '2026-12-14', '123', 'LEO', '2026-12-14', '12:40:00', 2), "
         "('LOTTO 1', '2026-12-14', '112', 'CABALLO', '2026-12-14', '19:05:00', 1), "
         "('GUACHARO', '2026-12-14', 'DZ0', 'PERICO', '2026-12-14', '19:05:00', 1), "
         "('TRIPLE A', '2026-12-13', '999', 'PIC', '2026-12-13', '12:35:00', 1)");
    tick({"TRIPLE A", "CUATRO", "LOTTO 1", "GUACHARO", "ZAMORANO"});
    open<TfrmPremios>([&](TfrmPremios& f) {
        EXPECT_EQ(f.fecha->date(), QDate(2026, 12, 14));
        EXPECT_EQ(column(*f.Tabla, "l"), QStringList({"TRIPLE A", "CUATRO", "LOTTO 1", "GUACHARO", "ZAMORANO"}));
        EXPECT_EQ(column(*f.Tabla, "num").join(","), "123,,12,0,");
        EXPECT_EQ(column(*f.Tabla, "sig"), QStringList({"LEO", "", "CABALLO", "PERICO", ""}));
        EXPECT_EQ(column(*f.Tabla, "veces"), QStringList({"2", "0", "1", "1", "0"}));
        EXPECT_EQ(column(*f.Tabla, "signo"), QStringList({"SI", "PE", "1A", "DA", "NO"}));
        EXPECT_EQ(column(*f.Tabla, "k"), QStringList({"S", "P", "1", "D", "N"}));

        // The sign list of a sign lottery; none for the others.
        f.TablaCellClick(1, 0);
        EXPECT_EQ(f.Tabla->Columns("sig").def().items.size(), 12);
        f.TablaCellClick(1, 1);
        EXPECT_TRUE(f.Tabla->Columns("sig").def().items.isEmpty());

        // A four-digit lottery takes three or more characters; triples exactly three; animals by the table.
        EXPECT_TRUE(type(*f.Tabla, "num", 1, "123"));
        EXPECT_TRUE(type(*f.Tabla, "num", 1, "1234"));
        EXPECT_FALSE(type(*f.Tabla, "num", 1, "12"));
        EXPECT_EQ(f.Tabla->text("num", 1), "1234");
        EXPECT_FALSE(type(*f.Tabla, "num", 4, "12"));
        EXPECT_TRUE(type(*f.Tabla, "num", 4, "012"));
        EXPECT_TRUE(type(*f.Tabla, "num", 2, "5"));
        EXPECT_EQ(f.Tabla->text("sig", 2), "LEON");
        EXPECT_TRUE(type(*f.Tabla, "num", 2, "0"));
        EXPECT_EQ(f.Tabla->text("sig", 2), "DELFIN");
        EXPECT_FALSE(type(*f.Tabla, "num", 2, "7"));
        EXPECT_EQ(f.Tabla->text("num", 2) + "|" + f.Tabla->text("sig", 2), "|");
        EXPECT_EQ(boxes.last(), "No Existe....Animal");

        // Another date: the results as stored, for the same ticked lotteries.
        f.fecha->setDate(QDate(2026, 12, 13));
        EXPECT_EQ(column(*f.Tabla, "num"), QStringList({"999", "", "", "", ""}));
        EXPECT_EQ(column(*f.Tabla, "sig"), QStringList({"PIC", "", "", "", ""}));
        EXPECT_EQ(column(*f.Tabla, "k"), QStringList({"", "", "", "", ""}));
    });
}

TEST_F(Premios, NothingTickedClosesWithoutAStatement) {
    console(kHeadOffice);
    // A closing date of today would ask before any load: with no row there is no question either.
    exec("UPDATE datos_banca SET fecha_pre = '2026-12-14' WHERE codigo_ban = '0001'");
    gvb::ui::single<TfrmSeleccion2>();   // created, never shown: nothing ticked
    open<TfrmPremios>([&](TfrmPremios& f) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(boxes.events.empty());
}

}  // namespace
