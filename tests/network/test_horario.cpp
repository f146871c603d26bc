// The hours control: the hour captions and slot colours, the list's statement and its rows read in a
// query thread on a connection of its own (while the user-interface thread keeps its own statements,
// and when that connection dies), the filters, F4 and the double click, the print and the workbook;
// the month of one user and the operations of one day.
#include "core/QueryThread.h"
#include "core/WaitForm.h"
#include "network/Horario.h"
#include "network/Horarios1.h"
#include "network/Horarios2.h"
#include "network/HoursGrid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkbookXml.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>


using namespace gvb::test;

namespace {

// Every query thread has ended and been freed, and the wait forms are gone.
void horarioSettle() {
    // Waits up to 20 seconds for every query thread to end. DeferredDelete then runs the pending
    // deleteLater calls, so the wait forms and threads are destroyed before the next check.
    ASSERT_TRUE(QTest::qWaitFor([] { return TQueryThread::Alive() == 0; }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Horario : public AgencyForms {
protected:
    // Stops if the base setup failed fatally. The temporary folder must exist, because the exports
    // are read back from it.
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        // Under hours control: A1/taq1 (the fixture's), and these; A111/taq111 is not.
        exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user, estado_age, horario) VALUES "
             "('A2', 'taq2', 'TAQUILLA DOS', 'A', '1'), ('A11', 'taq11', 'TAQUILLA ONCE', 'A', '1'), "
             "('A1111', 'taq1111', 'TAQUILLA CUATRO', 'A', '1')");
    }
    // Lets every query thread finish before the base fixture tears down what those threads use.
    void TearDown() override {
        horarioSettle();
        AgencyForms::TearDown();
    }
    // The argument order is when, agency, user, kind, device, but the values are listed with the
    // device before the kind, matching columns codigo and tipo.
    void op(const std::string& when, const std::string& agency = "A1", const std::string& user = "taq1",
            const std::string& kind = "VE", const std::string& device = "SER-1") {
        exec("INSERT INTO age_horarios (fecha, cod_agencia, usuario, codigo, tipo) VALUES (" + q(when) + ", " +
             q(agency) + ", " + q(user) + ", " + q(device) + ", " + q(kind) + ")");
    }
    TfrmHorario& list() { return gvb::ui::single<TfrmHorario>(); }
    // Registers the script, then shows the list modally. ShowModal returns once the script has
    // ended, and pending() confirms that the script ran.
    void withList(const std::function<void(TfrmHorario&)>& script) {
        FormDriver drive;
        drive.when("TfrmHorario", [&](TForm&) { script(list()); });
        list().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Waits until the form's query thread has handed its rows over (or its failure was shown).
    template <typename F>
    static void waitIdle(F& f) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.busy(); }, 20000));
        horarioSettle();
    }
    // Clicking starts the fill in a query thread, so the rows are only there after the wait.
    static void process(TfrmHorario& f) {
        f.cmdProcesar->click();
        waitIdle(f);
    }
    // "receiver agency USER" of every row the grid shows.
    static QStringList shown(const gvb::ui::Grid& g) {
        QStringList out;
        // viewRow is negative for rows the filter hides, so only rows the user can see are
        // collected from columns 0, 1 and 3.
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.viewRow(r) >= 0) out << g.text(0, r) + " " + g.text(1, r) + " " + g.text(3, r);
        return out;
    }
    // A slot's colour comes back as lower-case "#rrggbb", or "none" when the slot has no colour.
    static QString colour(gvb::ui::Grid& g, int col, int row) {
        const QVariant v = g.value(col, row);
        return v.isValid() ? v.value<QColor>().name() : QStringLiteral("none");
    }
    void chooseReceiver(TfrmHorario& f, const QString& code) {
        // The receiver picker closes through choose(); picking a receiver empties the list until
        // the next fill.
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, code); });
        f.xbr->click();
    }

    // The exports are written to this folder, and the tests read them back from it.
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST(HoursGrid, HourCaptionsFromTheStartHour) {
    struct Case {
        const char* hour;
        QStringList hours;   // the twelve hours, 24-hour "hh:mm"
    };
    const Case cases[] = {
        {"08", {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "18:00", "19:00"}},
        {"16", {"16:00", "17:00", "18:00", "19:00", "20:00", "21:00", "22:00", "23:00", "00:00", "01:00", "02:00", "03:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        // Twelve hours of four quarters each make 48 slots, with a caption only on each hour's
        // first quarter. From "16" the hours wrap past 23:00 to 00:00. A start that is not a
        // number gives 48 empty captions.
        const QStringList slots = gvb::hours::slotCaptions(c.hour);
        ASSERT_EQ(slots.size(), 48);
        QStringList hours;
        for (int j = 0; j < 12; ++j) {
            hours << slots[4 * j];
            EXPECT_EQ(slots[4 * j + 1] + slots[4 * j + 2] + slots[4 * j + 3], "");   // one caption an hour
        }
        EXPECT_EQ(hours, c.hours);
    }
    EXPECT_EQ(gvb::hours::slotCaptions("xx"), QStringList(48, QString()));
}

TEST(HoursGrid, SlotColoursAndOnlyFortyEightSlots) {
    struct Case {
        QChar code;
        const char* colour;
    };
    const Case cases[] = {{u'0', "#ff0000"}, {u'1', "#008000"}, {u'3', "#008000"}, {u'5', "#008000"},
                          {u'6', "#000080"}, {u'7', "none"},    {u' ', "none"},    {u'a', "none"}};
    // One text column plus the 48 slot columns; slot k sits in column k.
    std::vector<gvb::ui::GridColumn> columns{{"codigo", "Codigo", gvb::ui::ColumnKind::Text, 40}};
    gvb::hours::addSlotColumns(columns);
    gvb::ui::Grid g;
    g.SetColumns(columns);
    ASSERT_EQ(g.ColumnCount(), 49);
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.code).toStdString());
        const int r = g.AddRow();
        gvb::hours::paintSlots(g, r, 1, QString(48, c.code));
        const QVariant v = g.value(1, r);
        EXPECT_EQ(v.isValid() ? v.value<QColor>().name() : QStringLiteral("none"), QString(c.colour));
    }
    // A longer text: the 48 slots only; a shorter one leaves the rest uncoloured.
    const int r = g.AddRow();
    // 47 '1's followed by "066" make 50 characters. Character 48 is '0', so column 48 is red, and
    // the two extra characters are dropped.
    gvb::hours::paintSlots(g, r, 1, QString(47, u'1') + "066");
    EXPECT_EQ(g.value(48, r).value<QColor>().name(), "#ff0000");
    const int s = g.AddRow();
    // "60" colours column 1 blue and column 2 red; column 3 is left with no colour.
    gvb::hours::paintSlots(g, s, 1, "60");
    EXPECT_EQ(g.value(2, s).value<QColor>().name(), "#ff0000");
    EXPECT_FALSE(g.value(3, s).isValid());
}

