// The tickets holding a number and the number search: their statements as exact texts, the rows
// for both consoles and for today and an earlier day, the one-character number, the lists that
// close when empty, the prints, the ticket detail opened without its annulment, and the number search
// opened from the menu and locked from the blocked numbers.
#include "core/FormFields.h"
#include "core/Menu.h"
#include "lotteries/Tapados.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "prizes/RPRece2111.h"
#include "reports/DrillInputs.h"
#include "sales/RPTNumeros2.h"
#include "sales/rptnumeros21.h"
#include "tests/sales/NumerosFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace gvb::test;

namespace {

// The grid's shown columns as "a|b|c" lines.
QStringList numerosRows(const gvb::ui::Grid& g, const QStringList& columns) {
    // One "a|b|c" line is built per grid row, in RowCount order. An empty grid yields an empty
    // list, so comparing joined texts against an empty expected list compares "" with "".
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList cells;
        for (const QString& c : columns) cells << g.text(c, r);
        out << cells.join(u'|');
    }
    return out;
}

// These column names are read from the tickets list grid, in the order the expected lines are
// written. Reordering either side breaks every row comparison of the tickets tests.
const QStringList kNumeros21Columns{"resi", "cod_agencia", "nombre", "nro_ticket", "monto", "hora"};
// The "sig" column is empty for lotteries without a sign, which is why expected lines such as
// "LT.10||7.00|2" carry two adjacent bars.
const QStringList kNumeros2Columns{"cod_loteria", "sig", "monto", "jug"};

// Each helper registers a FormDriver hook keyed on the form's class name and then lets the form be
// shown modally. The script therefore runs while the modal loop is active, and checks placed after
// ShowModal run once the form is closed.
class Numeros : public NumerosDb {
protected:
    // Both accessors return the single instance from gvb::ui::single. Fields written before
    // showing and read after closing therefore belong to the same form object.
    static Tfrmrptnumeros21& list() { return gvb::ui::single<Tfrmrptnumeros21>(); }
    static TfrmRPTNumeros2& search() { return gvb::ui::single<TfrmRPTNumeros2>(); }

    // Opens the tickets list as its openers do; `script` runs inside it (when it stays open).
    void openList(const QString& lottery, const QString& number, const QString& receiver, const QString& day,
                  const std::function<void(Tfrmrptnumeros21&)>& script, FormDriver* outer = nullptr) {
        // The four inputs are written before ShowModal, so the rows the script sees come from
        // these values. The sign input is blanked so that a value left by an earlier case does not
        // carry over.
        auto& f = list();
        f.merata2->setText(lottery);
        f.mero->setText(number);
        f.reso->setText(receiver);
        f.fecha->setText(day);
        f.signo->setText("");
        // A driver passed in by the caller is used as is, so the caller can register more hooks or
        // check pending() itself. Otherwise a local driver is created here and destroyed on
        // return.
        std::unique_ptr<FormDriver> own;
        FormDriver* drive = outer;
        if (!drive) drive = (own = std::make_unique<FormDriver>()).get();
        // The script runs only if the form reaches its shown state. That is why callers keep a
        // `ran` flag instead of relying on the EXPECTs inside.
        drive->when("Tfrmrptnumeros21", [&](TForm&) { script(f); });
        f.ShowModal();
    }
    // Opens the number search as the menu entry does (its fields applied first).
    void openSearch(const std::function<void(TfrmRPTNumeros2&)>& script) {
        // Applying the field settings of every menu entry that targets this form reproduces the
        // menu path. This includes undoing what a locked opening left behind, as checked at the
        // end of LockedFromTheBlockedNumbers.
        auto& f = search();
        for (const auto& item : gvb::menu::items())
            if (item.target == "TfrmRPTNumeros2")
                for (const auto& field : item.fields) gvb::menu::apply(f, field);
        FormDriver drive;
        drive.when("TfrmRPTNumeros2", [&](TForm&) { script(f); });
        f.ShowModal();
        // If pending() were still true, the hook never ran, and the script's checks were silently
        // skipped.
        EXPECT_FALSE(drive.pending());
    }
    // Opens it locked, as the blocked numbers do.
    void openLocked(const QString& receiver, const QString& lottery, const QString& entry,
                    const std::function<void(TfrmRPTNumeros2&)>& script) {
        // No field is set and ShowModal is not called here. openNumberSearch receives the
        // receiver, the data layer's SDate, the lottery and the entry, and shows the form itself,
        // as the pending() check after it confirms.
        auto& f = search();
        FormDriver drive;
        drive.when("TfrmRPTNumeros2", [&](TForm&) { script(f); });
        EXPECT_TRUE(gvb::rep::openNumberSearch({receiver, data->SDate(), lottery, entry}));
        EXPECT_FALSE(drive.pending());
    }
};

