// The loans: the creation form's call as exact text (amounts as numbers, refused before any statement
// when they are none), its answers, audit and modes against the live server, and the two lists with
// their choices, deletion, print and export.
#include "accounts/AccountsForms.h"
#include "accounts/CreaPresta.h"
#include "accounts/Prestamos.h"
#include "core/Data.h"
#include "core/Identity.h"
#include "core/ListPicker.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace gvb::test;

namespace {

// Stacks workbook handling and the registered accounts forms on the loans database. Its helpers
// drive a form modally through FormDriver. create and list queue their script before ShowModal,
// because ShowModal does not return until the form closes; a script queued afterwards would never
// run. sent and tail give the exact call text the creation form leaves behind, so tests compare
// whole statements.
class Loans : public WithWorkbooks<FormsOn<LoansDb, registerAccountsForms>> {
protected:
    // The creation form as the list prepares it, run under a script.
    template <class F>
    void create(const std::function<void(F&)>& prepare, const std::function<void(F&)>& script) {
        F& e = gvb::ui::single<F>();
        // prepare runs before the form is shown, so the form starts from the fields the list would
        // have set, e.g. the mode in xtipo and the loan number in Elid.
        prepare(e);
        FormDriver drive;
        // next hands the script to the first form that opens. Unlike list, create does not check
        // pending(), so a script that never ran would pass unnoticed here.
        drive.next([&](TForm&) { script(e); });
        e.ShowModal();
    }
    static void newAgencyLoan(TfrmCreaPresta& e, const QString& receiverCode) {
        e.xba->setEnabled(true);
        e.Monto->setEnabled(true);
        e.xtipo->setText("AA");
        e.Elid->setText("0");
        e.cLoteriar->setText(receiverCode);
    }
    // Chooses the row whose first cell is `code` in the picker that opens next (-1 when none).
    static void choose(FormDriver& drive, const QString& picker, const QString& code, QStringList* listed = nullptr) {
        // Captures by value because the lambda runs later, when the picker opens, after choose has
        // returned; the listed pointer must still be alive then. The choice must be queued before
        // the click that opens the picker, since that click blocks.
        drive.when(picker, [=](TForm& t) {
            auto& p = dynamic_cast<gvb::ListPicker&>(t);
            // The grid is flushed first so RowCount and text see every row before the search.
            p.Tabla->flushPending();
            int chosen = -1;
            for (int r = 0; r < p.Tabla->RowCount(); ++r) {
                // Every first cell is collected, including rows after a match, so a test can
                // assert the picker's whole contents.
                if (listed) *listed << p.Tabla->text(0, r);
                // When no row matches, chosen stays -1. When several match, the last one wins.
                if (p.Tabla->text(0, r) == code) chosen = r;
            }
            p.Elegir(chosen);
        });
    }
    // Reads the statement the creation form left in Query9. Trimming keeps surrounding whitespace
    // out of the comparison. A test that clears Query9 first can then prove nothing was sent by
    // expecting "".
    QString sent() const { return data->Query9->SQL.Text().trimmed(); }
    // The four trailing call arguments, quoted and comma-separated: the mode, the console's bank,
    // the user and the session id, then the closing parenthesis. tail("AA") ends every new
    // agency-loan call.
    QString tail(const QString& op) const {
        return "'" + op + "','" + data->BDBANCA + "','" + gvb::identity::cheuser(*data) + "','" + data->BDID + "')";
    }
    // Returned as text so the before and after counts compare directly.
    std::string loanCount() { return scalar("SELECT COUNT(*) FROM prestamos"); }

