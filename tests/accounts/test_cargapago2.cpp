// The daily settlement sheet of the agencies: each console's filter conditions and the rows they
// list, the grid with its colours and totals and the print (golden files), the empty fills and the
// date checks, a lost server, the entry handshake and the drills, the search edits and the export.
#include "accounts/cargapago2.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>

using namespace gvb::test;

namespace {

class Cargapago2 : public SheetDb {
protected:
    void run(const std::function<void(Tfrmcargapago2&)>& script) {
        FormDriver drive;
        drive.when("Tfrmcargapago2", [&](TForm& f) { script(static_cast<Tfrmcargapago2&>(f)); });
        gvb::ui::single<Tfrmcargapago2>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void process(Tfrmcargapago2& f, const QDate& day = QDate(2026, 12, 5)) {
        f.fecha->setDate(day);
        f.cmdProcesar->click();
    }
    static QStringList totalsOf(Tfrmcargapago2& f) {
        QStringList t;
        for (QLabel* l : {f.xp, f.xu, f.xa, f.xe, f.xs, f.xa_p, f.xp_p, f.xa_n, f.xp_n, f.totage}) t << l->text();
        return t;
    }
};

TEST_F(Cargapago2, ConditionsOfEachConsoleAndTheRowsTheyList) {
    struct Case {
        const ConsoleIdentity* console;
        QString receiver, group, collector;   // empty: as the show leaves it
        QStringList agencies;
    };
    const Case cases[] = {
        {&kHeadOffice, {}, {}, {}, {"A1", "A11", "A111", "A2"}},
        {&kHeadOffice, "R1 SUCURSAL", {}, {}, {"A1", "A11", "A111"}},   // R1's whole tree
        {&kHeadOffice, {}, "01 COBRADO", {}, {"A1", "A2"}},
        {&kHeadOffice, {}, {}, "C1 PEDRO", {"A1"}},
        {&kHeadOffice, "R1 SUCURSAL", "07 SIN COBRO", "C1 PEDRO", {"A1"}},
        {&kHeadOffice, "R2 ", {}, {}, {"A2"}},
        // A sub-bank console filters on its own code, also when its own code is the chosen receiver.
        {&kSubBank, {}, {}, {}, {"A11", "A111"}},
        {&kSubBank, "R11 ", {}, {}, {"A11", "A111"}},
        {&kSubBank, "R111 CENTRO", {}, {}, {"A111"}},
        // Even a text meaning "all" keeps a sub-bank console within its own tree.
        {&kSubBank, "Todos ", {}, {}, {"A11", "A111"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.console->bank + std::string(" ") + c.receiver.toStdString() + "/" + c.group.toStdString() + "/" +
                      c.collector.toStdString()));
        console(*c.console);
        run([&](Tfrmcargapago2& f) {
            EXPECT_EQ(f.cGrupo->itemText(0), "TODOS");
            EXPECT_EQ(f.Muestra->itemText(0), "TODOS");
            if (!c.receiver.isEmpty()) f.cLoteriar->setText(c.receiver);
            if (!c.group.isEmpty()) f.cGrupo->setCurrentIndex(f.cGrupo->findText(c.group, Qt::MatchStartsWith));
            if (!c.collector.isEmpty()) f.Muestra->setCurrentIndex(f.Muestra->findText(c.collector, Qt::MatchStartsWith));
            process(f);
            // Ordered by sub-bank, then agency.
            EXPECT_EQ(column(*f.Tabla, "cod_agencia"), c.agencies);
        });
    }
    // The sub-bank console entered no payment: the last entry keeps what it showed.
    EXPECT_EQ(gvb::ui::single<Tfrmcargapago2>().Tabla0->text("cod_agencia", 0), "A11");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(Cargapago2, GridColoursTotalsAndPrint) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("accounts", "cargapago2");
    GoldenFile goldenPrint("accounts", "cargapago2_print");
    run([&](Tfrmcargapago2& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        process(f);
        golden.grid(*f.Tabla);
        golden.line("totals | " + totalsOf(f).join(" | "));
        EXPECT_EQ(column(*f.Tabla, "reso"), (QStringList{"R1", "R11", "R111", "R2"}));
        // A zero adjustment and a zero payment count with the negatives on screen.
        EXPECT_EQ(totalsOf(f), (QStringList{"1,680.00", "395.50", "10.00", "1,150.00", "935.50", "12.50", "1,200.00",
                                            "-2.50", "-50.00", "4"}));
        const int a1 = rowOf(*f.Tabla, "A1"), a11 = rowOf(*f.Tabla, "A11");
        const QColor yellow(255, 255, 0), red(255, 0, 0);
        for (const char* c : {"cod_agencia", "nombre_age"}) {
            EXPECT_EQ(f.Tabla->Cells(c, a1).color(), yellow) << c;
            EXPECT_NE(f.Tabla->Cells(c, a11).color(), yellow) << c;
        }
        for (const char* c : {"pendiente", "util_dia", "pagos", "saldo"}) {
            EXPECT_EQ(f.Tabla->Cells(c, a11).color(), red) << c;
            EXPECT_NE(f.Tabla->Cells(c, a1).color(), red) << c;
        }
        EXPECT_NE(f.Tabla->Cells("ajustes", a11).color(), red);
        EXPECT_EQ(f.Tabla->text("df", a1), "0");
        // The last payment the head office entered (A11's transfer of today).
        ASSERT_EQ(f.Tabla0->RowCount(), 1);
        EXPECT_EQ(f.Tabla0->text("cod_agencia", 0), "A11");
        EXPECT_EQ(f.Tabla0->text("monto", 0), "200.00");
        EXPECT_EQ(f.Tabla0->Cells("monto", 0).color(), red);
        EXPECT_EQ(f.Tabla0->Cells("monto", 0).fontColor(), QColor(0, 128, 0));

        f.cmdReporte->click();
        f.cmdReporte->click();   // a second run sums afresh
    });
    EXPECT_TRUE(golden.matches());
    ASSERT_EQ(printed.jobs.size(), 2u);
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "Pagos y Envios Agencias");
    // The same lines, but for the server's clock, which may have turned a second between the runs.
    const auto withoutClock = [](QStringList lines) {
        for (QString& l : lines) l.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), "hh:mm:ss");
        return lines;
    };
    EXPECT_EQ(withoutClock(printed.jobs[0].document.lines()), withoutClock(doc.lines()));
    const QStringList lines = doc.lines();
    // The print splits at 0: the zero adjustment and payment go with the positives, sums unchanged.
    const auto lineWith = [&](const QString& t) {
        for (const QString& l : lines)
            if (l.contains(t)) return l;
        return QString();
    };
    EXPECT_TRUE(lineWith("Positivos :").contains("12.50")) << lineWith("Positivos :").toStdString();
    EXPECT_TRUE(lineWith("Positivos :").contains("1,200.00"));
    EXPECT_TRUE(lineWith("Negativos :").contains("-2.50"));
    EXPECT_TRUE(lineWith("Negativos :").contains("-50.00"));
    EXPECT_TRUE(lineWith("Total Agencias:").contains("4"));
    // The time is the server's clock at print time.
    const QRegularExpression time(QStringLiteral("Hora\\.: \\d\\d:\\d\\d:\\d\\d"));
    EXPECT_TRUE(lineWith("Hora.:").contains(time)) << lineWith("Hora.:").toStdString();
    for (QString l : lines) goldenPrint.line("print | " + l.replace(time, QStringLiteral("Hora.: hh:mm:ss")));
    EXPECT_TRUE(goldenPrint.matches());
}