TEST_F(Numeros, TheTicketsStatementForAllOrOneSubBankAndForTodayOrTheHistory) {
    // The head office's today is 14/12/2026, matching the search form's default date tested below.
    // That day is read from ren_tickets and 13/12/2026 from historico_ren_tickets.
    console(kHeadOffice);
    const QString today =
        "SELECT cualbanca(ren_tickets.cod_agencia) as resi,ren_tickets.cod_agencia,ren_tickets.nro_ticket,"
        "ren_tickets.monto,tickets.hora as hora,agencias_banca.nombre_age as nombre,agencias_banca.codigo_ban,"
        "ren_tickets.anulado FROM ren_tickets INNER JOIN tickets ON (ren_tickets.nro_ticket = tickets.nro_ticket) AND "
        "(ren_tickets.cod_agencia = tickets.cod_agencia) INNER JOIN agencias_banca ON ren_tickets.cod_agencia = "
        "agencias_banca.codigo_age WHERE (ren_tickets.numero = '123') AND ren_tickets.fecha='2026-12-14' AND "
        "ren_tickets.anulado='N' AND ren_tickets.cod_loteria = 'TRIPLE A'";
    // The historic statement has the same shape as today's: only the table name and the values
    // change, while the joins to tickets and agencias_banca stay.
    const QString history =
        "SELECT cualbanca(historico_ren_tickets.cod_agencia) as resi,historico_ren_tickets.cod_agencia,"
        "historico_ren_tickets.nro_ticket,historico_ren_tickets.monto,tickets.hora as hora,agencias_banca.nombre_age "
        "as nombre,agencias_banca.codigo_ban,historico_ren_tickets.anulado FROM historico_ren_tickets INNER JOIN "
        "tickets ON (historico_ren_tickets.nro_ticket = tickets.nro_ticket) AND (historico_ren_tickets.cod_agencia = "
        "tickets.cod_agencia) INNER JOIN agencias_banca ON historico_ren_tickets.cod_agencia = agencias_banca.codigo_age "
        "WHERE (historico_ren_tickets.numero = '777') AND historico_ren_tickets.fecha='2026-12-13' AND "
        "historico_ren_tickets.anulado='N' AND historico_ren_tickets.cod_loteria = 'TRIPLE A'";
    struct Case { QString number, receiver; QDate day; QString expected; };
    // The last case shows the code's apostrophe escaped as \' inside EsMiAg, so "R'1 " stays a
    // quoted value.
    const Case cases[] = {
        {"123", "Todos ", QDate(2026, 12, 14), today + " ORDER BY tickets.hora"},
        {"123", "R1 AGENCIAS DEL NORTE", QDate(2026, 12, 14),
         today + " AND EsMiAg(codigo_age,'R1')='SI' ORDER BY tickets.hora"},
        {"777", "Todos ", QDate(2026, 12, 13), history + " ORDER BY tickets.hora"},
        {"777", "R'1 ", QDate(2026, 12, 13), history + " AND EsMiAg(codigo_age,'R\\'1')='SI' ORDER BY tickets.hora"},
    };
    // statement is static and takes the data layer, so its exact text is checked without showing
    // the form.
    for (const Case& c : cases)
        EXPECT_EQ(Tfrmrptnumeros21::statement(*data, c.number, "TRIPLE A", c.receiver, c.day).toStdString(),
                  c.expected.toStdString());
}

