// Raffles: the ticket counts of each kind and sign, the generation choice that follows the count,
// the six checks of the entry form in order with their focus, amounts typed with a decimal point,
// what reopening keeps, and the list of raffles.
#include "lotteries/RifaCarga.h"
#include "lotteries/RifaGene.h"
#include "platform/Grid.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

// Tests the raffle entry form TfrmRifaCarga and the raffle list TfrmRifaGene. The ticket-count
// choices follow the kind and the sign, and choosing the half count enables a generation choice.
// Accept runs six checks in a fixed order, each showing one message and moving focus. A good entry
// is stored with point-decimal amounts and its tickets. Reopening the form keeps some fields and
// resets others to the console's day. The list shows stored raffles in capitals, refills after an
// insert, and leaves a sub-bank console's refused load in the grid as it was.
class Rifas : public AgencyForms {
protected:
    TfrmRifaCarga& entry() { return form<TfrmRifaCarga>(); }
    static QStringList items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
};

TEST_F(Rifas, TicketCountsFollowKindAndSignAndTheHalfCountsChooseAGeneration) {
    struct Case {
        const char* kind;
        bool sign;
        QStringList counts;
    };
    // Each case changes the kind or the sign of the one before ("Triples" without sign at first).
    const Case cases[] = {
        {"Terminales", false, {"100", "50"}},
        {"Terminales", true, {"1200", "600"}},
        {"Triples", true, {"12000", "6000"}},
        {"Triples", false, {"1000", "500"}},
    };
    auto& e = entry();
    for (const Case& c : cases) {
        // The static countsFor gives the same lists the combo shows, for example Terminales with
        // sign gives 1200 and 600.
        EXPECT_EQ(TfrmRifaCarga::countsFor(c.kind, c.sign), c.counts) << c.kind << c.sign;
        e.tipo->setCurrentText(c.kind);
        // The checkbox is clicked only when it differs from the case, so its handler runs as a
        // user toggle and each case reaches the next kind and sign state.
        if (e.signo->isChecked() != c.sign) e.signo->click();
        EXPECT_EQ(items(*e.boleto), c.counts) << c.kind << c.sign;
        EXPECT_EQ(e.boleto->currentText(), "");   // emptied: the user chooses
        e.boleto->setCurrentText(c.counts[0]);
        // The full count, the first entry, leaves the generation choice disabled and empty.
        EXPECT_FALSE(e.genera->isEnabled());
        EXPECT_EQ(e.genera->currentText(), "");
        e.boleto->setCurrentText(c.counts[1]);
        // The half count, the second entry, enables the generation choice with Aleatorio already
        // chosen.
        EXPECT_TRUE(e.genera->isEnabled());
        EXPECT_EQ(e.genera->currentText(), "Aleatorio");
    }
    // withComma swaps the decimal point for a comma and leaves whole numbers as they are.
    EXPECT_EQ(TfrmRifaCarga::withComma("10.50"), "10,50");
    EXPECT_EQ(TfrmRifaCarga::withComma("600"), "600");
}

TEST_F(Rifas, SixChecksInOrderThenTheRaffleIsStoredWithItsDecimals) {
    auto& e = entry();
    FormDriver drive;
    drive.when("TfrmRifaCarga", [&](TForm&) {
        // The form opens dated on the console's day, with the full count for Triples without sign.
        EXPECT_EQ(e.fecha->date(), QDate(2026, 12, 14));
        EXPECT_EQ(e.boleto->currentText(), "1000");
        e.tipo->setCurrentText("Terminales");
        e.signo->click();
        // An end date one day before the start date sets up the second check.
        e.fechaFin->setDate(QDate(2026, 12, 13));
        e.apartarCon->setText("20");
        struct Step {
            std::function<void()> fix;   // what the next check needs
            QString message;
            QWidget* focus;
        };
        const std::vector<Step> steps = {
            {[] {}, "Debe Escribir una Descripcion", e.descripcion},
            {[&] { e.descripcion->setText("Rifa de navidad"); }, "La fecha fina debe ser mayor que la fecha inicial",
             e.fechaFin},
            {[&] { e.fechaFin->setDate(e.fecha->date()); }, "Debe Colocar un Valor al boleto",
             e.valorBoleto},   // equal dates pass
            {[&] { e.valorBoleto->setText("10.50"); }, "Debe Colocar un Nro de Boletos", e.boleto},
            {[&] {
                 e.boleto->setCurrentText("600");
                 e.apartarCon->clear();
             },
             "Debe Indicar con cuanto se aparta un Boleto", e.apartarCon},
            {[&] { e.apartarCon->setText("10.51"); }, "No puede ser mayor el monto Apartar que el Valor total",
             e.apartarCon},
        };
        // Each step fixes what the previous check refused, then expects exactly one message and
        // focus on the named widget.
        for (const Step& s : steps) {
            s.fix();
            boxes.clear();
            e.cmdAceptar->click();
            EXPECT_EQ(boxes.texts(), QStringList{s.message});
            EXPECT_EQ(e.focusWidget(), s.focus) << s.message.toStdString();
        }
        // 5.25 is below the 10.50 value, so all six checks pass.
        e.apartarCon->setText("5.25");
        e.detalle->setPlainText("premio mayor");
        boxes.clear();
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"La Rifa se Cargo Satisfactoriamente"});
        EXPECT_EQ(e.ModalResult(), gvb::ui::mrOk);
    });
    e.ShowModal();
    EXPECT_FALSE(drive.pending());
    // The end date equals the start date because of the third step's fix, and the amounts are
    // stored with a decimal point.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', `desc`, fecha1, fecha2, signo, nro_boletos, valor, apartar, tipo, genera, "
                     "detalle) FROM rifa_desc"),
              "Rifa de navidad|2026-12-14|2026-12-14|S|600|10.50|5.25|C|R|premio mayor");
    // One ticket row is stored for each ticket of the chosen count.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rifa_boletos"), "600");

    // A reserve equal to the value, "Serie Escalera": accepted.
    drive.when("TfrmRifaCarga", [&](TForm&) {
        e.boleto->setCurrentText("600");
        e.genera->setCurrentText("Serie Escalera");
        // A reserve equal to the value passes, so the last check refuses only a reserve greater
        // than the value; "10.5" is stored as 10.50.
        e.apartarCon->setText("10.5");
        e.cmdAceptar->click();
    });
    e.ShowModal();
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', valor, apartar, genera) FROM rifa_desc ORDER BY id DESC LIMIT 1"),
              "10.50|10.50|S");
}