TEST_F(Horario, StatementListsTheUsersOfTheReceiverAndTheGroup) {
    using Users = std::vector<std::string>;
    struct Case {
        const char* name;
        bool subBank;
        QString receiver, group;
        Users users;   // "agency user" under hours control
    };
    const Case cases[] = {
        {"all, all", false, "Todos ", "Todos ", {"A1 taq1", "A11 taq11", "A1111 taq1111", "A2 taq2"}},
        {"the head bank, all groups",
         false,
         "0001 BANCA CENTRAL",
         "Todos ",
         {"A1 taq1", "A11 taq11", "A1111 taq1111", "A2 taq2"}},
        {"a receiver, all groups", false, "R11 NORTE CENTRO", "Todos ", {"A11 taq11", "A1111 taq1111"}},
        {"a receiver and a group", false, "R1 NORTE", "01  COBRADO", {"A1 taq1"}},
        {"a receiver and a group of none of its agencies", false, "R11 NORTE CENTRO", "07  SIN COBRO", {}},
        {"all receivers, a group", false, "Todos ", "01  COBRADO", {"A1 taq1", "A2 taq2"}},
        {"sub-bank: all stands for its own", true, "Todos ", "Todos ", {"A11 taq11", "A1111 taq1111"}},
        {"a quote in a code stays a value", false, "O'1 X", "0'7  Y", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its own console, so the order of the cases does not matter.
        console(c.subBank ? kSubBank : kHeadOffice);
        Users got;
        for (const auto& r :
             rows(TfrmHorario::statement(*data, c.receiver, c.group, QDate(2026, 12, 14), "09:00 am").toStdString()))
            got.push_back(r.at(1) + " " + r.at(3));
        EXPECT_EQ(got, c.users);
    }
}

TEST_F(Horario, ListsTheUsersUnderHoursControlOfTheReceiverAndGroup) {
    // At 08:00:05 in the first quarter, then two at 08:31 and 08:32 in the third. With these the
    // list checks the slot colours below.
    op("2026-12-14 08:00:05");
    op("2026-12-14 08:31:00");
    op("2026-12-14 08:32:00");
    withList([&](TfrmHorario& f) {
        EXPECT_EQ(f.cLoteriar->text(), "0001 ");
        EXPECT_EQ(f.xbr->text(), "0001 ");
        EXPECT_EQ(f.cHoras->currentText(), "08:00 am");
        EXPECT_EQ(f.fecha->date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.cGrupo->itemText(0), "Todos ");
        EXPECT_EQ(f.cGrupo->itemText(1), "01  COBRADO");
        EXPECT_EQ(f.cGrupo->count(), 4) << "every group at the head bank";

        process(f);
        EXPECT_EQ(shown(*f.Tabla),
                  (QStringList{"R1 A1 TAQ1", "R11 A11 TAQ11", "R1111 A1111 TAQ1111", "R2 A2 TAQ2"}))
            << "taq111 is not under hours control";
        // A1's morning at 10:00: a quarter hour with one operation, one without, one with two, the
        // quarter hour under way, then those to come.
        auto& g = *f.Tabla;
        // Slots run from column 4 to column 51. Column 4 is 08:00 and column 12 is 4 + 8, the
        // 10:00 quarter, which is under way with no operation. Column 51 is the 48th slot.
        EXPECT_EQ(colour(g, 4, 0), "#008000");
        EXPECT_EQ(colour(g, 5, 0), "#ff0000");
        EXPECT_EQ(colour(g, 6, 0), "#008000");
        EXPECT_EQ(colour(g, 12, 0), "#ff0000");
        EXPECT_EQ(colour(g, 13, 0), "#000080");
        EXPECT_EQ(colour(g, 51, 0), "#000080");
        // The headers: 08:00 from column 4 across its four quarters, 24-hour (noon 12:00, then 13:00),
        // the first column of each hour coloured.
        EXPECT_EQ(g.Columns(4).header() + "|" + g.Columns(5).header() + g.Columns(6).header() + g.Columns(7).header(), "08:00|");
        EXPECT_EQ(g.Columns(4).headerSpan(), 4);
        EXPECT_EQ(g.Columns(5).headerSpan(), 1);
        // Column 20 is 4 + 4 × 4, or 12:00, and column 24 is 13:00.
        EXPECT_EQ(g.Columns(20).header(), "12:00");
        EXPECT_EQ(g.Columns(24).header(), "13:00");
        // Column 8 is the first quarter of 09:00, so its header is coloured; column 9 is not.
        EXPECT_EQ(g.model()->headerData(8, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xDC, 0xC0));
        EXPECT_FALSE(g.model()->headerData(9, Qt::Horizontal, Qt::BackgroundRole).isValid());

        // A receiver's sub-tree (choosing it empties the list), then a group.
        chooseReceiver(f, "R11");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        process(f);
        EXPECT_EQ(shown(*f.Tabla), (QStringList{"R11 A11 TAQ11", "R1111 A1111 TAQ1111"}));
        chooseReceiver(f, "R1");
        f.cGrupo->setCurrentIndex(f.cGrupo->findText("01  COBRADO"));
        process(f);
        EXPECT_EQ(shown(*f.Tabla), (QStringList{"R1 A1 TAQ1"}));
        f.cGrupo->setCurrentIndex(f.cGrupo->findText("07  SIN COBRO"));
        // A later start hour shifts every column: column 4 now heads 10:00.
        f.cHoras->setCurrentText("10:00 am");
        process(f);
        EXPECT_EQ(shown(*f.Tabla), (QStringList{"R1 A1 TAQ1"}));
        EXPECT_EQ(g.Columns(4).header(), "10:00");
        EXPECT_EQ(colour(g, 4, 0), "#ff0000") << "the quarter hour under way, without operations";

        // No rows: the message, an empty list.
        f.fecha->setDate(QDate(2026, 12, 14));
        // With A1 out of hours control, R1 and group 07 return no rows.
        exec("UPDATE usuarios_agencia SET horario = '0' WHERE codigo_age = 'A1'");
        boxes.clear();
        process(f);
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
    });
}

TEST_F(Horario, SubBankConsoleSeesItsOwnSubTreeAndGroups) {
    console(kSubBank);
    withList([&](TfrmHorario& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.cGrupo->count(), 2);
        EXPECT_EQ(f.cGrupo->itemText(1), "11  DEL CENTRO");
        process(f);
        EXPECT_EQ(shown(*f.Tabla), (QStringList{"R11 A11 TAQ11", "R1111 A1111 TAQ1111"}));
        // The picker offers the console's own code first and its sub-tree below it.
        FormDriver drive;
        QStringList offered;
        drive.when("TfrmBuscoRece", [&](TForm& p) { offered = pickerCodes(p); });
        f.xbr->click();
        EXPECT_EQ(offered.value(0), "R11");
        EXPECT_FALSE(offered.contains("R1"));
        // The picker was closed without a choice, so the receiver is unchanged.
        EXPECT_EQ(f.cLoteriar->text(), "R11 ") << "a cancelled pick keeps the choice";
    });
}

