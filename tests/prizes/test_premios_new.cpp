// The premiation form: its listing by status, kind and product, the sign list of each row, the
// checks of a typed number by kind, the number sent for each kind, and the refusals before a load.
#include "prizes/Premios_new.h"
#include "tests/prizes/PremiosFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {

// Fixture over PremiosDb that adds results already loaded for the fixture's business date, so
// every listing and check below sees loaded and unloaded lotteries side by side.
class PremiosNew : public PremiosDb {
protected:
    void SetUp() override {
        PremiosDb::SetUp();
        // A failed assertion in the base setup only leaves that call, so this return keeps the
        // inserts from running against a database that was never prepared.
        if (HasFatalFailure()) return;
        // Results already loaded today: a sign lottery, a one-animal one (its zero on a zero-slot
        // lottery) and a pair.
        exec("INSERT INTO historico_banca (cod_loteria, fecha, numero, signo, fecha_pre, hora_pre, veces) VALUES "
             "('TRIPLE A', '2026-12-14', '123', 'LEO', '2026-12-14', '12:40:00', 2), "
             "('LOTTO 1', '2026-12-14', '112', 'CABALLO', '2026-12-14', '19:05:00', 1), "
             "('GUACHARO', '2026-12-14', 'DZ0', 'PERICO', '2026-12-14', '19:05:00', 1), "
             "('PAREJAS', '2026-12-14', '1205', 'CABALLO/LEONA', '2026-12-14', '19:06:00', 1)");
    }
    // Sets the status and kind before clicking cmdProcesar, because a change of filter empties the
    // grid and only the click fills it again. A product missing from the combo gives findText -1,
    // which clears the selection instead of choosing one.
    void list(TfrmPremios_new& f, QRadioButton* status, QRadioButton* kind, const QString& product = "Todos") {
        status->setChecked(true);
        kind->setChecked(true);
        f.cLoteriaa->setCurrentIndex(f.cLoteriaa->findText(product));
        f.cmdProcesar->click();
    }
    // Clicks the lottery's row so the form refills the pick list of the sig/ani column for that
    // row, then reads the list back from the column definition.
    static QStringList signItems(TfrmPremios_new& f, const QString& lottery) {
        f.TablaCellClick(1, rowOf(*f.Tabla, lottery));
        return f.Tabla->Columns(QStringLiteral("sig/ani")).def().items;
    }
};