TEST_F(Rifas, ReopeningKeepsDescriptionAndAmountsAndResetsCountAndDetail) {
    auto& e = entry();
    FormDriver drive;
    drive.when("TfrmRifaCarga", [&](TForm&) {
        e.descripcion->setText("RIFA");
        e.valorBoleto->setText("3");
        e.apartarCon->setText("1");
        e.boleto->setCurrentText("500");
        e.detalle->setPlainText("detalle");
        e.fechaFin->setDate(QDate(2027, 1, 5));
    });
    e.ShowModal();
    // Moves the console's day, which the reopened form takes for both dates.
    data->SDia = 15;
    drive.when("TfrmRifaCarga", [&](TForm&) {
        EXPECT_EQ(e.descripcion->text(), "RIFA");
        EXPECT_EQ(e.valorBoleto->text(), "3");
        EXPECT_EQ(e.apartarCon->text(), "1");
        // The count goes back to the full entry for the current kind and sign, which also disables
        // the generation choice.
        EXPECT_EQ(e.boleto->currentText(), "1000");
        EXPECT_FALSE(e.genera->isEnabled());
        EXPECT_EQ(e.detalle->toPlainText(), "");
        EXPECT_EQ(e.fecha->date(), QDate(2026, 12, 15));
        EXPECT_EQ(e.fechaFin->date(), QDate(2026, 12, 15));
        // The kind and sign stay; the count goes back to their full set.
        e.tipo->setCurrentText("Terminales");
    });
    e.ShowModal();
    drive.when("TfrmRifaCarga", [&](TForm&) {
        EXPECT_EQ(e.tipo->currentText(), "Terminales");
        // After the kind changes to Terminales without sign, the count on reopening is that set's
        // full entry, 100.
        EXPECT_EQ(e.boleto->currentText(), "100");
    });
    e.ShowModal();
    EXPECT_FALSE(drive.pending());
}

TEST_F(Rifas, ListShowsTheRafflesInCapitalsAndInsertReadsThemAgain) {
    exec("INSERT INTO rifa_desc (`desc`, fecha1, fecha2, signo, nro_boletos, valor, apartar, estado, tipo, detalle) "
         "VALUES ('rifa vieja', '2026-01-02', '2026-01-31', 'n', 1000, 12.5, 2, 'a', 't', 'carro')");
    auto& l = form<TfrmRifaGene>();
    l.Rellenar();
    ASSERT_EQ(l.Tabla->RowCount(), 1);
    EXPECT_EQ(l.Tabla->text(QStringLiteral("desc"), 0), "RIFA VIEJA");
    EXPECT_EQ(l.Tabla->text(QStringLiteral("detalle"), 0), "CARRO");
    EXPECT_EQ(l.Tabla->text(QStringLiteral("tipo"), 0), "T");
    EXPECT_EQ(l.Tabla->Cells(QStringLiteral("fecha1"), 0).AsDate(), QDate(2026, 1, 2));
    EXPECT_EQ(l.Tabla->Cells(QStringLiteral("fecha2"), 0).AsDate(), QDate(2026, 1, 31));
    // 1250 units at scale 2 is the stored 12.5.
    EXPECT_EQ(l.Tabla->Cells(QStringLiteral("valor"), 0).AsDecimal(), gvb::Decimal::fromUnits(1250, 2));
    EXPECT_EQ(l.Tabla->Cells(QStringLiteral("nro_boletos"), 0).AsInteger(), 1000);
    EXPECT_FALSE(l.Tabla->Columns(QStringLiteral("id")).visible());

    FormDriver drive;
    drive.when("TfrmRifaCarga", [&](TForm&) {
        auto& e = entry();
        e.descripcion->setText("nueva");
        e.valorBoleto->setText("2");
        e.apartarCon->setText("1");
        e.cmdAceptar->click();
    });
    // Insert opens the entry form; after it is accepted, the list refills with the new raffle.
    l.cmdInsertar->click();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(l.Tabla->RowCount(), 2);

    // A sub-bank console cannot load one: the refusal is shown and the form stays open.
    console(kSubBank);
    drive.when("TfrmRifaCarga", [&](TForm&) {
        auto& e = entry();
        // The fields kept from the last entry reach the server, which refuses the load.
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "Solo la banca principal carga rifas");
        EXPECT_TRUE(e.showing());
    });
    l.cmdInsertar->click();
    // The refused load adds no row.
    EXPECT_EQ(l.Tabla->RowCount(), 2);
}

}  // namespace