TEST_F(Horario, FiltersActOnlyOnAClick) {
    withList([&](TfrmHorario& f) {
        process(f);
        ASSERT_EQ(f.Tabla->RowCount(), 4);
        f.pp1->setText("a11");
        // Each box's filter is applied only when that box is clicked.
        EXPECT_EQ(f.Tabla->ShownRowCount(), 4) << "typing changes nothing";
        QTest::mouseClick(f.pp1, Qt::LeftButton);
        // The lower-case "a11" matches both A11 and A1111.
        EXPECT_EQ(shown(*f.Tabla), (QStringList{"R11 A11 TAQ11", "R1111 A1111 TAQ1111"}));
        f.pp->setText("R2");
        QTest::mouseClick(f.pp, Qt::LeftButton);
        // The R2 filter replaces the agency filter instead of adding to it.
        EXPECT_EQ(shown(*f.Tabla), (QStringList{"R2 A2 TAQ2"})) << "the last box clicked decides";
        f.pp2->setText("");
        QTest::mouseClick(f.pp2, Qt::LeftButton);
        EXPECT_EQ(f.Tabla->ShownRowCount(), 4);
        // A new fill empties the boxes.
        process(f);
        EXPECT_EQ(f.pp->text(), "");
        EXPECT_EQ(f.pp1->text(), "");
    });
}