TEST_F(PremiosNew, ListsTheLotteriesOfTheDayByStatusKindAndProduct) {
    console(kHeadOffice);
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        EXPECT_EQ(f.fecha->date(), QDate(2026, 12, 14));
        EXPECT_TRUE(f.rb1->isChecked());
        EXPECT_TRUE(f.rb3->isChecked());
        QStringList products;
        for (int i = 0; i < f.cLoteriaa->count(); ++i) products << f.cLoteriaa->itemText(i);
        EXPECT_EQ(products, QStringList({"Todos", "ANIMALITOS", "LOTERIA", "MEGA", "RAPIDO"}));

        // listing() returns the statement text without running it. With rb7 and the default rb3
        // kind it carries three filters: NOT IN over the day's historico_banca rows, find_in_set
        // on 'N', and producto='LOTERIA'. The date enters as '20261214'.
        f.rb7->setChecked(true);
        f.cLoteriaa->setCurrentIndex(f.cLoteriaa->findText("LOTERIA"));
        EXPECT_EQ(f.listing(),
                  "SELECT sig_lot(codigo_lot) as sorte, codigo_lot AS l ,ifnull(if(FIND_IN_SET(sig_lot(codigo_lot),'S,N,P'),"
                  "n,if(sig_lot(codigo_lot)='F',CONCAT(if(substring(n,1,2)='90','0',substring(n,1,2)),'+',"
                  "if(substring(n,3,2)='90','0',substring(n,3,2))),substring_index(cualanimal_pre(n),'.',1))),'') AS num,"
                  "ifnull(if((FIND_IN_SET(sig_lot(codigo_lot),'N,S,P,E') OR cod_loteria LIKE 'Mega_Ani40%'),s,"
                  "if(sig_lot(codigo_lot)='F',cualanimal_pre(CONCAT(sig_lot(cod_loteria),n)),"
                  "substring_index(cualanimal_pre(n),'.',-1))),'') AS 'sig/ani',ifnull(h,'') AS hora_pre,"
                  "ifnull(f,'') AS fecha_pre,ifnull(v,'') AS veces,signo_lot as signo,lote_cfg as cfg FROM loterias_banca2"
                  "  A LEFT JOIN (SELECT cod_loteria,numero AS n,signo AS s,fecha_pre AS f,hora_pre AS h,veces AS v  "
                  "FROM historico_banca WHERE fecha='20261214') AS B ON (A.codigo_lot=B.cod_loteria) "
                  "WHERE lote_dia(codigo_lot,'20261214')=1 AND codigo_lot NOT IN (SELECT cod_loteria FROM historico_banca "
                  "WHERE fecha='20261214')  AND find_in_set(sig_lot(codigo_lot),'N') AND producto='LOTERIA'  order by posicion");

        // The fourteen lotteries of the day in the listing's posicion order; each expected list
        // below keeps this order.
        const QStringList all{"TRIPLE A", "TERMINAL", "CUATRO", "LOTTO 1", "GUACHARO", "PAREJAS", "zamorano",
                              "INACTIVA", "SIGNOS CA", "DIARIO", "ESPECIAL", "Mega Lotto", "LOTTO 11", "LOTTO 12"};
        struct Case {
            const char* what;
            QRadioButton* status;
            QRadioButton* kind;
            QString product;
            QStringList listed;
        };
        // Each case pairs a status and a kind. "with and without" is the union of the rb3 and rb4
        // lists in posicion order. "without a result" is the fourteen minus the four loaded in
        // SetUp, which leaves ten.
        const Case cases[] = {
            {"everything", f.rb1, f.rb9, "Todos", all},
            {"without sign", f.rb1, f.rb3, "Todos", {"TERMINAL", "zamorano", "INACTIVA"}},
            {"with sign", f.rb1, f.rb4, "Todos", {"TRIPLE A", "SIGNOS CA"}},
            {"four digits", f.rb1, f.rb5, "Todos", {"CUATRO"}},
            {"with and without", f.rb1, f.rb8, "Todos", {"TRIPLE A", "TERMINAL", "zamorano", "INACTIVA", "SIGNOS CA"}},
            {"animals", f.rb1, f.rb6, "Todos",
             {"LOTTO 1", "GUACHARO", "PAREJAS", "DIARIO", "ESPECIAL", "Mega Lotto", "LOTTO 11", "LOTTO 12"}},
            {"without a result", f.rb7, f.rb9, "Todos",
             {"TERMINAL", "CUATRO", "zamorano", "INACTIVA", "SIGNOS CA", "DIARIO", "ESPECIAL", "Mega Lotto", "LOTTO 11",
              "LOTTO 12"}},
            {"with sign without a result", f.rb7, f.rb4, "Todos", {"SIGNOS CA"}},
            {"closed without a result, none closed at 10:00", f.rb2, f.rb9, "Todos", {}},
            {"a product", f.rb1, f.rb9, "RAPIDO", {"LOTTO 11", "LOTTO 12"}},
        };
        for (const Case& c : cases) {
            list(f, c.status, c.kind, c.product);
            // The case label is streamed into the failure message, so a mismatch names its case.
            EXPECT_EQ(column(*f.Tabla, "l"), c.listed) << c.what;
        }

        // At 12:45 the 12:00, 12:30 and 11:00 draws are closed; the one with a result is left out.
        fixClock(kFixtureDate, "12:45:00");
        list(f, f.rb2, f.rb9);
        EXPECT_EQ(column(*f.Tabla, "l"), QStringList({"TERMINAL", "LOTTO 11", "LOTTO 12"}));
        // A day before today: every draw of that day is closed (TERMINAL does not play on Tuesday).
        f.fecha->setDate(QDate(2026, 12, 13));
        list(f, f.rb2, f.rb3);
        EXPECT_EQ(column(*f.Tabla, "l"), QStringList({"TERMINAL", "zamorano", "INACTIVA"}));
        // On the 15th the same kind drops TERMINAL, so the lote_dia filter applied to the chosen
        // date decides which lotteries are listed.
        f.fecha->setDate(QDate(2026, 12, 15));
        list(f, f.rb1, f.rb3);
        EXPECT_EQ(column(*f.Tabla, "l"), QStringList({"zamorano", "INACTIVA"}));
    });
}

