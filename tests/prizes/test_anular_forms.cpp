// The two ways a console annuls a ticket: the detail's confirmation (TfrmMensa4) and the menu's form
// (TfrmAnular). Each shows the success text only when the server annulled the ticket, the server's
// text when it refused, and makes no call when the console already sees a closed lottery.
#include "core/ListPicker.h"
#include "core/Menu.h"
#include "platform/Grid.h"
#include "prizes/Anular.h"
#include "prizes/Mensa4.h"
#include "prizes/TicketAnnulment.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class AnularForms : public PrizeFormsDb {
protected:
    // Returns the ticket's own anulado flag, a slash, then the distinct anulado values of its
    // lines joined by commas. An untouched ticket reads "N/N" and an annulled one reads "S/S". The
    // ticket number is spliced in unquoted, so it must be digits, while the agency goes through
    // q().
    std::string state(const char* agency, const char* ticket) {
        return scalar(std::string("SELECT CONCAT(t.anulado, '/', (SELECT GROUP_CONCAT(DISTINCT anulado) FROM ren_tickets r "
                                  "WHERE r.cod_agencia = t.cod_agencia AND r.nro_ticket = t.nro_ticket)) FROM tickets t "
                                  "WHERE cod_agencia = ") + q(agency) + " AND nro_ticket = " + ticket);
    }
    // Shows the confirmation for the ticket, answers and presses "Procesar".
    void confirm(const char* agency, const char* ticket, const char* answer) {
        // The agency and number are set before ShowModal, so the confirmation already holds them
        // when the driver's callback runs inside the modal loop.
        auto& m = gvb::ui::single<TfrmMensa4>();
        m.agencia->setText(QString::fromLatin1(agency));
        m.nroti->setText(QString::fromLatin1(ticket));
        FormDriver drive;
        bool closed = false;
        drive.when("TfrmMensa4", [&](TForm&) {
            m.respuesta->setText(QString::fromLatin1(answer));
            // Closed is read right after the click, so it records whether "Procesar" itself hid
            // the form, whatever the answer.
            m.cmdProcesar->click();
            closed = !m.isVisible();
        });
        m.ShowModal();
        EXPECT_TRUE(closed) << "the confirmation closes in every case";
    }
};

TEST_F(AnularForms, ConfirmationAnswersAndWhatEachMakesOfTheTicket) {
    console(kHeadOffice);
    // This snapshot lets the closed-lottery case prove that it changed neither the ticket nor its
    // lines.
    const std::string before = state("A1", "1001");

    // "no" closes without any statement.
    markStatements();
    confirm("A1", "1001", "no");
    EXPECT_EQ(statements(), "-- nada|-- nada");
    EXPECT_TRUE(boxes.events.empty());

    // A closed lottery: the console's check answers, no call.
    fixClock(kFixtureDate, "12:45:00");
    confirm("A1", "1001", "SI");
    EXPECT_EQ(boxes.last(), gvb::prizes::kLoteriasCerradas);
    EXPECT_TRUE(statements().contains("ticket_est_lot")) << statements().toStdString();
    EXPECT_FALSE(statements().contains("anularb"));
    EXPECT_EQ(state("A1", "1001"), before);

    // Annulled meanwhile by another console: the server's text, no success.
    fixClock(kFixtureDate, "10:00:00");
    boxes.clear();
    // Ticket 1002 is flagged directly, as another console's annulment would have left it.
    exec("UPDATE tickets SET anulado = 'S' WHERE cod_agencia = 'A1' AND nro_ticket = 1002");
    confirm("A1", "1002", "SI");
    EXPECT_EQ(boxes.texts(), QStringList{"El ticket ya fue anulado"});

    // The ticket is annulled: the success text after the server's answer.
    boxes.clear();
    // A lower-case agency and "si" still annul. The audit line keeps the agency as typed ("a1"),
    // while the state query by "A1" finds the same ticket.
    confirm("a1", "1001", "si");
    EXPECT_EQ(boxes.texts(), QStringList{gvb::prizes::kTicketAnulado});
    EXPECT_EQ(state("A1", "1001"), "S/S");
    // There is exactly one audit entry, and lineas=2 is the count of ticket 1001's lines in the
    // fixture.
    EXPECT_EQ(auditCount("anularb ticket=1001 agencia=a1 lineas=2"), 1);
}