TEST_F(Numeros, TheTicketsOfANumberInHourOrderWithEverySignAndWithoutAnnulledLines) {
    console(kHeadOffice);
    struct Case { QString number, receiver, day; QStringList rows; QString total; };
    // Rows come in hour order across agencies, so R2's 09:05 line precedes R1's 09:15. The xn
    // total is the sum of monto: 2+10+3+1 = 16.00 for all sub-banks. For R1 it is 10+3+1 = 14.00,
    // because EsMiAg counts A11 of R11 under R1.
    const Case cases[] = {
        {"123", "Todos ", "14/12/2026",
         {"R2|A2|AGENCIA SUR|3003|2.00|09:05:00", "R1|A1|AGENCIA UNO|1001|10.00|09:15:00",
          "R1|A1|AGENCIA UNO|1002|3.00|09:30:00", "R11|A11|AGENCIA NORTE CENTRO|2002|1.00|09:55:00"},
         "16.00"},
        {"123", "R1 AGENCIAS", "14/12/2026",
         {"R1|A1|AGENCIA UNO|1001|10.00|09:15:00", "R1|A1|AGENCIA UNO|1002|3.00|09:30:00",
          "R11|A11|AGENCIA NORTE CENTRO|2002|1.00|09:55:00"},
         "14.00"},
        {"777", "Todos ", "13/12/2026", {"R1|A1|AGENCIA UNO|990|2.00|17:00:00"}, "2.00"},
    };
    for (const Case& c : cases) {
        // This flag proves the hook ran; without it, a form that never showed would pass every
        // check.
        bool ran = false;
        openList("TRIPLE A", c.number, c.receiver, c.day, [&](Tfrmrptnumeros21& f) {
            ran = true;
            EXPECT_EQ(numerosRows(*f.Tabla, kNumeros21Columns).join("\n").toStdString(), c.rows.join("\n").toStdString())
                << c.receiver.toStdString();
            EXPECT_EQ(f.xn->text(), c.total);
        });
        EXPECT_TRUE(ran) << c.number.toStdString() << " " << c.day.toStdString();
    }
    // No message box is expected for lists that have rows.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
}

TEST_F(Numeros, AOneCharacterNumberAndAnEmptyListThatClosesTheForm) {
    console(kHeadOffice);
    struct Case { QString lottery, typed, searched; QStringList rows; };
    // The number is searched per lottery in a normalised form, as mero's text after closing shows.
    // In LOTTO 1, "0" is searched as "90"; in DIARIO, "00" stays "00". In TERMINAL, "1" stays "1";
    // in LT.10, "5" stays "5" and finds nothing.
    const Case cases[] = {
        {"LOTTO 1", "0", "90", {"R2|A2|AGENCIA SUR|3001|1.00|09:40:00"}},
        {"DIARIO", "00", "00", {"R2|A2|AGENCIA SUR|3001|1.00|09:40:00"}},
        {"TERMINAL", "1", "1", {"R1|A1|AGENCIA UNO|1002|1.00|09:30:00"}},
        {"LT.10", "5", "5", {}},   // only "05" was played
    };
    for (const Case& c : cases) {
        // boxes collects message-box texts. It is cleared per case so that each case sees only its
        // own messages.
        boxes.clear();
        // The test's own driver is handed to openList, which then uses it instead of creating one.
        FormDriver drive;
        bool closedItself = false;
        openList(c.lottery, c.typed, "Todos ", "14/12/2026", [&](Tfrmrptnumeros21& f) {
            EXPECT_EQ(numerosRows(*f.Tabla, kNumeros21Columns).join("\n").toStdString(), c.rows.join("\n").toStdString());
            // A list without rows closes itself (waited for as long as it takes); one with rows is given
            // a moment in which it must not.
            closedItself = QTest::qWaitFor([&] { return !f.isVisible(); }, c.rows.isEmpty() ? 60000 : 300);
        }, &drive);
        // Read after closing, mero holds the number as actually searched, not as typed.
        EXPECT_EQ(list().mero->text(), c.searched);
        EXPECT_EQ(closedItself, c.rows.isEmpty()) << c.lottery.toStdString();
        // An empty list shows "No existen datos!!!" exactly once; a list with rows shows no
        // message.
        EXPECT_EQ(boxes.texts(), c.rows.isEmpty() ? QStringList{"No existen datos!!!"} : QStringList{});
        EXPECT_FALSE(list().isVisible());
    }
}

