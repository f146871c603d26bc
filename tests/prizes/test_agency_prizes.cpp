// The winning lines of one agency over a range (TfrmRPRece211) and the prizes of an agency's day by
// ticket (TfrmRPA): their statements, rows and totals, the empty results, a second opening for
// another agency and the drill into the ticket detail.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "core/FormFields.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "prizes/PrizeForms.h"
#include "prizes/RPA.h"
#include "prizes/RPRece211.h"
#include "prizes/RPRece2111.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/PrizesFixture.h"
#include "tests/support/TicketDetailStandIn.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class AgencyPrizes : public FormsOn<PrizesDb, registerPrizeForms, registerTicketDetailStandIn> {
protected:
    void SetUp() override {
        FormsOn::SetUp();
        if (HasFatalFailure()) return;
        signInConsole(*data, kHeadOffice);
        data->ElAnimal();
        data->SAno = 2026, data->SMes = 12, data->SDia = 14;
        data->formato = QStringLiteral("###,###,##0.00");
    }
    void seed() override {
        exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, "
             "monto, valor_pre, estado, fecha_pago, tipo) VALUES "
             "(920001, '2026-12-14', 'A1', 'R1', 1002, 'TERMINAL', '12', '', 2.00, 60.00, 'C', '2026-12-14', 2), "
             "(920002, '2026-12-14', 'A1', 'R1', 1002, 'TRIPLE A', '123', 'LEO', 3.00, 1800.50, 'N', NULL, 1), "
             "(920003, '2026-12-14', 'A1', 'R1', 1001, 'TERMINAL', '45', '', 15.00, 900.00, 'N', NULL, 2), "
             "(920004, '2026-12-13', 'A1', 'R1', 990, 'LOTTO 1', '05', '', 2.00, 60.00, 'N', NULL, 9), "
             "(920005, '2026-12-11', 'A1', 'R1', 970, 'TERMINAL', '07', '', 1.00, 30.00, 'N', NULL, 2), "
             "(920006, '2026-12-14', 'A2', 'R2', 3001, 'GUACHARO', 'Z0', '', 1.00, 30.00, 'C', '2026-12-14', 9)");
        exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) VALUES "
             "('1', '5', 'Leon', ''), ('D', '0', 'Ballena', '')");
    }

    static gvb::rep::AgencyRangeInput range(const QString& agency, const QString& name, const QString& reso,
                                            gvb::rep::SalesKind kind = gvb::rep::SalesKind::All) {
        gvb::rep::AgencyRangeInput in;
        in.agency = agency;
        in.agencyName = name;
        in.fecha = QDate(2026, 12, 12);
        in.fecha2 = QDate(2026, 12, 14);
        in.subBank = reso;
        in.kind = kind;
        return in;
    }
    // Shows the form; `script` runs inside it. False when the form closed before the user got it.
    template <typename T>
    bool show(const std::function<void(T&)>& script) {
        T& f = gvb::ui::single<T>();
        FormDriver drive;
        bool ran = false;
        drive.next([&](TForm&) {
            ran = true;
            script(f);
        });
        f.ShowModal();
        return ran;
    }
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
};

TEST_F(AgencyPrizes, WinnersOfEachSalesKind) {
    // The rows the list shows for each kind, not the text of its statement.
    struct Case {
        gvb::rep::SalesKind kind;
        QStringList lotteries;   // what the list then holds
    } cases[] = {
        {gvb::rep::SalesKind::All, {"LOTTO 1", "TERMINAL", "TERMINAL", "TRIPLE A"}},
        {gvb::rep::SalesKind::Lotteries, {"TERMINAL", "TERMINAL", "TRIPLE A"}},
        {gvb::rep::SalesKind::Figures, {"LOTTO 1"}},
    };
    auto& f = gvb::ui::single<TfrmRPRece211>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The statement alone lists the same lotteries.
        QStringList listed;
        for (const auto& r :
             rows(TfrmRPRece211::statement(*data, "R1", "A1", QDate(2026, 12, 12), QDate(2026, 12, 14), c.kind)
                      .toStdString()))
            listed << QString::fromStdString(r.at(3));
        EXPECT_EQ(listed, c.lotteries);
        f.setInput(range("A1", "AGENCIA UNO", "R1"));
        // Another subsystem sets the kind by name, as a number.
        gvb::forms::setField(f, "xvm", static_cast<int>(c.kind));
        EXPECT_TRUE(show<TfrmRPRece211>([&](TfrmRPRece211& form) {
            EXPECT_EQ(column(*form.Tabla, "cod_loteria"), c.lotteries);
        }));
    }
    EXPECT_THROW(gvb::forms::setField(f, "xvm", 7), std::logic_error);

    // A user restricted to some lotteries sees their prizes only, as the level above counts them.
    gvb::forms::setField(f, "xvm", static_cast<int>(gvb::rep::SalesKind::All));
    const QString kept = data->monlote;
    data->monlote = "TERMINAL,LOTTO 1";
    f.setInput(range("A1", "AGENCIA UNO", "R1"));
    EXPECT_TRUE(show<TfrmRPRece211>([&](TfrmRPRece211& form) {
        EXPECT_EQ(column(*form.Tabla, "cod_loteria"), (QStringList{"LOTTO 1", "TERMINAL", "TERMINAL"}));
    }));
    data->monlote = kept;
}