TEST_F(AnularForms, ConfirmationTakesOnlySiOrNo) {
    console(kHeadOffice);
    auto& m = gvb::ui::single<TfrmMensa4>();
    const struct {
        const char* typed;
        bool kept;
    } cases[] = {{"SI", true}, {"si", true}, {"NO", true}, {"no", true}, {"Si", false}, {"x", false}, {"", false}};
    for (const auto& c : cases) {
        boxes.clear();
        m.respuesta->setText(QString::fromLatin1(c.typed));
        // The exit handler is called directly, with no focus change, so each case checks only the
        // validation.
        m.respuestaExit();
        EXPECT_EQ(m.respuesta->text(), c.kept ? QString::fromLatin1(c.typed) : QStringLiteral("NO")) << c.typed;
        EXPECT_EQ(boxes.texts(), c.kept ? QStringList{} : QStringList{"Debe Escribir SI o NO.."}) << c.typed;
    }
}

// ---- TfrmAnular ----------------------------------------------------------------------------------

class AnularForm : public AnularForms {
protected:
    TfrmAnular& form() { return gvb::ui::single<TfrmAnular>(); }
    // The script runs when TfrmAnular opens. A handler still pending afterwards means the form
    // never opened, which fails the test.
    void run(const std::function<void(TfrmAnular&)>& script) {
        FormDriver drive;
        drive.when("TfrmAnular", [&](TForm&) { script(form()); });
        form().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Looks the ticket up as typed with the agency as the picker would have left it.
    static void lookUp(TfrmAnular& f, const QString& number, const QString& agency) {
        f.nroTicket->setText(number);
        f.cCodAgencia->setText(agency);
        f.cmdReporte->click();
    }
};

TEST_F(AnularForm, LookUpRefusalsKeepTheLookUpState) {
    console(kHeadOffice);
    // Each refusal must show exactly its one message, leave the form out of the annulment state,
    // and keep the lookup height. "1001 or 1" is set with setText, so it skips the keystroke
    // filter and reaches the form's own number check.
    const struct {
        const char* number;
        const char* agency;
        const char* text;
    } cases[] = {
        {"1001", "", "No existen registros!!!"},   // no agency picked
        {"4242", "A1 AGENCIA UNO", "No existen registros!!!"},
        {"1001 or 1", "A1 AGENCIA UNO", "El Nro. Ticket debe ser un numero"},   // pasted, not typed: named
        {"8x", "A1 AGENCIA UNO", "El Nro. Ticket debe ser un numero"},
        {"990", "A1 AGENCIA UNO", "El ticket no corresponde a la fecha actual"},
        {"2001", "A11 AGENCIA NORTE CENTRO", "El ticket ya fue anulado"},
        {"3002", "A2 AGENCIA SUR", "El ticket se encuentra en proceso, no puede ser anulado"},
    };
    run([&](TfrmAnular& f) {
        EXPECT_EQ(f.height(), TfrmAnular::kLookupHeight);
        for (const auto& c : cases) {
            boxes.clear();
            lookUp(f, QString::fromLatin1(c.number), QString::fromLatin1(c.agency));
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(c.text)}) << c.number;
            EXPECT_FALSE(f.annulling()) << c.number;
            EXPECT_EQ(f.height(), TfrmAnular::kLookupHeight);
        }
        // Nothing typed: nothing looked up.
        boxes.clear();
        // An empty number makes no dialog at all, not even a "no records" message.
        lookUp(f, QString(), QStringLiteral("A1 AGENCIA UNO"));
        EXPECT_TRUE(boxes.events.empty());
    });
}

TEST_F(AnularForm, ALetterTypedIsRefusedNeverReadAsZero) {
    console(kHeadOffice);
    run([&](TfrmAnular& f) {
        f.nroTicket->setFocus();
        // Real keystrokes pass through the field's filter. "8x" leaves "8", "1a2" adds "12" to
        // give "812", Backspace gives "81", and "-9" adds only "9", giving "819".
        QTest::keyClicks(f.nroTicket, "8x");
        EXPECT_EQ(f.nroTicket->text(), "8");
        QTest::keyClicks(f.nroTicket, "1a2");
        QTest::keyClick(f.nroTicket, Qt::Key_Backspace);
        QTest::keyClicks(f.nroTicket, "-9");
        EXPECT_EQ(f.nroTicket->text(), "819");
    });
}