// A code set aside by a close (its figures would leave the day rows' range) keeps its row on the sheet,
// its name marked; every other row reads as before.
TEST_F(Cargapago2, ACodeOutOfRangeStaysListedAndMarked) {
    exec("INSERT INTO acc_fuera_rango (cod, desde, detectado, error) VALUES ('A11', '2026-12-05', NOW(), 'x')");
    console(kHeadOffice);
    run([&](Tfrmcargapago2& f) {
        process(f);
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), (QStringList{"A1", "A11", "A111", "A2"}));
        const QStringList names = column(*f.Tabla, "nombre_age");
        for (int r = 0; r < names.size(); ++r)
            EXPECT_EQ(names[r].endsWith(" FUERA DE RANGO"), f.Tabla->text("cod_agencia", r) == "A11")
                << names[r].toStdString();
        EXPECT_EQ(f.Tabla->text("saldo", rowOf(*f.Tabla, "A11")), "-47.50");
    });
}

TEST_F(Cargapago2, EmptyFillsDateChecksAndALostServer) {
    console(kHeadOffice);
    run([&](Tfrmcargapago2& f) {
        process(f, QDate(2026, 12, 2));
        EXPECT_TRUE(boxes.texts().isEmpty());   // the first empty fill after a show is silent
        process(f, QDate(2026, 12, 2));
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        boxes.clear();
        // Rows, then a fill without rows: grid and totals empty.
        process(f);
        ASSERT_EQ(f.Tabla->RowCount(), 4);
        process(f, QDate(2026, 12, 2));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(totalsOf(f), QStringList(10, QString()));
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        boxes.clear();
        // A group change empties without refilling.
        process(f);
        f.cGrupo->setCurrentIndex(1);
        Q_EMIT f.cGrupo->activated(1);
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_TRUE(f.xs->text().isEmpty());
        // A date before the user's earliest: the message, and the date back to the business date.
        f.fecha->setDate(QDate(2026, 11, 30));
        EXPECT_EQ(boxes.texts(), QStringList{"No puede Consultar Fechas menores a : 01/12/2026"});
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
    });
    boxes.clear();
    // The show starts afresh: its first empty fill is silent again.
    run([&](Tfrmcargapago2& f) {
        process(f, QDate(2026, 12, 2));
        EXPECT_TRUE(boxes.texts().isEmpty());
        // Nothing to print: the message, no preview.
        gvb::report::PrintRecorder printed;
        f.cmdReporte->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        EXPECT_TRUE(printed.jobs.empty());
        boxes.clear();
        // A server that is gone is not a day without rows.
        FormDriver drive;
        loseServer();
        process(f);
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
        EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!"));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

TEST_F(Cargapago2, EntryHandshakeAndTheDrills) {
    console(kHeadOffice);
    data->dias_cargo = QDate(2026, 12, 1);
    run([&](Tfrmcargapago2& f) {
        process(f);
        const int a11 = rowOf(*f.Tabla, "A11");
        registerSampleEntries();
        {
            // The other columns open nothing.
            FormDriver drive;
            for (const char* c : {"reso", "saldo"}) Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf(c), a11);
            EXPECT_TRUE(drive.openings.empty());
        }
        {
            // The prizes of the day before, by class name.
            FormDriver drive;
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("pendiente"), a11);
            ASSERT_EQ(drive.openedNames(), QStringList{"TfrmRPA"});
            EXPECT_EQ(drive.openings[0].controls.value("codigo"), "A11 AGENCIA NORTE CENTRO");
            EXPECT_EQ(drive.openings[0].controls.value("fecha"), "04/12/2026");
        }
        {
            // Left with "Cerrar": the sheet stays as it was, though the server's row changed.
            exec("UPDATE historico_pendiente SET saldo = 1.00 WHERE fecha = '2026-12-05' AND cod_agencia = 'A11'");
            FormDriver drive;
            drive.when("frmSampleEntry", [&](TForm& d) {
                EXPECT_EQ(f.senalEntrada->text(), "N");
                static_cast<SampleEntry&>(d).cmdCerrar->click();
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("pagos"), a11);
            ASSERT_EQ(drive.openings.size(), 1u);
            const auto& c = drive.openings[0].controls;
            EXPECT_EQ(c.value("cLoteriar"), "Todos ");
            EXPECT_EQ(c.value("cCodagencia"), "A11 AGENCIA NORTE CENTRO");
            EXPECT_EQ(c.value("dia"), "05/12/2026");
            EXPECT_EQ(c.value("sema"), "1");
            EXPECT_EQ(c.value("pendiente"), "-80.00");
            EXPECT_EQ(c.value("segundoMonto"), "12.50");
            EXPECT_EQ(c.value("saldo"), "-47.50");
            EXPECT_EQ(f.senalEntrada->text(), "X");
            EXPECT_EQ(f.Tabla->text("saldo", a11), "-47.50");
        }
        {
            // Closed any other way: refilled, the row selected again.
            FormDriver drive;
            drive.when("frmSampleEntry", [&](TForm&) {});
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("ajustes"), a11);
            ASSERT_EQ(drive.openings.size(), 1u);
            const auto& c = drive.openings[0].controls;
            EXPECT_EQ(c.value("receptorTexto"), "R11");
            EXPECT_EQ(c.value("cCodAgencia"), "A11 AGENCIA NORTE CENTRO");
            EXPECT_EQ(c.value("segundoMonto"), "-50.00");
            EXPECT_EQ(f.senalEntrada->text(), "N");
            EXPECT_EQ(f.Tabla->text("saldo", a11), "1.00");
            EXPECT_EQ(f.voyen, a11);
            EXPECT_EQ(f.Tabla->SelectedRow(), a11);
        }
        {
            // A day before the earliest charge date: refused, no dialog, the date back to today.
            data->dias_cargo = QDate(2026, 12, 10);
            FormDriver drive;
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("ajustes"), a11);
            EXPECT_EQ(f.Tabla->RowCount(), 0);   // the rows were of the day the picker no longer shows
            process(f);
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("pagos"), a11);
            EXPECT_TRUE(drive.openings.empty());
            EXPECT_EQ(boxes.texts(), (QStringList{"No puede Realizar Ajustes Menores a : 10/12/2026",
                                                  "No puede Realizar Cargos Menores a : 10/12/2026"}));
            EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        }
        {
            // F8: the agency's payment notice.
            process(f);
            f.Tabla->setSelectedRow(rowOf(*f.Tabla, "A2"));
            FormDriver drive;
            Q_EMIT f.Tabla->KeyDown(Qt::Key_F8, Qt::NoModifier);
            ASSERT_EQ(drive.openedNames(), QStringList{"TfrmMensa3"});
            EXPECT_EQ(drive.openings[0].controls.value("marca"), "A");
            EXPECT_EQ(drive.openings[0].controls.value("codigo"), "A2");
        }
    });
}