TEST_F(PremiosNew, ShowsTheLoadedResultsAndEmptiesTheGridOnAChangeOfFilter) {
    console(kHeadOffice);
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        list(f, f.rb1, f.rb9);
        // Joins nine cells of the lottery's row with '|' so that one comparison checks the whole
        // row.
        auto row = [&](const QString& lottery) {
            const int r = rowOf(*f.Tabla, lottery);
            QStringList cells;
            for (const char* c : {"marca", "num", "sig/ani", "fecha_pre", "hora_pre", "veces", "signo", "premiado", "cfg"})
                cells << f.Tabla->text(c, r);
            return cells.join('|');
        };
        EXPECT_EQ(row("TRIPLE A"), "False|123|LEO|14/12/2026|12:40:00|2|SI|2|00100000");
        // The stored '112' shows as 12, which is the reverse of numberToSend turning 1A with 12
        // into 112.
        EXPECT_EQ(row("LOTTO 1"), "False|12|CABALLO|14/12/2026|19:05:00|1|1A|1|000");
        // The stored 'DZ0' shows as 0, matching numberToSend's DA case for 0.
        EXPECT_EQ(row("GUACHARO"), "False|0|PERICO|14/12/2026|19:05:00|1|DA|1|000000001");
        // The F branch of the listing splits '1205' into its first and last two digits joined by
        // '+', giving 12+05. A '90' half would show as '0'.
        EXPECT_EQ(f.Tabla->text("num", rowOf(*f.Tabla, "PAREJAS")), "12+05");
        // A lottery without a result has its result cells empty but still shows its signo and cfg.
        EXPECT_EQ(row("TERMINAL"), "False||||||NO||001");

        // Ipt works as a toggle: the first click ticks every row and the second unticks them all.
        f.Ipt->click();
        EXPECT_EQ(column(*f.Tabla, "marca"), QStringList(f.Tabla->RowCount(), "True"));
        f.Ipt->click();
        EXPECT_EQ(column(*f.Tabla, "marca"), QStringList(f.Tabla->RowCount(), "False"));

        // "Todos" of the status keeps the rows; any other choice, the date and the product empty them.
        f.rb1->setChecked(true);
        EXPECT_GT(f.Tabla->RowCount(), 0);
        const std::function<void()> changes[] = {
            [&] { f.rb7->setChecked(true); }, [&] { f.rb2->setChecked(true); }, [&] { f.rb3->setChecked(true); },
            [&] { f.rb6->setChecked(true); }, [&] { f.fecha->setDate(QDate(2026, 12, 13)); },
            [&] { f.cLoteriaa->setCurrentIndex(2); }};
        // The grid is listed again before each change, so every change starts from a filled grid.
        // The ASSERT keeps an empty start from passing the emptiness check for nothing.
        for (const auto& change : changes) {
            list(f, f.rb1, f.rb9);
            ASSERT_GT(f.Tabla->RowCount(), 0);
            change();
            EXPECT_EQ(f.Tabla->RowCount(), 0);
        }
    });
    // Checked after the form has closed, so no message box appeared anywhere in listing, toggling
    // or filter changes.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
}

TEST_F(PremiosNew, TheSignListFollowsTheRow) {
    console(kHeadOffice);
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        list(f, f.rb1, f.rb9);
        const QStringList zodiac{"ARI", "TAU", "GEM", "CAN", "LEO", "VIR", "LIB", "ESC", "SAG", "CAP", "ACU", "PIC"};
        const QStringList ca{"Ca2", "Ca1", "CaM"};
        // A row whose signo is SI gets the twelve zodiac abbreviations.
        EXPECT_EQ(signItems(f, "TRIPLE A"), zodiac);
        EXPECT_EQ(signItems(f, "SIGNOS CA"), ca);   // "SI" with the eighth character of lote_cfg '1'
        EXPECT_EQ(signItems(f, "ESPECIAL"), ca);
        EXPECT_EQ(signItems(f, "Mega Lotto"), QStringList({"  ", "MEG"}));
        // Rows with signo NO or 1A get an empty list, so no sign can be picked for them.
        EXPECT_EQ(signItems(f, "TERMINAL"), QStringList());
        EXPECT_EQ(signItems(f, "LOTTO 1"), QStringList());
        // A click on a cell refills it as well.
        Q_EMIT f.Tabla->CellClick(2, rowOf(*f.Tabla, "SIGNOS CA"));
        EXPECT_EQ(f.Tabla->Columns(QStringLiteral("sig/ani")).def().items, ca);
    });
}