TEST_F(Numeros, ThePrintEndsWithTheTotalAndClosesTheForm) {
    console(kHeadOffice);
    // The recorder collects the print jobs made while it lives; jobs and last() are read after the
    // form closes.
    gvb::report::PrintRecorder printed;
    bool stillOpen = true;
    openList("TRIPLE A", "123", "Todos ", "14/12/2026", [&](Tfrmrptnumeros21& f) {
        // isVisible is sampled right after the click, still inside the hook, and is expected false
        // because printing closes the list.
        f.cmdReporte->click();
        stillOpen = f.isVisible();
    });
    EXPECT_FALSE(stillOpen);
    ASSERT_EQ(printed.jobs.size(), 1u);
    const QStringList lines = printed.last().document.lines();
    ASSERT_FALSE(lines.isEmpty());
    // The last printed line carries the same 2+10+3+1 total as the grid, followed by "Bs.".
    EXPECT_TRUE(lines.last().endsWith("16.00 Bs.")) << lines.join("\n").toStdString();
    const QString all = lines.join("\n");
    // Each printed row reads agency, name, ticket, amount and hour, without the resi column of the
    // grid.
    for (const char* t : {"Numero: 123", "Jugado el dia: 14/12/2026", "Fecha de emisión: 14/12/2026",
                          "Hora de Emisión: 10:00:00", "A2 AGENCIA SUR 3003 2.00 09:05:00",
                          "A1 AGENCIA UNO 1001 10.00 09:15:00", "A1 AGENCIA UNO 1002 3.00 09:30:00", "A11 AGENCIA NORTE CENTRO 2002 1.00 09:55:00"})
        EXPECT_TRUE(all.contains(t)) << t << "\n" << all.toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Numeros, TheTicketDetailOpensWithoutItsAnnulmentAndOffersItAgainAfterwards) {
    console(kHeadOffice);
    // The detail is the single TfrmRPRece2111 instance, so its fields can be read both inside the
    // hook and afterwards.
    auto& detail = gvb::ui::single<TfrmRPRece2111>();
    FormDriver drive;
    // This hook is registered before the list opens. It fires when the double click below shows
    // the detail, nested inside the list's own hook.
    drive.when("TfrmRPRece2111", [&](TForm&) {
        // While the detail is shown, bandera is "N" and cmdEliminar is disabled: the ticket is
        // offered without its annulment.
        EXPECT_EQ(detail.bandera->text(), "N");
        EXPECT_EQ(detail.codigo->text(), "A1");
        EXPECT_EQ(detail.ticket->text(), "1002");
        EXPECT_EQ(detail.fecha->text(), "14/12/2026");
        EXPECT_FALSE(detail.cmdEliminar->isEnabled());
        EXPECT_GT(detail.Tabla->RowCount(), 0);
    });
    openList("TRIPLE A", "123", "Todos ", "14/12/2026", [&](Tfrmrptnumeros21& f) {
        // The row is looked up by ticket number, since hour order puts ticket 1002 third rather
        // than at a fixed index.
        const int row = static_cast<int>(numerosRows(*f.Tabla, {"nro_ticket"}).indexOf("1002"));
        ASSERT_GE(row, 0);
        // CellDblClick takes (column, row). The check on the next line sees the state after the
        // detail was shown and closed.
        Q_EMIT f.Tabla->CellDblClick(0, row);
        // Once the detail is closed, bandera is back to "S", so later openings offer the annulment
        // again.
        EXPECT_EQ(detail.bandera->text(), "S");
    }, &drive);
    // A false pending() shows that both hooks ran.
    EXPECT_FALSE(drive.pending());
}