TEST_F(Cargapago2, SearchEditsAndTheExport) {
    console(kHeadOffice);
    run([&](Tfrmcargapago2& f) {
        process(f);
        f.pp->setText("a11");      // A11 and A111
        EXPECT_EQ(f.Tabla->ShownRowCount(), 2);
        f.pp1->setText("agencia");   // the name edit, changed last, decides alone
        EXPECT_EQ(f.Tabla->ShownRowCount(), 4);
        f.pp->setText("A2");
        EXPECT_EQ(f.Tabla->ShownRowCount(), 1);
        // The save place offered, taken as it stands.
        boxes.fileAnswers.push_back(QDir::current().filePath("Pagos Envios Agencia 14-12-2026.xlsx"));
        f.BitBtn1->click();
    });
    const QString file = QDir::current().filePath("Pagos Envios Agencia 14-12-2026.xlsx");
    ASSERT_FALSE(boxes.events.empty());
    EXPECT_EQ(boxes.events.front().kind, gvb::ui::DialogEvent::SaveFile);
    EXPECT_TRUE(boxes.events.front().detail.contains("Pagos Envios Agencia 14-12-2026.xlsx"))
        << boxes.events.front().detail.toStdString();
    ASSERT_TRUE(QFile::exists(file)) << QDir::current().entryList().join("|").toStdString();
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(sheet.used.rows(), 5u);   // the header and every row, hidden ones included
    ASSERT_TRUE(sheet.cell(1, 2));
    EXPECT_EQ(sheet.cell(1, 2)->display(), "Codigo");
    QStringList codes;
    for (std::uint32_t r = 2; r <= 5; ++r) codes << QString::fromStdString(sheet.cell(r, 2) ? sheet.cell(r, 2)->display() : "");
    EXPECT_EQ(codes, (QStringList{"A1", "A11", "A111", "A2"}));
}

}  // namespace