TEST_F(AgencyPrizes, WinnersOfAnAgencyThenOfAnother) {
    gvb::ui::single<TfrmRPRece211>().setInput(range("A1", "AGENCIA UNO", "R1"));
    EXPECT_TRUE(show<TfrmRPRece211>([&](TfrmRPRece211& f) {
        EXPECT_EQ(f.Caption(), ".:: Reporte Ganadores ::.");
        EXPECT_FALSE(f.cmdReporte->isVisible());
        gvb::ui::Grid& g = *f.Tabla;
        // The ticket's two winning lines are two rows; an unpaid prize has no payment date.
        EXPECT_EQ(column(g, "nro_ticket"), (QStringList{"990", "1001", "1002", "1002"}));
        EXPECT_EQ(column(g, "fecha_pago"), (QStringList{"", "", "14/12/2026", ""}));
        EXPECT_EQ(f.xb->text(), "22.00");
        EXPECT_EQ(f.xn->text(), "2,820.50");
        GoldenFile golden("prizes", "rprece_211");
        golden.grid(g);
        golden.label("xb", f.xb->text());
        golden.label("xn", f.xn->text());
        EXPECT_TRUE(golden.matches());
    }));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // Another agency: only its own rows.
    gvb::ui::single<TfrmRPRece211>().setInput(range("A2", "AGENCIA SUR", "R2"));
    EXPECT_TRUE(show<TfrmRPRece211>([&](TfrmRPRece211& f) {
        EXPECT_EQ(column(*f.Tabla, "nro_ticket"), QStringList{"3001"});
        // The zero animal of a lottery that plays it as Z0.
        EXPECT_EQ(f.Tabla->text("nro", 0), "0");
        EXPECT_EQ(f.Tabla->text("signo", 0), "Ballena");
        EXPECT_EQ(f.xn->text(), "30.00");
    }));
}

TEST_F(AgencyPrizes, NoWinnersSaysSoAndCloses) {
    gvb::ui::single<TfrmRPRece211>().setInput(range("A3", "AGENCIA OESTE", "R3"));
    show<TfrmRPRece211>([&](TfrmRPRece211& f) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 2000));
    });
    EXPECT_EQ(boxes.texts(), QStringList{"No existen Premios!!!"});
}

