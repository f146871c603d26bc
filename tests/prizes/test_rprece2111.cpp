// The ticket detail: when "Anular" is offered, which table its lines come from, how a line of every
// play kind shows, the print with the numbers as stored, its inputs set through the registry, and the
// confirmation it opens.
#include "core/FormFields.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "prizes/Mensa4.h"
#include "prizes/RPRece2111.h"
#include "reports/DrillInputs.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"

#include <QLabel>
#include <QPushButton>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

// Fixture for the ticket detail. The form is a single instance, so inputs and the bandera flag
// carry over from one opening to the next.
class Detalle : public PrizeFormsDb {
protected:
    TfrmRPRece2111& detail() { return gvb::ui::single<TfrmRPRece2111>(); }
    // Opens the detail with these inputs (bandera unset when null) and runs `script` inside it.
    void open(const char* agency, const char* ticket, const char* fecha, const char* bandera,
              const std::function<void(TfrmRPRece2111&)>& script) {
        TfrmRPRece2111& f = detail();
        f.codigo->setText(QString::fromLatin1(agency));
        f.agencia->setText(QStringLiteral("NOMBRE"));
        f.fecha->setText(QString::fromLatin1(fecha));
        f.ticket->setText(QString::fromLatin1(ticket));
        // A null bandera leaves the flag at whatever the previous opening or its own default left.
        if (bandera) f.bandera->setText(QString::fromLatin1(bandera));
        FormDriver drive;
        drive.when("TfrmRPRece2111", [&](TForm&) { script(f); });
        f.ShowModal();
        // The driver must have nothing pending once the modal returns, so a script that never ran
        // fails here.
        EXPECT_FALSE(drive.pending());
    }
    // One string per grid row, lottery|number|sign|amount, so a whole ticket compares as a list.
    static QStringList shown(TfrmRPRece2111& f) {
        QStringList out;
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            out << f.Tabla->text("cod_loteria", r) + "|" + f.Tabla->text("numero", r) + "|" + f.Tabla->text("signo", r) +
                       "|" + f.Tabla->text("monto", r);
        return out;
    }
};

TEST_F(Detalle, AnularIsOfferedOnlyForAValidOpenTicketOfTodayWithTheRightAndTheFlag) {
    console(kHeadOffice);
    const QString withRight = data->Nivel;
    QString without = withRight;
    // Index 11 is the twelfth character of the rights string. Setting it to '0' gives the variant
    // without that right, and every other right is kept.
    without[11] = QLatin1Char('0');
    // Each case differs from the first in one condition, and that condition alone must turn Anular
    // off.
    const struct {
        const char* bandera;
        bool right12;
        const char* agency;
        const char* ticket;
        const char* fecha;
        const char* clock;
        bool enabled;
        const char* estado;
    } cases[] = {
        {"S", true, "A1", "1001", "14/12/2026", "10:00:00", true, "Jugando"},
        {"N", true, "A1", "1001", "14/12/2026", "10:00:00", false, "Jugando"},
        {"S", false, "A1", "1001", "14/12/2026", "10:00:00", false, "Jugando"},
        {"S", true, "A1", "990", "13/12/2026", "10:00:00", false, "Jugando"},    // another day
        {"S", true, "A11", "2001", "14/12/2026", "10:00:00", false, "Anulado"},  // annulled
        {"S", true, "A2", "3002", "14/12/2026", "10:00:00", false, "Anulado"},   // in process
        {"S", true, "A1", "1001", "14/12/2026", "12:45:00", false, "Jugando"},   // its lotteries closed
        {"S", true, "A2", "3001", "14/12/2026", "11:30:00", false, "Jugando"},   // one of them closed
        {"S", true, "A1", "4242", "14/12/2026", "10:00:00", false, ""},          // no such ticket
    };
    for (const auto& c : cases) {
        // The clock and the rights are set before each opening, so the checks inside the script
        // see this case's values.
        fixClock(kFixtureDate, c.clock);
        data->Nivel = c.right12 ? withRight : without;
        open(c.agency, c.ticket, c.fecha, c.bandera, [&](TfrmRPRece2111& f) {
            EXPECT_EQ(f.cmdEliminar->isEnabled(), c.enabled) << c.agency << " " << c.ticket << " " << c.clock;
            EXPECT_EQ(f.estado->text(), c.estado) << c.ticket;
        });
    }
}