TEST_F(Horario, F4OpensTheMonthAndTheDoubleClickTheDay) {
    // No scripts are given for the month and day forms, so their openings and control values are
    // only recorded.
    FormDriver drive;   // the month and the day are only recorded
    drive.when("TfrmHorario", [&](TForm&) {
        auto& f = list();
        f.fecha->setDate(QDate(2026, 3, 5));
        f.cHoras->setCurrentText("09:00 am");
        process(f);
        ASSERT_EQ(f.Tabla->text("codage", 0), "A1");
        // A line without a receiver (its agency no longer exists).
        f.Tabla->Cells("banca", 1) = QString();
        f.Tabla->setSelectedRow(1);
        Q_EMIT f.Tabla->KeyDown(Qt::Key_F4, Qt::NoModifier);
        EXPECT_EQ(boxes.last(), "Debe selecionar un Codigo...");
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmHorario"});

        f.Tabla->setSelectedRow(0);   // A1 taq1
        Q_EMIT f.Tabla->KeyDown(Qt::Key_F4, Qt::NoModifier);
        Q_EMIT f.Tabla->CellDblClick(2, 0);
    });
    list().ShowModal();
    ASSERT_EQ(drive.openedNames(), (QStringList{"TfrmHorario", "TfrmHorarios2", "TfrmHorarios1"}));
    const auto& month = drive.openings[1].controls;
    // The month is passed without padding and the user in upper case, both taken from the list's
    // row and choices.
    EXPECT_EQ(month["mes"], "3");
    EXPECT_EQ(month["ano"], "2026");
    EXPECT_EQ(month["usuario"], "TAQ1");
    EXPECT_EQ(month["xrece"], "0001 ");
    EXPECT_EQ(month["xagencia"], "A1 AGENCIA UNO");
    EXPECT_EQ(month["agencia"], "A1");
    EXPECT_EQ(month["xfecha"], "05/03/2026");
    EXPECT_EQ(month["xhoras"], "09:00 am");
    const auto& day = drive.openings[2].controls;
    EXPECT_EQ(day["agenciaNombre"], "A1 AGENCIA UNO");
    EXPECT_EQ(day["agencia"], "A1");
    EXPECT_EQ(day["usuarioAgencia"], "TAQ1");
    EXPECT_EQ(day["Horarios1"], "05/03/2026");
}