TEST_F(PremiosNew, ChecksATypedNumberByKind) {
    console(kHeadOffice);
    const QString noAnimal = "No Existe....Animal", noPair = "No Existe....Animal o no introdujo xx+xx";
    struct Case {
        const char* lottery;
        QString typed;
        bool accepted;
        QString nro, sign;   // the cells afterwards (they held "" and "PREV")
        QString message;
    };
    const Case cases[] = {
        {"TERMINAL", "123", true, "123", "PREV", ""},
        {"TERMINAL", "12", false, "", "PREV", ""},
        {"TERMINAL", "1.5", false, "", "PREV", ""},        // not a whole number: emptied
        {"TRIPLE A", "1234", false, "", "PREV", ""},
        {"CUATRO", "1234", true, "1234", "PREV", ""},
        {"CUATRO", "123", false, "", "PREV", ""},
        {"ESPECIAL", "12", true, "12", "PREV", ""},
        {"ESPECIAL", "123", false, "", "PREV", ""},
        {"Mega Lotto", "1.2.3", true, "1.2.3", "PREV", ""},   // no check
        {"LOTTO 1", "5", true, "5", "LEON", ""},
        {"LOTTO 1", "0", true, "0", "DELFIN", ""},           // no zero-slot flag: column 90
        {"LOTTO 1", "00", true, "00", "BALLENA", ""},
        {"LOTTO 1", "7", false, "", "", noAnimal},
        {"LOTTO 1", "123", false, "", "PREV", ""},
        {"GUACHARO", "0", true, "0", "PERICO", ""},          // the zero-slot flag: column 100
        {"GUACHARO", "5", true, "5", "LEON D", ""},
        {"DIARIO", "0", false, "", "", noAnimal},            // column 90 of the same sign is empty
        {"PAREJAS", "12+5", true, "12+5", "CABALLO/LEONA", ""},
        {"PAREJAS", "0+0", true, "0+0", "DELFIN/DELFINA", ""},
        {"PAREJAS", "12+", true, "12+", "PREV", noAnimal},
        {"PAREJAS", "12", true, "12", "PREV", noAnimal},
        {"PAREJAS", "1.+5", false, "", "", noPair},
        {"PAREJAS", "7+5", true, "7+5", "", noPair},
    };
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        list(f, f.rb1, f.rb9);
        // Each case starts from a blank number and "PREV" as the sign, so the expected cells show
        // exactly what the typed value changed. The boxes are cleared so the message belongs to
        // this case alone.
        for (const Case& c : cases) {
            const int row = rowOf(*f.Tabla, c.lottery);
            // Stops the test when the lottery is not listed, instead of typing into a row that
            // does not exist.
            ASSERT_GE(row, 0) << c.lottery;
            f.Tabla->Cells("num", row) = QString();
            f.Tabla->Cells("sig/ani", row) = QStringLiteral("PREV");
            boxes.clear();
            const std::string what = std::string(c.lottery) + " " + c.typed.toStdString();
            // type reports whether the edit was kept. A refused value leaves the number empty. For
            // a one-animal lottery, an unknown number also empties the sign and shows noAnimal.
            EXPECT_EQ(type(*f.Tabla, "num", row, c.typed), c.accepted) << what;
            EXPECT_EQ(f.Tabla->text("num", row), c.nro) << what;
            EXPECT_EQ(f.Tabla->text("sig/ani", row), c.sign) << what;
            EXPECT_EQ(boxes.last(), c.message) << what;
        }
    });
}