TEST_F(Detalle, TheFlagRestsAtSAndTheInputsAreSetThroughTheRegistry) {
    console(kHeadOffice);
    TForm& form = gvb::forms::form(QStringLiteral("TfrmRPRece2111"));
    // A form that has not been opened yet already holds "S" in bandera.
    EXPECT_EQ(gvb::forms::field(form, "bandera").toString(), "S");   // as made
    for (const auto& [name, value] : {std::pair{"codigo", "A1"}, {"agencia", "AGENCIA UNO"}, {"fecha", "14/12/2026"},
                                      {"ticket", "1001"}, {"bandera", "N"}})
        gvb::forms::setField(form, name, QString::fromLatin1(value));
    FormDriver drive;
    drive.when("TfrmRPRece2111", [&](TForm&) {
        EXPECT_FALSE(detail().cmdEliminar->isEnabled());
        EXPECT_EQ(detail().hora->text(), "09:15:00");
        EXPECT_EQ(detail().cliente->text(), "CLIENTE UNO");
        EXPECT_EQ(detail().usuario->text(), "taq1");
        detail().Close();   // the title bar's close leaves the flag as it was
    });
    form.ShowModal();
    // Closing from the title bar keeps the "N" set through the registry.
    EXPECT_EQ(detail().bandera->text(), "N");
    drive.when("TfrmRPRece2111", [&](TForm&) { detail().cmdCerrar->click(); });
    form.ShowModal();
    // "Cerrar" puts the flag back to "S" for the next opening.
    EXPECT_EQ(detail().bandera->text(), "S");   // "Cerrar" sets it back

    // The report forms' way: the typed input, an unset flag keeps the form's.
    drive.when("TfrmRPRece2111", [&](TForm&) {
        EXPECT_EQ(detail().fecha->text(), "14/12/2026");
        EXPECT_TRUE(detail().cmdEliminar->isEnabled());
    });
    // openTicketDetail passes no flag here, so the form keeps the "S" left by "Cerrar" and Anular
    // is offered for this open ticket of today.
    gvb::rep::openTicketDetail({"A1", "AGENCIA UNO", QDate(2026, 12, 14), "1001", std::nullopt});
    EXPECT_FALSE(drive.pending());
}

TEST_F(Detalle, TodaysDateReadsTodaysLinesAndAnyOtherTheHistoryOfThatDay) {
    console(kHeadOffice);
    const struct {
        const char* agency;
        const char* ticket;
        const char* fecha;
        QStringList lines;
        const char* total;
    } cases[] = {
        {"A1", "1001", "14/12/2026", {"TERMINAL|45||5.50", "TRIPLE A|123|ARI|10.00"}, "15.50"},
        {"A1", "990", "13/12/2026", {"LOTTO 1|Pleta|*05*06*|2.00", "TRIPLE A|777|PIC|2.00"}, "4.00"},
        {"A1", "990", "12/12/2026", {}, ""},   // the history of another day
        {"A1", "990", "14/12/2026", {}, ""},   // today's table
        {"A1", "1001", "13/12/2026", {}, ""},
        {"A1", "1001 or 1=1", "14/12/2026", {}, ""},   // a ticket text that is no number finds nothing
    };
    for (const auto& c : cases)
        open(c.agency, c.ticket, c.fecha, "S", [&](TfrmRPRece2111& f) {
            EXPECT_EQ(shown(f), c.lines) << c.ticket << " " << c.fecha;
            EXPECT_EQ(f.tota->text(), c.total) << c.ticket << " " << c.fecha;
        });
    // A ticket that is not found shows an empty grid without any message box.
    EXPECT_TRUE(boxes.events.empty()) << boxes.texts().join(" / ").toStdString();
}