TEST_F(Horario, FillRunsOnItsOwnConnectionWhileTheInterfaceKeepsItsOwn) {
    // Another session holds the operations table, so the fill waits on the server.
    gvb::db::Connection holder;
    ASSERT_TRUE(holder.connect(db().adminParams())) << holder.lastError().message;
    ASSERT_TRUE(holder.execute("LOCK TABLES age_horarios WRITE")) << holder.lastError().message;
    // Finds the blocked fill by its statement text, leaving out this lookup's own PROCESSLIST
    // query.
    auto waiting = [&] {
        return scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                      "'%from usuarios_agencia where horario%' AND INFO NOT LIKE '%PROCESSLIST%'") == "1";
    };
    withList([&](TfrmHorario& f) {
        f.cmdProcesar->click();
        ASSERT_TRUE(QTest::qWaitFor(waiting, 10000));
        EXPECT_TRUE(f.busy());
        EXPECT_FALSE(f.cmdImprimir->isEnabled()) << "the commands wait for the rows";
        EXPECT_FALSE(f.cmdProcesar->isEnabled());
        EXPECT_TRUE(frmWait && frmWait->isVisible());
        // The interface's own statement goes through meanwhile.
        const gvb::Outcome r = data->select(gvb::Retry::Read, data->Query1,
                                            "SELECT nombre_age FROM agencias_banca WHERE codigo_age = " + data->Q("A1"));
        ASSERT_TRUE(r) << r.text().toStdString();
        EXPECT_EQ(r.value("nombre_age"), "AGENCIA UNO");
        data->Query1->Close();
        ASSERT_TRUE(holder.execute("UNLOCK TABLES"));
        waitIdle(f);
        EXPECT_EQ(f.Tabla->RowCount(), 4);
        EXPECT_TRUE(f.cmdImprimir->isEnabled());
        EXPECT_EQ(frmWait, nullptr);
        EXPECT_TRUE(boxes.events.empty());

        // The fill's connection is killed while it waits: the wait form goes, the failure is
        // shown, the list stays empty and the commands come back.
        ASSERT_TRUE(holder.execute("LOCK TABLES age_horarios WRITE"));
        f.cmdProcesar->click();
        ASSERT_TRUE(QTest::qWaitFor(waiting, 10000));
        // Kills only the fill's connection, found by the same statement text. The UI's connection
        // is left as it was.
        exec("KILL CONNECTION " + scalar("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                         "'%from usuarios_agencia where horario%' AND INFO NOT LIKE '%PROCESSLIST%'"));
        waitIdle(f);
        ASSERT_TRUE(holder.execute("UNLOCK TABLES"));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(frmWait, nullptr);
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Error), 1);
        EXPECT_TRUE(f.cmdProcesar->isEnabled());
    });
}

