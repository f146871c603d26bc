// The audit view (Tfrmauditor): the business day's records of every bank or of the console's sub-tree
// on show, with the address the console gave beside the real one; a chosen sub-bank's sub-tree in the
// listing and its own records in the search, the search
// text anywhere in user and operation with its wildcards and a quote, the date changes, "Todos", and
// the earliest date for both.
#include "platform/Grid.h"
#include "sales/Auditor.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class Auditor : public VentasDb {
protected:
    void records() {
        exec("DELETE FROM auditoria");
        exec("INSERT INTO auditoria (fecha, hora, iporigen, banca, usuario, operacion) VALUES "
             "('2026-12-14', '08:00:00', 'ip', '0001', 'red', 'Crea agencia A5'), "
             "('2026-12-14', '08:10:00', 'ip', 'R1', 'u1', 'Cambio de clave'), "
             "('2026-12-14', '08:20:00', 'ip', 'R11', 'redr', 'Modifica receptor O''Brien'), "
             "('2026-12-14', '08:30:00', 'ip', 'R111', 'u111', 'Anula ticket 50%'), "
             "('2026-12-14', '08:40:00', 'ip', 'R2', 'u2', 'Borra grupo'), "
             "('2026-12-13', '23:00:00', 'ip', '0001', 'red', 'Ayer')");
    }
    static QStringList banks(Tfrmauditor& f) {
        QStringList out;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) out << f.Tabla->text(QStringLiteral("banca"), r);
        return out;
    }
    void show(const std::function<void(Tfrmauditor&)>& script) {
        auto& f = gvb::ui::single<Tfrmauditor>();
        FormDriver drive;
        drive.next([&](TForm&) { script(f); });
        f.ShowModal();
    }
};

TEST_F(Auditor, HeadBankListsAndSearches) {
    console(kHeadOffice);
    records();
    exec("UPDATE auditoria SET iporigen = '10.1.1.1', ip_real = '192.168.4.7' WHERE banca = 'R1'");
    show([&](Tfrmauditor& f) {
        EXPECT_EQ(f.cLotia->text(), QStringLiteral("Todos "));
        EXPECT_EQ(banks(f), (QStringList{"0001", "R1", "R11", "R111", "R2"}));
        EXPECT_EQ(f.Tabla->text(QStringLiteral("operacion"), 1), QStringLiteral("Cambio de clave"));
        // The address the console gave beside the one the server saw.
        EXPECT_EQ(f.Tabla->text(QStringLiteral("iporigen"), 1), QStringLiteral("10.1.1.1"));
        EXPECT_EQ(f.Tabla->text(QStringLiteral("ip_real"), 1), QStringLiteral("192.168.4.7"));

        struct Case {
            QString text;
            QStringList banks;
        };
        const std::vector<Case> cases{
            {QStringLiteral("clave"), {"R1"}},
            {QStringLiteral("u1Cambio"), {"R1"}},               // user followed by operation
            {QStringLiteral("Anula%50"), {"R111"}},             // "%" acts as a wildcard
            {QStringLiteral("O'Brien"), {"R11"}},               // a quote finds a record that holds one
            {QString(), {"0001", "R1", "R11", "R111", "R2"}},
            {QStringLiteral("nada"), {}},
        };
        for (const Case& c : cases) {
            f.textoBuscado->setText(c.text);
            f.busco->click();
            EXPECT_EQ(banks(f), c.banks) << c.text.toStdString();
        }

        // A sub-bank chosen: its sub-tree in the listing, its own records in the search.
        f.cLotia->setText(QStringLiteral("R1 PRIMERO"));
        f.cmdProcesar->click();
        EXPECT_EQ(banks(f), (QStringList{"R1", "R11", "R111"}));
        f.textoBuscado->clear();
        f.busco->click();
        EXPECT_EQ(banks(f), (QStringList{"R1"}));

        // A date change empties the grid until the next listing; "Todos" clears the text and lists.
        f.fecha->setDate(QDate(2026, 12, 13));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.cLotia->setText(QStringLiteral("Todos "));
        f.textoBuscado->setText(QStringLiteral("clave"));
        f.muestro->click();
        EXPECT_TRUE(f.textoBuscado->text().isEmpty());
        EXPECT_EQ(banks(f), (QStringList{"0001", "0001", "R1", "R11", "R111", "R2"}));

        // Before the user's earliest date both the listing and the search are refused.
        f.fecha->setDate(QDate(2026, 11, 30));
        f.cmdProcesar->click();
        f.busco->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(boxes.texts().size(), 2);
        EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("No puede Consultar Fechas menores a : ")));
    });
}

TEST_F(Auditor, SubBankConsoleSeesItsSubTree) {
    console(kSubBank);
    records();
    show([&](Tfrmauditor& f) {
        EXPECT_EQ(f.cLotia->text(), QStringLiteral("R11 "));
        EXPECT_EQ(banks(f), (QStringList{"R11", "R111"}));
        f.textoBuscado->setText(QStringLiteral("Anula"));
        f.busco->click();
        EXPECT_TRUE(banks(f).isEmpty());   // the search keeps to the sub-bank's own records
    });
}

}  // namespace