// numberToSend is static, so the kinds are checked without opening the form.
TEST_F(PremiosNew, TheNumberSentForEachKind) {
    const struct {
        const char* signo;
        const char* nro;
        const char* sent;
    } cases[] = {
        {"SI", "12", "012"}, {"SI", "123", "123"}, {"NO", "05", "005"}, {"PE", "1234", "1234"},
        {"1A", "0", "190"},  {"1A", "12", "112"},  {"DA", "0", "DZ0"},  {"DA", "5", "D5"},
        {"FA", "12+5", "F12+5"}, {"EA", "12", "E12"},
    };
    // For example, SI pads 12 to 012 and NO pads 05 to 005, while PE keeps 1234. 1A prefixes 1,
    // turning 0 into 190 and 12 into 112. DA writes 0 as DZ0 but 5 as D5. FA and EA only prefix
    // their letter.
    for (const auto& c : cases) EXPECT_EQ(TfrmPremios_new::numberToSend(c.signo, c.nro), c.sent) << c.signo << " " << c.nro;
}

TEST_F(PremiosNew, RefusesBeforeLoadingAndStopsAtAnIncompleteRow) {
    console(kHeadOffice);
    const std::string results = "SELECT COUNT(*) FROM historico_banca";
    // The result count is taken before the form opens and compared at the end, so none of the
    // refusals below, nor the "No", may load a row.
    const std::string before = scalar(results);
    open<TfrmPremios_new>([&](TfrmPremios_new& f) {
        // Nothing ticked.
        list(f, f.rb1, f.rb9);
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_EQ(boxes.texts(), QStringList({"Debe marcar los sorteos que desea premiar..."}));

        // A date after the business date: refused before any statement (the grid stays as it was).
        boxes.clear();
        f.fecha->setDate(QDate(2026, 12, 15));
        list(f, f.rb1, f.rb3);
        // Ticks every listed row, so the refusal comes from the future date and not from an empty
        // selection.
        f.IptClick(true);
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_EQ(boxes.texts(), QStringList({" No Puede Premiar Fechas superiores..."}));

        // A row without its number stops the walk, naming the lottery; without its sign likewise.
        boxes.clear();
        f.fecha->setDate(QDate(2026, 12, 14));
        list(f, f.rb1, f.rb4);
        const int triple = rowOf(*f.Tabla, "TRIPLE A"), ca = rowOf(*f.Tabla, "SIGNOS CA");
        // TRIPLE A is ticked with a number but no sign, which makes the walk stop with the sign
        // message.
        f.Tabla->Cells("marca", triple) = true;
        f.Tabla->Cells("num", triple) = QStringLiteral("321");
        f.Tabla->Cells("sig/ani", triple) = QString();
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_EQ(boxes.texts(), QStringList({"Para TRIPLE A debe especificarse el signo, por favor corrigalo e intente "
                                              "de nuevo"}));
        boxes.clear();
        f.Tabla->Cells("marca", triple) = false;
        // SIGNOS CA has no loaded result, so its number cell is still empty and the walk stops
        // with the number message.
        f.Tabla->Cells("marca", ca) = true;
        f.cmdPremiar->click();
        waitLoads();
        EXPECT_EQ(boxes.texts(), QStringList({"Para SIGNOS CA debe especificarse el numero, por favor corrigalo e "
                                              "intente de nuevo"}));
        // Neither refusal got as far as the closing-date question.
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 0);

        // On or before the closing date it asks; "No" loads nothing.
        exec("UPDATE datos_banca SET fecha_pre = '2026-12-14' WHERE codigo_ban = '0001'");
        boxes.clear();
        // Queues "No" as the answer to the next confirmation.
        boxes.confirmAnswers = {false};
        f.cmdPremiar->click();
        waitLoads();
        // SIGNOS CA is still ticked without a number, yet the confirmation is the only event. So
        // on the closing date the question comes before the rows are checked.
        ASSERT_EQ(boxes.events.size(), 1u);
        EXPECT_EQ(boxes.events[0].kind, gvb::ui::DialogEvent::Confirm);
        EXPECT_EQ(boxes.events[0].title, "Advertencia");
        EXPECT_EQ(boxes.events[0].text, "Para la fecha indicada ya se realizo el cierre de la premiación,\rlos cambios a "
                                        "los premios produciran cambios en la administracion\r¿Esta Seguro de continuar?");
    });
    EXPECT_EQ(scalar(results), before);
}

}  // namespace