TEST_F(Detalle, EveryPlayKindShowsItsNumberAndSignOrAnimal) {
    // The animal names are inserted before the console starts, so the detail can show the name for
    // each play kind.
    exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) VALUES "
         "('1', '5', 'LEON', ''), ('1', '0', 'DELFIN', ''), ('1', '12', 'CABALLO', ''), "
         "('D', '0', 'BALLENA', ''), ('D', '90', 'PERICO', ''), ('D', '00', 'GALLINA', ''), "
         "('E', '12', 'CaM', 'MONO'), ('F', '5', 'LEON SALVAJE', 'LEONA'), ('F', '12', 'CABALLO', 'YEGUA')");
    console(kHeadOffice);
    open("A1", "1002", "14/12/2026", "S", [&](TfrmRPRece2111& f) {
        EXPECT_EQ(shown(f), (QStringList{"CUATRO|1234||2.00", "CUATRO|V4321||2.00", "SIGNOS CA|456|Ca2|3.00",
                                         "TERMINAL|1||1.00", "TERMINAL|12||2.00", "TERMINAL|123||3.00",
                                         "TERMINAL|A12||1.00", "TERMINAL|Bolet.|B77|1.00", "TERMINAL|V123||2.00",
                                         "TRIPLE A|123|LEO|3.00"}));
        // The total is the sum of the ten amounts: 2+2+3+1+2+3+1+1+2+3 = 20.00.
        EXPECT_EQ(f.tota->text(), "20.00");
    });
    boxes.clear();
    open("A2", "3001", "14/12/2026", "S", [&](TfrmRPRece2111& f) {
        // Only some lines are matched, and order is not checked. The size check then makes sure
        // that no other line besides the thirteen shows up.
        const QStringList rows = shown(f);
        for (const char* row : {"GUACHARO|0|BALLENA|1.00", "GUACHARO|90|PERICO|1.00", "LOTTO 1|05|LEON|1.00",
                                "LOTTO 1|0|DELFIN|1.00", "LOTTO 11|Pleta|*12*13*14*|1.00", "LOTTO 11|Pleta|*12*13*|1.00",
                                "Mega Lotto|12|CABALLO|1.00", "PAREJAS|0512|LEON/YEGU|2.00"})
            EXPECT_TRUE(rows.contains(QString::fromLatin1(row))) << row << "\n  in " << rows.join("\n  ").toStdString();
        EXPECT_EQ(rows.size(), 13);
        EXPECT_EQ(f.tota->text(), "14.00");
    });
}

TEST_F(Detalle, ThePrintRereadsTheTicketAndShowsNumbersAndSignsAsStored) {
    console(kHeadOffice);
    // Collects the print jobs made while it exists, so the report can be checked without a
    // printer.
    gvb::report::PrintRecorder printed;
    open("A2", "3001", "14/12/2026", "S", [&](TfrmRPRece2111& f) { f.cmdReporte->click(); });
    ASSERT_EQ(printed.jobs.size(), 1u);
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.page.paper, gvb::report::Paper::Letter);
    EXPECT_EQ(doc.page.orientation, gvb::report::Orientation::Portrait);
    const QStringList lines = doc.lines();
    // The print keeps the stored form of each number where the grid shows the readable one. For
    // example, GUACHARO prints Z0 and LOTTO 1 prints 90 where the grid shows 0, and LOTTO 11
    // prints C121314.
    for (const char* text : {"Ticket Detallado", "A2 NOMBRE", "Ticket: 3001 Fecha: 14/12/2026",
                             "Hora: 09:40:00 Cliente: CLIENTE DOS", "Usuario: taq2 Estado: Jugando",
                             "Loteria Nro Signo Monto", "GUACHARO Z0 1.00", "LOTTO 1 90 1.00", "ESPECIAL 12 CaM 1.00",
                             "LOTTO 11 C121314 1.00", "Mega Lotto 12 MEG 1.00", "PAREJAS 0512 2.00", "Totales: 14.00"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(text))) << text << "\n  in " << lines.join("\n  ").toStdString();
}

TEST_F(Detalle, AnularOpensTheConfirmationWithTheAgencyAndTheTicket) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmRPRece2111", [&](TForm&) { detail().cmdEliminar->click(); });
    drive.when("TfrmMensa4", [&](TForm& m) {
        auto& c = static_cast<TfrmMensa4&>(m);
        EXPECT_EQ(c.agencia->text(), "A1");
        EXPECT_EQ(c.nroti->text(), "1001");
        EXPECT_EQ(c.respuesta->text(), "NO");
        c.cmdCerrar->click();
    });
    // No flag is set here, so the form keeps its "S" and Anular is enabled for this open ticket of
    // today.
    detail().codigo->setText("A1");
    detail().fecha->setText("14/12/2026");
    detail().ticket->setText("1001");
    detail().ShowModal();
    EXPECT_FALSE(drive.pending());
    // The confirmation opens on top of the detail, after it.
    EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmRPRece2111", "TfrmMensa4"}));
}

}  // namespace