// ---- the number search ------------------------------------------------------------------------------

TEST_F(Numeros, TheSearchStatementWithItsKindAndAgencyConditions) {
    console(kHeadOffice);
    // kindCondition maps the kind text to a WHERE fragment. SIN SIGNO and CON SIGNO filter sig_lot
    // to 'N' or 'S', each followed by " and ". TODAS gives a single space and TERMINAL gives
    // nothing.
    struct Kind { QString text, condition; };
    for (const Kind& k : {Kind{"SIN SIGNO", "sig_lot(cod_loteria)='N' and "}, Kind{"CON SIGNO", "sig_lot(cod_loteria)='S' and "},
                          Kind{"TODAS", " "}, Kind{"TERMINAL", ""}})
        EXPECT_EQ(TfrmRPTNumeros2::kindCondition(*data, k.text).toStdString(), k.condition.toStdString());
    // num and sig are computed per lottery kind. For N, S or P they are the stored numero and
    // signo. For D, "Z0" becomes "0" and sig is cualanimal_pre's whole text. Otherwise
    // cualanimal_pre's text is split at the '.', with num before it and sig after it.
    const QString head =
        "SELECT fecha,cod_loteria,if(FIND_IN_SET(sig_lot(cod_loteria),'N,S,P'),numero,if(sig_lot(cod_loteria)='D',"
        "if(substring(numero,1,2)='Z0','0',substring(numero,1,2)),SUBSTRING_INDEX(cualanimal_pre(CONCAT(sig_lot("
        "cod_loteria),numero)),'.',1))) AS num,if(FIND_IN_SET(sig_lot(cod_loteria),'N,S,P'),signo,if(sig_lot("
        "cod_loteria)='D',cualanimal_pre(CONCAT(sig_lot(cod_loteria),numero)),SUBSTRING_INDEX(cualanimal_pre(CONCAT("
        "sig_lot(cod_loteria),numero)),'.',-1))) AS sig,sig_lot(cod_loteria) as ani, sum(monto) as monto,COUNT(*) AS "
        "jug from ";
    // Rows are grouped by lottery, number and sign, and the largest amount comes first.
    const QString tail = " and  anulado='N' and fecha='2026-12-13' group by cod_loteria,num,sig order by monto DESC";
    EXPECT_EQ(TfrmRPTNumeros2::statement(*data, "historico_ren_tickets", "Todos ", "TODAS", "12", QDate(2026, 12, 13))
                  .toStdString(),
              (head + "historico_ren_tickets where  numero='12'" + tail).toStdString());
    // One sub-bank adds EsMiAg on cod_agencia with the receiver's first word, and the kind
    // fragment follows. The typed apostrophe is escaped, so "1'2" becomes '1\'2'.
    EXPECT_EQ(TfrmRPTNumeros2::statement(*data, "ren_tickets", "R1 AGENCIAS", "SIN SIGNO", "1'2", QDate(2026, 12, 13))
                  .toStdString(),
              (head + "ren_tickets where  EsMiAg(cod_agencia,'R1')='SI' and sig_lot(cod_loteria)='N' and numero='1\\'2'" +
               tail)
                  .toStdString());
}

