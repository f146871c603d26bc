// The dashboard after sign-in on a fixed day (the 13th, so yesterday is the 12th, closed with home
// sales and two other systems imported and closed): its three grids at the head bank and at a
// sub-bank console, the rights that hide two of them, the drills from a day, a lost server, and the
// window freed once "Continuar" closes it.
#include "accounts/AccountsForms.h"
#include "accounts/Res_Fin.h"
#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "prizes/PrizeForms.h"
#include "prizes/VPremios.h"
#include "sales/Entrada.h"
#include "sales/RPRece2.h"
#include "sales/SalesForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/SistemasFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace gvb::test;

namespace {

class Dashboard : public FormsOn<SistemasDb, registerSalesForms, registerPrizeForms, registerAccountsForms> {
protected:
    void seed() override {
        ASSERT_EQ(importa("20", kSistemasDia, "Y-A11", {"700", "90", "35"}), "");
        ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
        ASSERT_EQ(fin(kSistemasDia, "20", "A"), "1");
        // On the 11th every lottery that draws has its result.
        exec("INSERT IGNORE INTO historico_banca (cod_loteria, fecha, numero) SELECT codigo_lot, '2026-12-11', '000' "
             "FROM loterias_banca2 WHERE lote_dia(codigo_lot, '2026-12-11') = 1");
        fixClock("2026-12-13");
    }
    void signIn(const ConsoleIdentity& who, bool systems = true, bool week = true) {
        console(who);
        data->Nivel[87 - 1] = systems ? QLatin1Char('1') : QLatin1Char('0');
        data->Nivel[67 - 1] = week ? QLatin1Char('1') : QLatin1Char('0');
    }
    // A new dashboard as the sign-in makes it; the script runs inside it, then "Continuar".
    QPointer<TfrmEntrada> show(const std::function<void(TfrmEntrada&)>& script) {
        auto* f = qobject_cast<TfrmEntrada*>(gvb::ui::FormRegistry::instance().create("TfrmEntrada"));
        QPointer<TfrmEntrada> alive(f);
        FormDriver drive;
        drive.when("TfrmEntrada", [&](TForm& form) {
            auto& e = static_cast<TfrmEntrada&>(form);
            script(e);
            e.cmdAgregar->click();
        });
        f->ShowModal();
        EXPECT_FALSE(drive.pending());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alive;
    }
    static void record(GoldenFile& golden, const QString& title, TfrmEntrada& e) {
        golden.line("== " + title);
        golden.grid(*e.Tabla);
        golden.grid(*e.Tabla1);
        golden.label("cLoteriar", e.cLoteriar->text());
        golden.grid(*e.Tabla2);
        golden.label("xn", e.xn->text());
        // Every day of the week adds up: the adjustments hold every charge of the day.
        for (int r = 0; r < e.Tabla2->RowCount(); ++r) {
            const auto v = [&](const char* c) { return e.Tabla2->Cells(c, r).AsDecimal(); };
            EXPECT_EQ(v("saldo"), v("pendiente") + v("util_dia") + v("ajustes") - v("pagos")) << title.toStdString() << " " << r;
        }
    }
};

TEST_F(Dashboard, GridsOfTheHeadBankAndOfASubBank) {
    GoldenFile golden("sales", "entrada");
    signIn(kHeadOffice);
    const auto gone = show([&](TfrmEntrada& e) {
        record(golden, "casa matriz", e);
        // The home system summed over the first-level sub-banks, then one row per other system.
        ASSERT_EQ(e.Tabla1->RowCount(), 3);
        EXPECT_EQ(e.Tabla1->text("sistema", 0), TfrmEntrada::kHomeSystem);
        for (int r = 0; r < e.Tabla1->RowCount(); ++r) {
            auto v = [&](const char* c) { return e.Tabla1->Cells(c, r).AsDecimal(); };
            EXPECT_EQ(v("receptor"), v("utilidad") - v("banca")) << r;
        }
        // A day with every drawing lottery loaded differs by nothing.
        for (int r = 0; r < e.Tabla->RowCount(); ++r)
            EXPECT_EQ(e.Tabla->text("diferencia", r) == "0", e.Tabla->Cells("fecha", r).AsDate() == QDate(2026, 12, 11));
        EXPECT_TRUE(boxes.texts().isEmpty());
    });
    EXPECT_TRUE(gone.isNull());
    signIn(kSubBank);
    show([&](TfrmEntrada& e) {
        record(golden, "receptor R11", e);
        EXPECT_EQ(e.cLoteriar->text().left(4), "R11 ");
    });
    EXPECT_TRUE(golden.matches());
}

TEST_F(Dashboard, RightsHideThePanelsButNeverThePremiationGrid) {
    struct Case {
        bool systems, week;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        signIn(kHeadOffice, c.systems, c.week);
        show([&](TfrmEntrada& e) {
            EXPECT_EQ(e.Panel2->isVisible(), c.systems);
            EXPECT_EQ(e.Panel3->isVisible(), c.week);
            EXPECT_EQ(e.Panel4->isVisible(), c.week);
            EXPECT_TRUE(e.Tabla->isVisible());
            EXPECT_GT(e.Tabla->RowCount(), 0);
        });
    }
}

TEST_F(Dashboard, DaysOpenTheirResultsTheirSalesOrTheFinalSummary) {
    signIn(kHeadOffice);
    show([&](TfrmEntrada& e) {
        ASSERT_GT(e.Tabla->RowCount(), 0);
        const QDate day = e.Tabla->Cells("fecha", 0).AsDate();
        FormDriver drive;
        drive.when("TfrmVPremios", [&](TForm& f) {
            auto& v = static_cast<TfrmVPremios&>(f);
            EXPECT_EQ(v.marca->text(), "");
            EXPECT_EQ(v.fecha->Date(), day);
        });
        e.TablaCellDblClick(0);
        ASSERT_GT(e.Tabla2->RowCount(), 0);
        const QDate week = e.Tabla2->Cells("fecha", 0).AsDate();
        drive.when("TfrmRPRece2", [&](TForm& f) {
            auto& g = static_cast<TfrmRPRece2&>(f);
            EXPECT_EQ(g.fecha->Date(), week);
            EXPECT_EQ(g.fecha2->Date(), week);
            EXPECT_EQ(g.entrada->text(), "X");
        });
        e.Tabla2CellDblClick(0);
        EXPECT_FALSE(drive.pending());
    });
    signIn(kSubBank);
    show([&](TfrmEntrada& e) {
        ASSERT_GT(e.Tabla2->RowCount(), 0);
        const QDate week = e.Tabla2->Cells("fecha", 0).AsDate();
        FormDriver drive;
        drive.when("TfrmRes_Fin", [&](TForm& f) {
            auto& s = static_cast<TfrmRes_Fin&>(f);
            EXPECT_EQ(s.lachole->text(), "historico_pendiente_rec");
            EXPECT_EQ(s.merata2->text(), "R11");
            EXPECT_EQ(s.nombre->text(), "");
            EXPECT_EQ(s.xfecha->text(), s.xfecha2->text());
            EXPECT_EQ(s.Tabla->RowCount(), 1);
            EXPECT_EQ(s.Tabla->Cells("fecha", 0).AsDate(), week);
        });
        e.Tabla2CellDblClick(0);
        EXPECT_FALSE(drive.pending());
    });
}

// A sub-bank console whose code a close set aside (its figures would leave the day rows' range): its
// name is marked over its week and on the final summary its days open.
TEST_F(Dashboard, ASubBankOutOfRangeIsMarkedOnItsWeekAndFinalSummary) {
    exec("INSERT INTO acc_fuera_rango (cod, desde, detectado, error) VALUES ('R11', '2026-12-12', NOW(), 'x')");
    signIn(kSubBank);
    show([&](TfrmEntrada& e) {
        ASSERT_GT(e.Tabla2->RowCount(), 0);
        EXPECT_EQ(e.cLoteriar->text(), "R11 " + data->NombreBanca + " FUERA DE RANGO");
        FormDriver drive;
        drive.when("TfrmRes_Fin",
                   [&](TForm& f) { EXPECT_EQ(static_cast<TfrmRes_Fin&>(f).nombre->text(), "FUERA DE RANGO"); });
        e.Tabla2CellDblClick(0);
        EXPECT_FALSE(drive.pending());
    });
}

TEST_F(Dashboard, LostServerIsShownOnceAndContinuarStillLeads) {
    signIn(kHeadOffice);
    loseServer();
    auto* f = qobject_cast<TfrmEntrada*>(gvb::ui::FormRegistry::instance().create("TfrmEntrada"));
    QPointer<TfrmEntrada> alive(f);
    FormDriver drive;
    drive.when("TfrmEntrada", [&](TForm&) {
        EXPECT_EQ(f->Tabla->RowCount(), 0);
        EXPECT_EQ(f->Tabla1->RowCount(), 0);
        EXPECT_EQ(f->Tabla2->RowCount(), 0);
        f->cmdAgregar->click();
    });
    f->ShowModal();
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmEntrada", "TfrmNo_conexion"}));
    EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// Enter goes on as "Continuar" does, and the week's total stands under the sales' column.
TEST_F(Dashboard, EnterContinuesAndTheTotalStandsUnderItsColumn) {
    signIn(kHeadOffice);
    auto* f = qobject_cast<TfrmEntrada*>(gvb::ui::FormRegistry::instance().create("TfrmEntrada"));
    QPointer<TfrmEntrada> alive(f);
    FormDriver drive;
    drive.when("TfrmEntrada", [&](TForm&) {
        EXPECT_NE(dynamic_cast<gvb::ui::ColumnTotals*>(f->xn->parentWidget()), nullptr);
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
    });
    f->ShowModal();
    EXPECT_FALSE(drive.pending());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