TEST_F(Horario, PrintHoldsTheHeaderAndOneLinePerUser) {
    gvb::report::PrintRecorder printed;
    withList([&](TfrmHorario& f) {
        chooseReceiver(f, "R11");
        f.cmdImprimir->click();
        // Printing fills the list itself before building the document.
        ASSERT_EQ(printed.jobs.size(), 1u);
        EXPECT_EQ(f.Tabla->RowCount(), 2) << "the print fills the list too";
        const auto& doc = printed.last().document;
        EXPECT_EQ(doc.page.orientation, gvb::report::Orientation::Landscape);
        const QStringList lines = doc.lines();
        EXPECT_TRUE(lines.value(0).startsWith(".:: Control de Horarios")) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.contains("BANCA BANCA CENTRAL Fecha de emisión: 14/12/2026")) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.contains("Receptor: R11 NORTE CENTRO Usuario Banca : red")) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.contains("Grupo: Todos  Fecha : 14/12/2026")) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.value(4).startsWith("Cod_Agen. Usuario 08:00 09:00 10:00")) << lines.value(4).toStdString();
        EXPECT_EQ(lines.mid(5), (QStringList{"A11 TAQ11", "A1111 TAQ1111"}));
        // 48 boxes per line, coloured like the grid.
        int boxes = 0;
        for (const auto& item : doc.pages.at(0).items)
            if (item.kind == gvb::report::Item::Kind::Box && item.background) ++boxes;
        // 48 coloured boxes for each of the two users.
        EXPECT_EQ(boxes, 2 * 48);

        // No rows: the message, then an empty preview.
        f.cGrupo->setCurrentIndex(f.cGrupo->findText("07  SIN COBRO"));
        this->boxes.clear();
        f.cmdImprimir->click();
        EXPECT_EQ(this->boxes.texts(), QStringList{"No existen Datos!!!"});
        ASSERT_EQ(printed.jobs.size(), 2u);
        EXPECT_FALSE(printed.last().document.empty());
        // The header lines alone: even with no rows the preview is still printed.
        EXPECT_EQ(printed.last().document.lines().size(), 5);
    });
}

TEST_F(Horario, WorkbookHoldsTheTextsAndTheSlotColours) {
    // One operation in A2's first quarter, which becomes the green E2 below.
    op("2026-12-14 08:00:05", "A2", "taq2");
    withList([&](TfrmHorario& f) {
        f.cmdExcel->click();
        // The list is still empty, so the export refuses.
        EXPECT_EQ(boxes.texts(), QStringList{"No hay informacion para exportar..."});
        boxes.clear();
        chooseReceiver(f, "R2");
        process(f);
        ASSERT_EQ(f.Tabla->RowCount(), 1);
        f.cmdExcel->click();
        EXPECT_TRUE(f.busy()) << "the export waits for the worker's pause";
        waitIdle(f);
    });
    const QString file = QDir(dir_.path()).filePath("Reporte de Horarios General 14-12-2026.xlsx");
    // The message shows the path with the platform's own separators.
    ASSERT_EQ(boxes.texts(), QStringList{"El archivo : " + QDir::toNativeSeparators(file) + " fue grabado correctamente..."})
        << boxes.texts().join("\n").toStdString();
    const auto d = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    ASSERT_NE(d.cell(2, 4), nullptr);
    EXPECT_EQ(d.cell(1, 1)->text, "Receptor");
    EXPECT_EQ(d.cell(1, 4)->text, "Usuario");
    ASSERT_NE(d.cell(1, 5), nullptr);
    EXPECT_EQ(d.cell(1, 5)->text, "08:00");   // the hour over its first quarter
    EXPECT_TRUE(d.cell(1, 6) == nullptr || d.cell(1, 6)->text.empty());
    EXPECT_EQ(d.cell(2, 1)->text, "R2");
    EXPECT_EQ(d.cell(2, 2)->text, "A2");
    EXPECT_EQ(d.cell(2, 3)->text, "AGENCIA SUR");
    EXPECT_EQ(d.cell(2, 4)->text, "TAQ2");
    // The slots keep only a fill colour and no text.
    EXPECT_EQ(d.cell(2, 5), nullptr) << "slots carry no text";
    EXPECT_EQ(gvb::test::cellStyle(file, "E2").fill, "FF00FF00");   // one operation: 65280
    EXPECT_EQ(gvb::test::cellStyle(file, "F2").fill, "FFFF0000");   // none: 255
    // N is column 14, slot 10, the 10:15 quarter. AZ is column 52, slot 48, and BA, one past it,
    // has no fill.
    EXPECT_EQ(gvb::test::cellStyle(file, "N2").fill, "FF0000FF");   // 10:15, to come: 16711680
    EXPECT_EQ(gvb::test::cellStyle(file, "AZ2").fill, "FF0000FF");  // the 48th slot
    EXPECT_EQ(gvb::test::cellStyle(file, "BA2").fill, "");
}