TEST_F(Numeros, FromTheMenuTheInputsAreFreeAndTheNumberIsSearchedAsTyped) {
    console(kHeadOffice);
    openSearch([&](TfrmRPTNumeros2& f) {
        EXPECT_TRUE(f.marca->text().isEmpty());
        // At the head office the receiver picker reads every sub-bank; for a sub-bank console,
        // below, esmirec narrows it to its own code.
        EXPECT_EQ(f.XSQL, "SELECT codigo_ban,nombre_ban FROM datos_banca");
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.cLoteria->currentText(), "TODAS");
        // cNumero accepts at most five characters.
        EXPECT_EQ(f.cNumero->maxLength(), 5);
        for (QWidget* w : std::initializer_list<QWidget*>{f.xbr, f.fecha, f.cLoteria, f.cNumero, f.bsSkinButton1})
            EXPECT_TRUE(w->isEnabled());
        // An empty number is refused with "Numero Incorrecto" before any rows are listed.
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Numero Incorrecto"});
        // Keys through SoloNro: a letter other than Z is refused with its message.
        boxes.clear();
        // keyClicks sends each character as a key press, so the filter sees "5" and then "x".
        QTest::keyClicks(f.cNumero, "5x");
        EXPECT_EQ(f.cNumero->text(), "5");
        EXPECT_EQ(boxes.texts(), QStringList{"Por favor introduzca numeros"});
        boxes.clear();
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});   // "05" was played, not "5"
        // The failed search leaves the grid empty.
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.cNumero->setText("05");
        f.bsSkinButton1->click();
        // Two lotteries at 1.00: their order is the server's.
        QStringList rows = numerosRows(*f.Tabla, kNumeros2Columns);
        // There are three rows: LT.10 first, at 7.00 over two plays, then the two 1.00 rows. The
        // 1.00 rows are sorted here so the test does not depend on their order.
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows.takeFirst(), "LT.10||7.00|2");
        rows.sort();
        EXPECT_EQ(rows.join("\n").toStdString(), "LOTTO 1|LEON|1.00|1\nPAREJAS||1.00|1");
        // xb totals the amounts: 7.00 + 1.00 + 1.00 = 9.00.
        EXPECT_EQ(f.xb->text(), "9.00");
        // tablita names the table the search read; today's date reads ren_tickets.
        EXPECT_EQ(f.tablita, "ren_tickets");
    });
    // The same single form is reopened after switching to the sub-bank console.
    console(kSubBank);
    openSearch([&](TfrmRPTNumeros2& f) {
        EXPECT_EQ(f.XSQL, "SELECT codigo_ban,nombre_ban FROM datos_banca where esmirec(codigo_ban,'R11')='SI'");
        // xbr starts on the console's own code, with its trailing space.
        EXPECT_EQ(f.xbr->text(), "R11 ");
        f.cNumero->setText("05");
        f.bsSkinButton1->click();
        // The odd agency A'\1 of R11 played 05 for 4.00; A1 of R1 is out of sight.
        EXPECT_EQ(numerosRows(*f.Tabla, kNumeros2Columns).join("\n").toStdString(), "LT.10||4.00|1");
    });
}

TEST_F(Numeros, TheRowsOfANumberInEveryKindOfLottery) {
    console(kHeadOffice);
    // The golden file compares the grid and the xb label with a stored copy; matches() is checked
    // after the form closes.
    GoldenFile golden("sales", "rptnumeros2_12");
    openSearch([&](TfrmRPTNumeros2& f) {
        f.cNumero->setText("12");
        f.bsSkinButton1->click();
        golden.grid(*f.Tabla);
        golden.label("xb", f.xb->text());
        // The "D" kind: "Z0" is the zero animal, shown "0" with its name.
        f.cNumero->setText("Z0");
        f.bsSkinButton1->click();
        const QStringList rows = numerosRows(*f.Tabla, kNumeros2Columns);
        // contains is used rather than equality, so other lotteries' rows for Z0 do not affect the
        // check.
        EXPECT_TRUE(rows.contains("GUACHARO|0.DELFIN|1.00|1")) << rows.join("\n").toStdString();
    });
    EXPECT_TRUE(golden.matches());
}