TEST_F(AgencyPrizes, PrizesOfTheDayByTicket) {
    // The statement alone: one row per ticket, its lines summed; another agency's or day's none.
    EXPECT_EQ(rows(TfrmRPA::statement(*data, "A1", QDate(2026, 12, 14)).toStdString() + " order by nro_ticket"),
              (Rows{{"1001", "900.00"}, {"1002", "1860.50"}}));
    EXPECT_EQ(rows(TfrmRPA::statement(*data, "A1", QDate(2026, 12, 12)).toStdString()), Rows{});
    EXPECT_EQ(rows(TfrmRPA::statement(*data, "A1'", QDate(2026, 12, 14)).toStdString()), Rows{});
    auto& f = gvb::ui::single<TfrmRPA>();
    // As the settlement sheet sets them, by name.
    gvb::forms::setField(f, "codigo", "A1 AGENCIA UNO");
    gvb::forms::setField(f, "fecha", "14/12/2026");
    EXPECT_TRUE(show<TfrmRPA>([&](TfrmRPA& form) {
        EXPECT_EQ(form.Caption(), ".:: Premios Agencia ::.");
        // One row per ticket, the two lines of 1002 summed; sorted on the shown text, highest first.
        EXPECT_EQ(column(*form.Tabla, "nro_ticket"), (QStringList{"1001", "1002"}));
        EXPECT_EQ(column(*form.Tabla, "valor"), (QStringList{"900.00", "1,860.50"}));
        EXPECT_EQ(form.total->text(), "2,760.50");
    }));
    // A day without prizes: an empty list and a zero total, without message.
    gvb::forms::setField(f, "fecha", "12/12/2026");
    EXPECT_TRUE(show<TfrmRPA>([&](TfrmRPA& form) {
        EXPECT_EQ(form.Tabla->RowCount(), 0);
        EXPECT_EQ(form.total->text(), "0.00");
    }));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(AgencyPrizes, DoubleClickOpensTheTicketDetail) {
    auto& detail = static_cast<TicketDetailStandIn&>(gvb::forms::form("TfrmRPRece2111"));
    struct Case {
        const char* form;
        QMap<QString, QString> fields;
    } cases[] = {
        {"TfrmRPRece211",
         {{"codigo", "A1"}, {"agencia", "AGENCIA UNO"}, {"fecha", "14/12/2026"}, {"ticket", "1002"}, {"bandera", "N"}}},
        // The settlement sheet's list: the code part, no name, the day as received, bandera untouched.
        {"TfrmRPA", {{"codigo", "A1"}, {"agencia", ""}, {"fecha", "14/12/2026"}, {"ticket", "1002"}, {"bandera", "X"}}},
    };
    gvb::ui::single<TfrmRPRece211>().setInput(range("A1", "AGENCIA UNO", "R1"));
    auto& rpa = gvb::ui::single<TfrmRPA>();
    gvb::forms::setField(rpa, "codigo", "A1 AGENCIA UNO");
    gvb::forms::setField(rpa, "fecha", "14/12/2026");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        detail.field("bandera")->setText("X");
        detail.field("agencia")->setText("previous");
        auto& f = static_cast<gvb::rep::ReportForm&>(gvb::forms::form(c.form));
        FormDriver drive;
        drive.when(c.form, [&](TForm&) {
            int row = -1;
            for (int r = 0; r < f.Tabla->RowCount(); ++r)
                if (f.Tabla->text("nro_ticket", r) == "1002") row = r;
            ASSERT_GE(row, 0);
            f.Tabla->CellDblClick(1, row);
        });
        f.ShowModal();
        ASSERT_EQ(drive.openings.size(), 2u);
        const Opening& o = drive.openings[1];
        EXPECT_EQ(o.objectName, "frmRPRece2111");
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
            EXPECT_EQ(o.controls.value(it.key()), it.value()) << it.key().toStdString();
    }
}

}  // namespace

namespace {

// The real ticket detail at the end of both drills.
TEST_F(AgencyPrizes, DoubleClickShowsTheTicketInTheDetail) {
    gvb::ui::registerForm(frmRPRece2111);
    gvb::ui::single<TfrmRPRece211>().setInput(range("A1", "AGENCIA UNO", "R1"));
    auto& rpa = gvb::ui::single<TfrmRPA>();
    gvb::forms::setField(rpa, "codigo", "A1 AGENCIA UNO");
    gvb::forms::setField(rpa, "fecha", "14/12/2026");
    struct Case {
        const char* form;
        const char* agencia;
        const char* bandera;
    } cases[] = {{"TfrmRPRece211", "AGENCIA UNO", "N"}, {"TfrmRPA", "", "S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        auto& f = static_cast<gvb::rep::ReportForm&>(gvb::forms::form(c.form));
        FormDriver drive;
        bool seen = false;
        drive.when(c.form, [&](TForm&) {
            for (int r = 0; r < f.Tabla->RowCount(); ++r)
                if (f.Tabla->text("nro_ticket", r) == "1002") return f.Tabla->CellDblClick(1, r);
            ADD_FAILURE() << "no row of ticket 1002";
        });
        drive.when("TfrmRPRece2111", [&](TForm& t) {
            auto& d = static_cast<TfrmRPRece2111&>(t);
            seen = true;
            EXPECT_EQ(d.codigo->text(), "A1");
            EXPECT_EQ(d.agencia->text(), c.agencia);
            EXPECT_EQ(d.fecha->text(), "14/12/2026");
            EXPECT_EQ(d.ticket->text(), "1002");
            EXPECT_EQ(d.bandera->text(), c.bandera);
            EXPECT_EQ(d.Tabla->RowCount(), 10);   // the ticket's lines of today
            d.cmdCerrar->click();                  // as the user leaves it (bandera back to rest)
        });
        f.ShowModal();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(drive.pending());
    }
}

}  // namespace