    template <class L>
    void list(const std::function<void(L&, FormDriver&)>& script) {
        FormDriver drive;
        L& f = gvb::ui::single<L>();
        // The script is keyed on the form's own class name, so the same helper serves
        // TfrmPrestamos and TfrmPrestamos_rece. The pending check then fails the test if that
        // script, or any picker choice queued on the same driver, never ran.
        drive.when(f.metaObject()->className(), [&](TForm&) { script(f, drive); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Reads one named column over all rows. rowOf gives the row of a code, or -1 when it is not
    // listed.
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    static int rowOf(gvb::ui::Grid& g, const QString& code) { return column(g, "cod").indexOf(code); }
};

}  // namespace

TEST_F(Loans, TheCallAsSentByFormAndMode) {
    console(kHeadOffice);
    // The ids of existing loans are read first, so the change calls below can be predicted to the
    // character.
    const std::string a1 = scalar("SELECT id FROM prestamos WHERE cod = 'A1'");
    const std::string r11 = scalar("SELECT id FROM prestamos WHERE cod = 'R11'");
    // A new agency loan with every sub-bank listed: the agency through its picker, narrowed to nothing.
    QStringList listed;
    create<TfrmCreaPresta>([](auto& e) { newAgencyLoan(e, "Todos"); },
                           [&](TfrmCreaPresta& e) {
                               // A new loan starts on the selection prompt with no weekday
                               // checked.
                               EXPECT_EQ(e.xba->text(), "...Seleccione Agencia...");
                               EXPECT_EQ(e.Listado->checkedIndexes(), QList<int>{});
                               FormDriver pick;
                               // Queued on a driver local to the script, before xba->click opens
                               // the agency picker modally.
                               choose(pick, "TfrmBuscoAge", "A11", &listed);
                               e.xba->click();
                               // The apostrophe reaches the call escaped as \'.
                               e.Concepto->setText("EQUIPO O'NEIL");
                               // The comma only groups thousands: "1,000" is sent as 1000, and
                               // "50.5" keeps its decimal.
                               e.Monto->setText("1,000");
                               e.Abono->setText("50.5");
                               // Each checked index k adds 2^k to the days argument: indexes 0, 2
                               // and 4 give 1+4+16 = 21. Index 6 gives 64 below, and index 3 gives
                               // 8 in the sub-bank form.
                               for (int k : {0, 2, 4}) e.Listado->setChecked(k, true);
                               e.cmdAgregar->click();
                           });
    EXPECT_TRUE(listed.contains("A1") && listed.contains("A2"));
    EXPECT_EQ(sent(), "CALL bl_prestamo_ope(0,'A11','EQUIPO O\\'NEIL',1000,50.5,21,'0001'," + tail("AA"));
    // ... after choosing a sub-bank in the list: the picker holds its agencies, argument 7 is empty.
    listed.clear();
    create<TfrmCreaPresta>([](auto& e) { newAgencyLoan(e, "R1"); },
                           [&](TfrmCreaPresta& e) {
                               FormDriver pick;
                               choose(pick, "TfrmBuscoAge", "A1", &listed);
                               e.xba->click();
                               e.Monto->setText("200");
                               e.Abono->setText("20");
                               e.Listado->setChecked(6, true);
                               e.cmdAgregar->click();
                           });
    // Narrowed to R1, the picker lists R1's agency only.
    EXPECT_EQ(listed, QStringList{"A1"});
    // An untouched concept is sent as an empty quoted string.
    EXPECT_EQ(sent(), "CALL bl_prestamo_ope(0,'A1','',200,20,64,''," + tail("AA"));
    // Whichever argument 7 was, the agency's owner is the loan's receiver.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(cod, ':', receptor, ':', mask) ORDER BY cod) FROM prestamos "
                     "WHERE usuario = 'red' AND fecha = '2026-12-14'"),
              "A1:R1:64,A11:R11:21");
    // A change of an agency loan: its number, the borrower and days the list handed in.
    create<TfrmCreaPresta>(
        [&](auto& e) {
            // A change mode prepared as the list hands it in. The agency fields hold "code name",
            // and only the code before the space is sent.
            e.xtipo->setText("AM");
            e.Elid->setText(QString::fromStdString(a1));
            e.cCodAgencia2->setText("A1 AGENCIA");
            e.xba->setText("A1 AGENCIA");
            e.Concepto->setText("EQUIPOS");
            e.Monto->setText("300");
            e.Abono->setText("40");
            // Days 5 is bits 0 and 2, which is why indexes 0 and 2 come up checked.
            e.xdias->setText("5");
        },
        [&](TfrmCreaPresta& e) {
            EXPECT_EQ(e.Listado->checkedIndexes(), (QList<int>{0, 2}));
            e.Abono->setText("45");
            e.cmdAgregar->click();
        });
    // The change sends the loan's id first and an empty seventh argument.
    EXPECT_EQ(sent(), "CALL bl_prestamo_ope(" + QString::fromStdString(a1) + ",'A1','EQUIPOS',300,45,5,''," + tail("AM"));
    // The sub-bank form starts on the head office's code and sends the chosen code twice.
    create<Tfrmcreapresta_re>(
        [](auto& e) {
            e.xtipo->setText("RA");
            e.Elid->setText("0");
            e.cLoteriar->setText("Todos");
        },
        [&](Tfrmcreapresta_re& e) {
            // The sub-bank form starts on the head office's code, with a trailing space.
            EXPECT_EQ(e.xbr->text(), "0001 ");
            FormDriver pick;
            choose(pick, "TfrmBuscoRece", "R2");
            e.xbr->click();
            e.Concepto->setText("LOCAL");
            e.Monto->setText("500");
            e.Abono->setText("50");
            e.Listado->setChecked(3, true);
            e.cmdAgregar->click();
        });
    // The chosen sub-bank is sent both as the loan's code and as the seventh argument; index 3
    // gives mask 8.
    EXPECT_EQ(sent(), "CALL bl_prestamo_ope(0,'R2','LOCAL',500,50,8,'R2'," + tail("RA"));
    create<Tfrmcreapresta_re>(
        [&](auto& e) {
            e.xtipo->setText("RM");
            // A sub-bank change is prepared like the agency change, with R11's id and days 16
            // (index 4).
            e.Elid->setText(QString::fromStdString(r11));
            e.xbr->setText("R11 RECEPTOR");
            e.cCodAgencia2->setText("R11 RECEPTOR");
            e.Concepto->setText("LOCAL");
            e.Monto->setText("1000");
            e.Abono->setText("100");
            e.xdias->setText("16");
        },
        [](Tfrmcreapresta_re& e) { e.cmdAgregar->click(); });
    EXPECT_EQ(sent(), "CALL bl_prestamo_ope(" + QString::fromStdString(r11) + ",'R11','LOCAL',1000,100,16,'R11'," +
                          tail("RM"));
    // One box per saved call, in order: "registrado" for each new loan, "modificado" for each
    // change.
    EXPECT_EQ(boxes.texts(), (QStringList{"Prestamo registrado", "Prestamo registrado", "Prestamo modificado",
                                          "Prestamo registrado", "Prestamo modificado"}));
    // The agency change persisted: instalment 45.00, and mask 5 kept from the days handed in.
    EXPECT_EQ(scalar("SELECT CONCAT(abono, ':', mask) FROM prestamos WHERE cod = 'A1' AND id = " + a1), "45.00:5");
}

TEST_F(Loans, AmountsThatAreNoNumbersNeverReachTheServer) {
    console(kHeadOffice);
    // Taken before any attempt, so the end can prove no loan was stored.
    const std::string before = loanCount();
    create<TfrmCreaPresta>([](auto& e) { newAgencyLoan(e, "Todos"); },
                           [&](TfrmCreaPresta& e) {
                               e.cmdAgregar->click();
                               // With no agency chosen, the refusal names the missing field.
                               EXPECT_EQ(boxes.last(), "Debe rellenar los campos (Agencia)");
                               // The agency is set straight into its field instead of through the
                               // picker.
                               e.cCodAgencia2->setText("A1 AGENCIA");
                               e.Listado->setChecked(0, true);
                               // A letter typed into an amount is not taken; a comma groups thousands.
                               e.Monto->clear();
                               // Typed keys pass the field's key filter: letters are dropped and
                               // "1,500" remains.
                               QTest::keyClicks(e.Monto, "1x,5y00");
                               EXPECT_EQ(e.Monto->text(), "1,500");
                               e.Abono->setText("10");
                               // Cleared so the loop's boxes, and the absence of any statement,
                               // are all that is checked below.
                               data->Query9->SQL.Clear();
                               boxes.clear();
                               // Zero is the form's own refusal, named; any other text the rule's.
                               for (const char* typed : {"0", "0.0", "1);drop table prestamos", "1e3", "-5"}) {
                                   // setText bypasses the key filter, so each text reaches the
                                   // check unfiltered. "0" and "0.0" get the zero refusal, the two
                                   // non-numeric texts the not-a-number message (quoting the first
                                   // 20 characters of the longer one), and "-5" the negative
                                   // message.
                                   e.Monto->setText(typed);   // as a paste leaves it
                                   e.cmdAgregar->click();
                               }
                               e.Monto->setText("100");
                               e.Abono->setText("0");
                               // A valid amount with a zero instalment gets the zero refusal, this
                               // time naming Abono.
                               e.cmdAgregar->click();
                               const QString notANumber = " no es un número válido (decimales con punto, miles con coma)";
                               EXPECT_EQ(boxes.texts().join(u'|').toStdString(),
                                         (QStringList{"El Monto del Prestamo y el Abono deben ser mayores a Cero (Monto)",
                                                      "El Monto del Prestamo y el Abono deben ser mayores a Cero (Monto)",
                                                      "Monto: \"1);drop table presta\"" + notANumber,
                                                      "Monto: \"1e3\"" + notANumber, "Monto no puede ser negativo",
                                                      "El Monto del Prestamo y el Abono deben ser mayores a Cero (Abono)"})
                                             .join(u'|')
                                             .toStdString());
                               // After six refusals no statement was ever set.
                               EXPECT_EQ(sent(), "");
                               // A refused instalment stays as typed.
                               EXPECT_EQ(e.Abono->text(), "0");
                           });
    // The sub-bank form names every field and takes no key filter.
    create<Tfrmcreapresta_re>(
        [](auto& e) {
            e.xtipo->setText("RA");
            e.Elid->setText("0");
        },
        [&](Tfrmcreapresta_re& e) {
            e.Monto->setText("10");
            e.Abono->setText("1");
            e.cmdAgregar->click();
            // With no concept, the sub-bank form's refusal names Concepto.
            EXPECT_EQ(boxes.last().toStdString(), "Debe rellenar Todos los campos (Concepto)");
        });
    EXPECT_EQ(loanCount(), before);
    // Nothing refused left an audit line.
    EXPECT_EQ(auditCount("Agrego Prestamo%"), 0);
}

TEST_F(Loans, NewModeStaysOpenAuditsStoredLoansOnly) {
    console(kHeadOffice);
    create<TfrmCreaPresta>([](auto& e) { newAgencyLoan(e, "Todos"); },
                           [&](TfrmCreaPresta& e) {
                               FormDriver pick;
                               choose(pick, "TfrmBuscoAge", "A2");
                               e.xba->click();
                               const QString agency = e.cCodAgencia2->text();
                               e.Concepto->setText("MOTO");
                               e.Monto->setText("100");
                               e.Abono->setText("10");
                               e.Listado->setChecked(1, true);
                               // In new mode a stored loan leaves the form open. It resets amounts
                               // and concept to start another, and keeps the agency and the
                               // checked day.
                               e.cmdAgregar->click();
                               EXPECT_TRUE(e.isVisible());
                               EXPECT_EQ(e.Monto->text(), "0");
                               EXPECT_EQ(e.Abono->text(), "0");
                               EXPECT_EQ(e.Concepto->text(), "");
                               EXPECT_EQ(e.cCodAgencia2->text(), agency);
                               EXPECT_EQ(e.Listado->checkedIndexes(), QList<int>{1});
                               // A refused loan: its text, no audit.
                               e.Monto->setText("5");
                               e.Abono->setText("10");
                               // An instalment above the amount is refused, and the form stays
                               // open.
                               e.cmdAgregar->click();
                               EXPECT_EQ(boxes.last(), "El abono no puede ser mayor que el monto del prestamo");
                               EXPECT_TRUE(e.isVisible());
                           });
    const std::string name = scalar("SELECT nombre_age FROM agencias_banca WHERE codigo_age = 'A2'");
    // The audit line joins agency code and name, concept, amount, instalment and the days mask
    // (index 1 gives 2).
    EXPECT_EQ(auditCount("Agrego Prestamo a: A2 " + name + " - MOTO - 100 - 10 - 2"), 1);
    // Only the stored loan was audited, not the refused one.
    EXPECT_EQ(auditCount("Agrego Prestamo%"), 1);
}

TEST_F(Loans, AgencyListChoicesAndTotals) {
    console(kHeadOffice);
    list<TfrmPrestamos>([&](TfrmPrestamos& f, FormDriver& drive) {
        // Both choices start on their "all" value with a trailing space; the grid stays empty
        // until BitBtn1 reads it.
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(f.xba->text(), "Todas ");
        EXPECT_TRUE(f.rb1->isChecked());
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.BitBtn1->click();
        // rb1 sends 'pendiente'; the list type 'age' follows the bank and user.
        EXPECT_EQ(data->Query1->SQL.Text().trimmed(),
                  "CALL bl_prestamos('Todos','Todas','pendiente','age','0001','red','" + data->BDID + "')");
        EXPECT_EQ(column(*f.Tabla, "cod"), QStringList{"A1"});
        EXPECT_EQ(f.Tabla->text("monto", 0), "300.00");   // amounts carry their decimals, as the totals do
        EXPECT_EQ(f.Tabla->text("saldo", 0), "220.00");
        // The mask is shown as seven digits, one per weekday, index 0 first: mask 5 reads 1010000.
        EXPECT_EQ(f.Tabla->text("LMMJVSD", 0), "1010000");
        EXPECT_EQ(f.Tabla->text("nombre", 0), f.Tabla->text("nombre", 0).toUpper());
        f.rb3->click();
        f.BitBtn1->click();
        EXPECT_EQ(column(*f.Tabla, "cod"), (QStringList{"A1", "A2"}));
        EXPECT_EQ(f.xb->text(), "360.00");
        EXPECT_EQ(f.xn->text(), "220.00");
        // The legend stays hidden for the head office, since no row is marked as not its own.
        EXPECT_FALSE(f.xajenos->isVisibleTo(&f));   // the head office changes every loan
        f.rb2->click();
        f.BitBtn1->click();
        EXPECT_EQ(column(*f.Tabla, "cod"), QStringList{"A2"});

        // The agency picker's first row sends "Todas"; a sub-bank change resets the agency, the same keeps it.
        choose(drive, "TfrmBuscoRece", "R1");
        f.xbr->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        choose(drive, "TfrmBuscoAge", "A1");
        f.xba->click();
        EXPECT_EQ(f.cCodAgencia->text().left(3), "A1 ");
        // Choosing the same sub-bank again keeps the agency; choosing R2 resets it to "Todas ".
        choose(drive, "TfrmBuscoRece", "R1");
        f.xbr->click();
        EXPECT_EQ(f.xba->text().left(3), "A1 ");
        choose(drive, "TfrmBuscoRece", "R2");
        f.xbr->click();
        EXPECT_EQ(f.xba->text(), "Todas ");
        choose(drive, "TfrmBuscoAge", "Todas");
        f.xba->click();
        EXPECT_EQ(f.xba->text(), "Todas ");
        f.rb3->click();
        f.BitBtn1->click();
        EXPECT_EQ(data->Query1->SQL.Text().trimmed(),
                  "CALL bl_prestamos('R2','Todas','todos','age','0001','red','" + data->BDID + "')");
        EXPECT_EQ(column(*f.Tabla, "cod"), QStringList{"A2"});
        choose(drive, "TfrmBuscoRece", "Todos");
        f.xbr->click();
        EXPECT_EQ(f.xbr->text(), "Todos ");
        // The choice's code carries no trailing space, unlike the label.
        EXPECT_EQ(f.receiverChoice().code(), "Todos");
    });
}

TEST_F(Loans, SubBankConsoleStarts) {
    console(kSubBank);
    list<TfrmPrestamos>([&](TfrmPrestamos& f, FormDriver& drive) {
        // A sub-bank console starts on its own code.
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(f.xba->text(), "Todas ");
        QStringList listed;
        choose(drive, "TfrmBuscoRece", "R11", &listed);
        f.xbr->click();
        listed.sort();
        // Its picker holds only R11 and codes below it; sorting makes the assertion independent of
        // order.
        EXPECT_EQ(listed, (QStringList{"R11", "R111", "R1111"}));
    });
    list<TfrmPrestamos_rece>([&](TfrmPrestamos_rece& f, FormDriver& drive) {
        EXPECT_EQ(f.xbr->text(), "R11 ");
        // The sub-bank list has no agency choice, and its call sends an empty agency with type
        // 'rec'.
        EXPECT_EQ(f.xba, nullptr);
        QStringList listed;
        choose(drive, "TfrmBuscoRece", "Todos", &listed);
        f.xbr->click();
        EXPECT_TRUE(listed.contains("Todos"));
        f.rb3->click();
        f.BitBtn1->click();
        EXPECT_EQ(data->Query1->SQL.Text().trimmed(),
                  "CALL bl_prestamos('Todos','','todos','rec','R11','redr','" + data->BDID + "')");
        EXPECT_EQ(column(*f.Tabla, "cod"), QStringList{"R11"});
    });
}

// A sub-bank's console shows the loans it may not change as such: its own bank's loan, and one a bank
// above granted on its agency; neither opens the editor nor reaches the server. Its own grant on its
// agency it changes.
TEST_F(Loans, ASubBankConsoleShowsTheLoansNotItsToChange) {
    // A loan granted by bank 0001 on agency A11, stored through the head office's own call before
    // switching console. The call must answer with empty text.
    ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A11', 'DE LA CENTRAL', '10', '5', '1', '', 'AA', '0001', 'red', " +
                          q(tokenOf("0001")) + ")"),
              "");
    console(kSubBank);
    // Snapshot of every loan's id, instalment and mask, so the end can prove nothing changed.
    const std::string before = scalar("SELECT GROUP_CONCAT(id, abono, mask ORDER BY id) FROM prestamos");
    list<TfrmPrestamos_rece>([&](TfrmPrestamos_rece& f, FormDriver& drive) {
        f.rb3->click();
        f.BitBtn1->click();
        const int own = rowOf(*f.Tabla, "R11");
        ASSERT_GE(own, 0);
        // Neither the change nor the delete opens the entry form: no script waits for it, so an opening
        // would only be recorded.
        f.TablaCellDblClick(own);
        EXPECT_EQ(boxes.last(), "Es un prestamo de su propia banca: solo lo cambia la banca de la que depende");
        // It shows so before the click: in grey, with the legend that says why.
        EXPECT_TRUE(f.xajenos->isVisibleTo(&f));
        // A valid font colour means the row is drawn marked, before any click.
        EXPECT_TRUE(f.Tabla->Cells(QStringLiteral("cod"), own).fontColor().isValid());
        f.Tabla->setSelectedRow(own);
        // Delete gets the same refusal as change.
        f.cmdEliminarClick();
        EXPECT_EQ(boxes.last(), "Es un prestamo de su propia banca: solo lo cambia la banca de la que depende");
        EXPECT_FALSE(drive.openedNames().contains("Tfrmcreapresta_re")) << drive.openedNames().join(' ').toStdString();
    });
    list<TfrmPrestamos>([&](TfrmPrestamos& f, FormDriver&) {
        f.rb3->click();
        f.BitBtn1->click();
        const int central = rowOf(*f.Tabla, "A11");
        ASSERT_GE(central, 0);
        f.TablaCellDblClick(central);
        // The refusal names the bank that granted the loan.
        EXPECT_EQ(boxes.last(), "Lo registro la banca 0001: solo ella o una banca superior puede cambiarlo o eliminarlo");
        f.Tabla->setSelectedRow(central);
        f.cmdEliminarClick();
        EXPECT_EQ(boxes.last(), "Lo registro la banca 0001: solo ella o una banca superior puede cambiarlo o eliminarlo");
        EXPECT_EQ(f.notOurs(central).isEmpty(), false);
        // Grey rows and the others: only those the console may not change are marked.
        for (int row = 0; row < f.Tabla->RowCount(); ++row)
            EXPECT_EQ(f.Tabla->Cells(QStringLiteral("nombre"), row).fontColor().isValid(), !f.notOurs(row).isEmpty()) << row;
        EXPECT_TRUE(f.xajenos->isVisibleTo(&f));
        EXPECT_FALSE(f.xb->text().isEmpty());
    });
    // Opened again: an empty grid, and no totals or legend of the last list over it.
    list<TfrmPrestamos>([&](TfrmPrestamos& f, FormDriver&) {
        // A fresh opening shows an empty grid, blank labels and a hidden legend, none of it left
        // from the previous list.
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xb->text(), "");
        EXPECT_EQ(f.xn->text(), "");
        EXPECT_FALSE(f.xajenos->isVisibleTo(&f));
    });
    // Every refused action left the loans as they were.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id, abono, mask ORDER BY id) FROM prestamos"), before);
}