TEST_F(AnularForm, TheTicketWithTwoLotteryHeadingsIsAnnulledAfterTheQuestion) {
    console(kHeadOffice);
    // A second TRIPLE A line is added, so ticket 1001 spans two lottery headings and shows a
    // grouped amount above a thousand.
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES "
         "(1001, 'A1', '2026-12-14', 'TRIPLE A', '456', 'LEO', 1234.50)");
    run([&](TfrmAnular& f) {
        lookUp(f, "1001", "A1 AGENCIA UNO");
        // ASSERT stops the script here if the lookup did not switch the form to the annulment
        // state, because the later clicks depend on it.
        ASSERT_TRUE(f.annulling());
        EXPECT_EQ(f.height(), TfrmAnular::kAnnulHeight);
        EXPECT_EQ(
            f.ticketTexto->toPlainText().split('\n'),
            (QStringList{"Ticket Nro: 1001", "Hora: 09:15:00", "Cliente: CLIENTE UNO", "TERMINAL: ", "45    5.50    ",
                         "TRIPLE A: ", "123    10.00    ARI", "456    1,234.50    LEO", "Total: 15.50"}));
        // "No": the form closes, the ticket stays.
        boxes.confirmAnswers = {false};
        // Answering "No" to the question still closes the form, and the ticket stays "N/N".
        f.cmdAnular->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(boxes.events.back().title, "Advertencia");
    EXPECT_EQ(boxes.events.back().text, "Va a proeceder a anular el Ticket, ¿Esta Seguro de Esto?");
    EXPECT_EQ(state("A1", "1001"), "N/N");

    boxes.clear();
    boxes.confirmAnswers = {true};
    run([&](TfrmAnular& f) {
        // A fresh showing must start with an empty number and in the lookup state, even after the
        // earlier run ended in the annulment state.
        EXPECT_TRUE(f.nroTicket->text().isEmpty()) << "every showing starts again";
        EXPECT_FALSE(f.annulling());
        lookUp(f, "1001", "A1 AGENCIA UNO");
        f.cmdAnular->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(boxes.last(), gvb::prizes::kTicketAnulado);
    EXPECT_EQ(state("A1", "1001"), "S/S");
}

TEST_F(AnularForm, AClosedLotteryReachesTheAnnulmentStateButMakesNoCall) {
    console(kHeadOffice);
    fixClock(kFixtureDate, "11:30:00");   // LOTTO 11 of ticket 3001 closed at 11:00
    // The confirmation is pre-answered "yes", so the refusal must come from the closed-lottery
    // check, not from the operator.
    boxes.confirmAnswers = {true};
    run([&](TfrmAnular& f) {
        lookUp(f, "3001", "A2 AGENCIA SUR");
        ASSERT_TRUE(f.annulling());
        f.cmdAnular->click();
    });
    EXPECT_EQ(boxes.last(), gvb::prizes::kLoteriasCerradas);
    // The closed-lottery check answers in the console, so no annulment statement is recorded and
    // the state stays "N/N".
    EXPECT_FALSE(statements().contains("anularb"));
    EXPECT_EQ(state("A2", "3001"), "N/N");
}

TEST_F(AnularForm, ASubBankConsolesPickerListsOnlyItsSubTree) {
    console(kSubBank);
    QStringList listed;
    run([&](TfrmAnular& f) {
        FormDriver drive;
        // Every row's column 0 is collected before row 0 is chosen. The picker's list is therefore
        // checked as shown, not only by its result.
        drive.when("TfrmBuscoAge", [&](TForm& p) {
            auto& picker = static_cast<gvb::ListPicker&>(p);
            for (int r = 0; r < picker.Tabla->RowCount(); ++r) listed << picker.Tabla->text(0, r);
            picker.Elegir(0);
        });
        f.xba->click();
        // After the pick, both the hidden agency field and the button caption carry the chosen
        // "code name".
        EXPECT_EQ(f.cCodAgencia->text(), "A11 AGENCIA NORTE CENTRO");
        EXPECT_EQ(f.xba->text(), "A11 AGENCIA NORTE CENTRO");
    });
    EXPECT_EQ(listed, (QStringList{"A11", "A111", "A1111"}));
}

TEST_F(AnularForm, TheMenuEntryOpensTheRegisteredFormWithRightTwelve) {
    const gvb::menu::Item* entry = nullptr;
    // The loop keeps the last entry whose target is TfrmAnular.
    for (const auto& i : gvb::menu::items())
        if (i.target == "TfrmAnular") entry = &i;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path(), "&Procesos > Anular Ticket");
    // Exactly one right is required, number 12.
    EXPECT_EQ(entry->positions, std::vector<int>{12});
    EXPECT_TRUE(gvb::ui::FormRegistry::instance().openable("TfrmAnular"));
}

}  // namespace