TEST_F(Numeros, LockedFromTheBlockedNumbers) {
    console(kHeadOffice);
    // The number shown in the form is the entry without its first character. The lottery code
    // picks the kind: TN gives SIN SIGNO, TT gives TODAS, TS gives CON SIGNO and TERMINAL gives
    // TERMINAL.
    struct Case { QString receiver, lottery, entry, kind, number; QStringList rows; };
    const Case cases[] = {
        {"0001", "TN", "N12", "SIN SIGNO", "12", {"LT.10||7.00|3", "TERMINAL||2.00|1"}},
        {"0001", "TT", "N4567", "TODAS", "4567", {"CUATRO||3.00|1"}},
        {"R2", "TS", "N123", "CON SIGNO", "123", {"TRIPLE A|ARI|2.00|1"}},   // A2's line only
        {"R1", "TERMINAL", "N123", "TERMINAL", "123", {"LT.10||12.00|2", "TRIPLE A|ARI|10.00|1", "TRIPLE A|LEO|4.00|2", "TERMINAL||3.00|1"}},
    };
    for (const Case& c : cases) {
        // The script never clicks the search button, yet rows are expected, so a locked opening
        // lists its rows on showing.
        openLocked(c.receiver, c.lottery, c.entry, [&](TfrmRPTNumeros2& f) {
            EXPECT_EQ(f.cLoteria->currentText(), c.kind);
            EXPECT_EQ(f.cNumero->text(), c.number);
            // Every input and the search button are disabled, so the locked number cannot be
            // changed from the form.
            for (QWidget* w : std::initializer_list<QWidget*>{f.xbr, f.fecha, f.cLoteria, f.cNumero, f.bsSkinButton1})
                EXPECT_FALSE(w->isEnabled());
            EXPECT_EQ(numerosRows(*f.Tabla, kNumeros2Columns).join("\n").toStdString(), c.rows.join("\n").toStdString())
                << c.entry.toStdString();
        });
    }
    // No locked opening shows a message.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    // The menu frees it again.
    openSearch([&](TfrmRPTNumeros2& f) {
        EXPECT_TRUE(f.cNumero->isEnabled());
        EXPECT_TRUE(f.cNumero->text().isEmpty());
        EXPECT_EQ(f.cLoteria->currentText(), "TODAS");
    });
}

TEST_F(Numeros, TheBlockedNumbersDoubleClickOpensTheSearchLocked) {
    gvb::test::TempFolder dir{gvb::test::TempFolder::Current};   // the tree's file goes into the working folder
    ASSERT_TRUE(dir.isValid());
    // This blocked row pairs receiver 0001 with TN and N12, the same values as the first locked
    // case. The search it opens should therefore show the same two rows.
    exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
         "('0001', 'TN', 'N12', 0, 'MR', '2026-12-01')");
    console(kHeadOffice);
    // The form is created through the registry rather than through single, and the unique_ptr
    // deletes it at the end of the test.
    auto* tapados = qobject_cast<TfrmTapados*>(gvb::ui::FormRegistry::instance().create("TfrmTapados"));
    ASSERT_NE(tapados, nullptr);
    std::unique_ptr<TfrmTapados> owned(tapados);
    FormDriver drive;
    QStringList rows;
    QString kind, number;
    bool locked = false;
    // The row is found by its stored numero and double-clicked through the form's handler, which
    // opens the search inside this hook.
    drive.when("TfrmTapados", [&](TForm&) {
        int row = -1;
        for (int r = 0; r < tapados->Lista->RowCount(); ++r)
            if (tapados->Lista->text("numero", r) == "N12") row = r;
        ASSERT_GE(row, 0);
        tapados->ListaCellDblClick(row);
    });
    // Values are copied out while the search is shown; the checks run after both forms have
    // closed.
    drive.when("TfrmRPTNumeros2", [&](TForm&) {
        auto& f = search();
        kind = f.cLoteria->currentText();
        number = f.cNumero->text();
        // A disabled search button stands here for the whole lock.
        locked = !f.bsSkinButton1->isEnabled();
        rows = numerosRows(*f.Tabla, kNumeros2Columns);
    });
    tapados->ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(kind, "SIN SIGNO");
    EXPECT_EQ(number, "12");
    EXPECT_TRUE(locked);
    EXPECT_EQ(rows, (QStringList{"LT.10||7.00|3", "TERMINAL||2.00|1"}));
}