TEST_F(Loans, DeleteAsksAndRefills) {
    console(kHeadOffice);
    // A second loan is stored for agency A11, so there is one that can be deleted.
    ASSERT_EQ(consoleCall("CALL bl_prestamo_ope('', 'A11', 'NUEVO', '10', '5', '1', '', 'AA', '0001', 'red', " +
                          q(tokenOf("0001")) + ")"),
              "");
    list<TfrmPrestamos>([&](TfrmPrestamos& f, FormDriver&) {
        f.BitBtn1->click();
        ASSERT_EQ(column(*f.Tabla, "cod"), (QStringList{"A1", "A11"}));
        // "No": nothing deleted, the list read again.
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "A11"));
        // The confirmation is answered "No". Clearing Query1 lets the next checks prove the list
        // was read again anyway.
        boxes.confirmAnswers = {false};
        data->Query1->SQL.Clear();
        f.cmdEliminarClick();
        EXPECT_EQ(boxes.events.back().title, "Información");
        EXPECT_TRUE(boxes.last().contains("-La Agencia:A11"));
        EXPECT_EQ(column(*f.Tabla, "cod"), (QStringList{"A1", "A11"}));
        EXPECT_FALSE(data->Query1->SQL.Text().isEmpty());
        // A loan with collections: the server's refusal.
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "A1"));
        // A1 has collections, so the server refuses even after "Yes".
        boxes.confirmAnswers = {true};
        f.cmdEliminarClick();
        EXPECT_EQ(boxes.last(), "No se puede eliminar: el prestamo tiene cobros");
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "A11"));
        boxes.confirmAnswers = {true};
        f.cmdEliminarClick();
        EXPECT_EQ(boxes.last(), "Prestamo eliminado");
        // After a deletion the list is refilled without the row.
        EXPECT_EQ(column(*f.Tabla, "cod"), QStringList{"A1"});
    });
    // Of the two loans only A1 remains.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM prestamos WHERE cod IN ('A1', 'A11')"), "1");
}