class Horarios : public Horario {
protected:
    TfrmHorarios2& month() { return gvb::ui::single<TfrmHorarios2>(); }
    // Fills the controls the list would pass on F4, then shows the month. The script waits for the
    // month's query thread before it runs.
    void openMonth(const QString& mes, const QString& ano, const std::function<void(TfrmHorarios2&)>& script) {
        auto& m = month();
        m.mes->setText(mes);
        m.ano->setText(ano);
        m.usuario->setText("TAQ1");
        m.xrece->setText("0001 ");
        m.xagencia->setText("A1 AGENCIA UNO");
        m.agencia->setText("A1");
        m.xfecha->setText("05/03/2024");
        m.xhoras->setText("08:00 am");
        FormDriver drive;
        drive.when("TfrmHorarios2", [&](TForm&) {
            waitIdle(m);
            script(m);
        });
        m.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
};

TEST_F(Horarios, MonthListsItsDaysAndFollowsTheChoices) {
    op("2023-02-03 08:20:00");
    openMonth("2", "2023", [&](TfrmHorarios2& m) {
        EXPECT_EQ(m.meses->currentText(), "Febrero");
        EXPECT_EQ(m.anos->currentText(), "2023");
        ASSERT_EQ(m.Tabla->RowCount(), 28) << "February of a year that is not a leap year";
        EXPECT_EQ(m.Tabla->text("dia", 2), "3");
        EXPECT_EQ(m.Tabla->text("nom_dia", 2), "Viernes");
        // Row 2 is day 3. The operation at 08:20 falls in the 08:15 quarter, column 3, which is
        // green; the 08:00 quarter in column 2 is red.
        EXPECT_EQ(m.Tabla->value(3, 2).value<QColor>().name(), "#008000");
        EXPECT_EQ(m.Tabla->value(2, 2).value<QColor>().name(), "#ff0000");
        EXPECT_EQ(m.Tabla->Columns(2).header(), "08:00");

        // A month of 30 days, chosen on the interface thread.
        m.meses->setCurrentIndex(4);
        Q_EMIT m.meses->activated(4);
        EXPECT_EQ(m.mes->text(), "4");
        EXPECT_EQ(m.Tabla->RowCount(), 30);
        // The empty first item asks for month "00".
        m.meses->setCurrentIndex(0);
        Q_EMIT m.meses->activated(0);
        EXPECT_EQ(m.Tabla->RowCount(), 0);
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        // A leap year, typed.
        m.meses->setCurrentIndex(2);
        Q_EMIT m.meses->activated(2);
        m.anos->setEditText("2024");
        Q_EMIT m.anos->lineEdit()->editingFinished();
        EXPECT_EQ(m.ano->text(), "2024");
        EXPECT_EQ(m.Tabla->RowCount(), 29);
    });
    EXPECT_EQ(TfrmHorarios2::twoDigitMonth("3"), "03");
    EXPECT_EQ(TfrmHorarios2::twoDigitMonth("11"), "11");
    EXPECT_EQ(TfrmHorarios2::twoDigitMonth("0"), "00");
}

TEST_F(Horarios, DoubleClickOpensTheOperationsOfThatDay) {
    op("2024-03-05 08:20:00", "A1", "taq1", "IN", "SER-77");
    op("2024-03-05 08:21:30", "A1", "taq1", "VE", "SER-77");
    // Neither the other user's operation nor the one at midnight of the next day may appear on day
    // 5.
    op("2024-03-05 08:21:30", "A1", "otro", "VE", "SER-77");   // another user
    op("2024-03-06 00:00:00", "A1", "taq1", "FI", "SER-77");   // the next day
    QStringList operations;
    QString dayShown;
    openMonth("3", "2024", [&](TfrmHorarios2& m) {
        ASSERT_EQ(m.Tabla->RowCount(), 31);
        FormDriver drive;
        drive.when("TfrmHorarios1", [&](TForm& f) {
            auto& o = static_cast<TfrmHorarios1&>(f);
            waitIdle(o);
            dayShown = o.Horarios1->text();
            for (int r = 0; r < o.Lista->RowCount(); ++r)
                operations << o.Lista->text("hora", r) + " " + o.Lista->text("operacion", r) + " " +
                                  o.Lista->text("desde", r);
        });
        // Row 4 is day 5.
        m.Tabla->setSelectedRow(4);
        Q_EMIT m.Tabla->CellDblClick(0, 4);
    });
    EXPECT_EQ(dayShown, "05/03/2024");
    // The operation codes are shown as their names, such as VE as VENTA DE TICKET.
    EXPECT_EQ(operations, (QStringList{"08:20:00 INICIO DE SESION SER-77", "08:21:30 VENTA DE TICKET SER-77"}));
}

TEST_F(Horarios, MonthPrintAndWorkbook) {
    op("2024-03-05 08:20:00");
    gvb::report::PrintRecorder printed;
    openMonth("3", "2024", [&](TfrmHorarios2& m) {
        m.cmdImprimir->click();
        m.cmdExcel->click();
        // No days: the message, then a preview of the header alone.
        m.meses->setCurrentIndex(0);
        Q_EMIT m.meses->activated(0);
        boxes.clear();
        m.cmdImprimir->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
    });
    ASSERT_EQ(printed.jobs.size(), 2u);
    EXPECT_EQ(printed.jobs[1].document.lines().size(), 6);
    const QStringList lines = printed.jobs[0].document.lines();
    EXPECT_TRUE(lines.contains("Receptor: 0001  Usuario Banca : red")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("Agencia : A1 AGENCIA UNO Usua.Taquilla: TAQ1")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("Mes : Marzo Año : 2024 Fecha : 05/03/2024")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("5 Martes"));
    EXPECT_TRUE(lines.contains("31 Domingo"));

    const QString file = QDir(dir_.path()).filePath("Horarios_Taquilla Ag A1 14-12-2026.xlsx");
    ASSERT_TRUE(QFile::exists(file)) << boxes.texts().join("\n").toStdString();
    const auto d = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(d.cell(1, 2)->text, "Nom_Dia");
    // Row 1 holds the captions, so row 6 is day 5. D is the second quarter, 08:15, green with the
    // operation at 08:20; C, the 08:00 quarter, is red.
    EXPECT_EQ(d.cell(6, 1)->text, "5");
    EXPECT_EQ(d.cell(6, 2)->text, "Martes");
    EXPECT_EQ(gvb::test::cellStyle(file, "D6").fill, "FF00FF00");
    EXPECT_EQ(gvb::test::cellStyle(file, "C6").fill, "FFFF0000");
}

TEST_F(Horarios, OperationsOfADayWithoutAnyAndTheirWorkbook) {
    op("2026-12-14 09:00:00", "A1", "taq1", "VE", "000123");
    auto& o = gvb::ui::single<TfrmHorarios1>();
    // Sets the day's controls, then shows the form. The script waits for the query thread before
    // it checks anything.
    auto run = [&](const QString& day, const std::function<void()>& after) {
        o.agenciaNombre->setText("A1 AGENCIA UNO");
        o.agencia->setText("A1");
        o.usuarioAgencia->setText("taq1");
        o.Horarios1->setText(day);
        FormDriver drive;
        drive.when("TfrmHorarios1", [&](TForm&) {
            waitIdle(o);
            after();
        });
        o.ShowModal();
    };
    // A day with no operations shows no message when loaded; only the export refuses.
    run("13/12/2026", [&] {
        EXPECT_EQ(o.Lista->RowCount(), 0);
        EXPECT_TRUE(boxes.events.empty()) << "no operations: no message";
        o.cmdExcel->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No hay informacion para exportar..."});
    });
    boxes.clear();
    run("14/12/2026", [&] {
        ASSERT_EQ(o.Lista->RowCount(), 1);
        o.cmdExcel->click();
    });
    const QString file = QDir(dir_.path()).filePath("Horarios x Taquilla Ag A1 14-12-2026.xlsx");
    ASSERT_TRUE(QFile::exists(file)) << boxes.texts().join("\n").toStdString();
    const auto d = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(d.cell(1, 3)->text, "Id. Equipo");
    EXPECT_EQ(d.cell(2, 2)->text, "VENTA DE TICKET");
    // The device is written as text, so its leading zeros remain.
    EXPECT_EQ(d.cell(2, 3)->text, "000123") << "the device stays text";
}

}  // namespace