TEST_F(Numeros, ADoubleClickListsTheTicketsOfThatLotteryWithTheTypedNumber) {
    console(kHeadOffice);
    FormDriver drive;
    QMap<QString, QString> given;
    QStringList tickets;
    // The search hook runs first. It searches 12 and double-clicks the TERMINAL row, which opens
    // the tickets list nested inside it.
    drive.when("TfrmRPTNumeros2", [&](TForm&) {
        auto& f = search();
        f.cNumero->setText("12");
        f.bsSkinButton1->click();
        const int row = static_cast<int>(numerosRows(*f.Tabla, {"cod_loteria"}).indexOf("TERMINAL"));
        ASSERT_GE(row, 0);
        Q_EMIT f.Tabla->CellDblClick(0, row);
    });
    // controlTexts gathers the list's control texts by name, so the inputs handed over by the
    // search can be checked after closing.
    drive.when("Tfrmrptnumeros21", [&](TForm& t) {
        given = controlTexts(t);
        tickets = numerosRows(*list().Tabla, {"cod_agencia", "nro_ticket", "monto"});
    });
    auto& f = search();
    // marca is emptied through setField before showing the form directly, without the menu.
    gvb::forms::setField(f, "marca", "");
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(given["merata2"], "TERMINAL");
    EXPECT_EQ(given["mero"], "12");
    EXPECT_EQ(given["reso"], "Todos ");
    EXPECT_EQ(given["fecha"], "14/12/2026");
    // Only A1's ticket 1002 played 12 in TERMINAL, for 2.00, which matches the locked case's
    // TERMINAL row.
    EXPECT_EQ(tickets, QStringList{"A1|1002|2.00"});
}

TEST_F(Numeros, ThePrintOfTheListedLines) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    openSearch([&](TfrmRPTNumeros2& f) {
        // Printing checks the number as the search does: an empty number shows "Numero Incorrecto"
        // and makes no job.
        f.cmdReporte->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Numero Incorrecto"});
        EXPECT_TRUE(printed.jobs.empty());
        f.cNumero->setText("123");
        // The receiver is written straight into cLoteriar, and the header then reads "Receptor:
        // R1".
        f.cLoteriar->setText("R1 ");
        f.cmdReporte->click();
        // The click both searches and prints; 12+10+4+3 = 29.00 is the printed total.
        EXPECT_EQ(f.Tabla->RowCount(), 4);   // the grid keeps what was printed
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    const QStringList lines = printed.last().document.lines();
    const QString all = lines.join("\n");
    // The header lines come first, then the column titles and one line per row with the empty sign
    // dropped, and the total is the last line.
    for (const char* t : {"Numero: 123", "Jugado el dia: 14/12/2026", "Receptor: R1", "Loteria: TODAS",
                          "Loteria Signo/Anim Monto Veces\nLT.10 12.00 2\nTRIPLE A ARI 10.00 1\nTRIPLE A LEO 4.00 2\n"
                          "TERMINAL 3.00 1\nTotales : 29.00"})
        EXPECT_TRUE(all.contains(t)) << t << "\n" << all.toStdString();
    EXPECT_EQ(lines.last().toStdString(), "Totales : 29.00");
}

}  // namespace