TEST_F(Loans, ChangeFromTheListAndNewFromTheList) {
    console(kHeadOffice);
    // Sets an instalment with cents directly, to check it is not rounded.
    exec("UPDATE prestamos SET abono = 40.50 WHERE cod = 'A1'");
    list<TfrmPrestamos>([&](TfrmPrestamos& f, FormDriver& drive) {
        f.BitBtn1->click();
        const int a1 = rowOf(*f.Tabla, "A1");
        EXPECT_EQ(f.Tabla->text("abono", a1), "40.50");   // never rounded to a whole
        // Queued before the double click that opens the change form.
        drive.when("TfrmCreaPresta", [&](TForm& form) {
            auto& e = static_cast<TfrmCreaPresta&>(form);
            // A change keeps agency and amount fixed.
            EXPECT_FALSE(e.xba->isEnabled());
            EXPECT_FALSE(e.Monto->isEnabled());
            EXPECT_EQ(e.xtipo->text(), "AM");
            EXPECT_EQ(e.xba->text(), "A1 " + f.Tabla->text("nombre", a1));
            // The exact instalment, not the whole number the list shows.
            EXPECT_EQ(e.Abono->text(), "40.5");
            EXPECT_EQ(e.Listado->checkedIndexes(), (QList<int>{0, 2}));
            e.Abono->setText("45");
            e.cmdAgregar->click();
            // Unlike new mode, a change closes the form once saved.
            EXPECT_FALSE(e.isVisible());
        });
        f.TablaCellDblClick(a1);
        // The list is refilled with the saved instalment.
        EXPECT_EQ(f.Tabla->text("abono", rowOf(*f.Tabla, "A1")), "45.00");
        // "Insertar": a new loan of the chosen sub-bank; the agency choice back to "Todas ".
        choose(drive, "TfrmBuscoRece", "R1");
        f.xbr->click();
        choose(drive, "TfrmBuscoAge", "A1");
        f.xba->click();
        drive.when("TfrmCreaPresta", [&](TForm& form) {
            auto& e = static_cast<TfrmCreaPresta&>(form);
            // "Insertar" opens new mode on the chosen sub-bank with no days checked.
            EXPECT_TRUE(e.xba->isEnabled() && e.Monto->isEnabled());
            EXPECT_EQ(e.xtipo->text(), "AA");
            EXPECT_EQ(e.cLoteriar->text(), "R1");
            EXPECT_EQ(e.Listado->checkedIndexes(), QList<int>{});
        });
        f.cmdInsertar->click();
        EXPECT_EQ(f.xba->text(), "Todas ");
    });
    // The change persisted instalment 45.00 and mask 5.
    EXPECT_EQ(scalar("SELECT CONCAT(abono, ':', mask) FROM prestamos WHERE cod = 'A1'"), "45.00:5");
}

TEST_F(Loans, PrintAndExport) {
    console(kHeadOffice);
    // Records print jobs instead of printing, so the document can be compared.
    gvb::report::PrintRecorder printed;
    list<TfrmPrestamos_rece>([&](TfrmPrestamos_rece& f, FormDriver&) {
        f.rb3->click();
        // Printing reads the list again, so the grid holds R11 and R2 without a BitBtn1 click.
        f.cmdReporte->click();
        // The list is read again after the print.
        EXPECT_EQ(column(*f.Tabla, "cod"), (QStringList{"R11", "R2"}));
        // The save-file answer is queued before BitBtn2 asks for it.
        boxes.fileAnswers.push_back(QDir::current().filePath("Reporte de Prestamos - Agencia14-12-2026.xlsx"));
        f.BitBtn2->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    // The printed document is compared against the stored golden copy.
    GoldenFile golden("accounts", "prestamos_print");
    golden.document(printed.last().document);
    EXPECT_TRUE(golden.matches());
    const QString file = QDir::current().filePath("Reporte de Prestamos - Agencia14-12-2026.xlsx");
    ASSERT_TRUE(QFile::exists(file));
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    // Three used rows: a header and the two listed loans, across 11 columns.
    EXPECT_EQ(sheet.used.rows(), 3u);
    EXPECT_EQ(sheet.used.columns(), 11u);
    ASSERT_TRUE(sheet.cell(1, 11) && sheet.cell(2, 1));
    EXPECT_EQ(sheet.cell(1, 11)->display(), "Usuario");
    EXPECT_EQ(sheet.cell(2, 1)->display(), "R11");
    // Nothing is written past the eleventh column, whose header is "Usuario".
    EXPECT_FALSE(sheet.cell(1, 12));
}
