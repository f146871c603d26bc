// An agency's commission list end to end on a signed-in console: the fill with its filters, colours
// and count, the default rows created once per showing, the columns hidden by the own-limit flag, the
// rights on the buttons, the averages, the one-lottery and set editors, the copy from another agency
// and the workbook it exports.
#include "lotteries/Pmodificar.h"
#include "lotteries/Porcen_new.h"
#include "lotteries/Porcentajes.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "reports/ExcelExport.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace gvb::test;

namespace {

// The audits written at this console carry "Banca:0001".
constexpr ConsoleIdentity kPorcOffice{"0001", "red", false, true};   // zzmocoage "1"
// A sub-bank console, where the copy only accepts agencies under it: A11 and A1111 are accepted,
// A1 is ignored.
constexpr ConsoleIdentity kPorcSubBank{"R11", "redr", false, true};

class Porcentajes : public NetworkForms {
protected:
    // Rows for every lottery of the catalogue: active, value 1 = 10, value 2 = 20, the prize of a triple 600.
    void seed(const std::string& agency, int v1 = 10) {
        // The insert makes one row per catalogue lottery, which is eight here: the list counts 8
        // and the copy expects 8. v1 lets the copy test give its source agency 33, so copied rows
        // can be told apart.
        exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
             "tope_tri, tope_ter, valor_tri, valor_esq_ter) SELECT " + q(agency) + ", codigo_lot, 'A', " +
             std::to_string(v1) + ", 20, 5, 1000, 500, 600, 12.5 FROM loterias_banca2");
    }
    // Opens the list as the agency editor does: the flag, Rellenar, code and name, then the form.
    void inList(const QString& agency, const QString& xtopepa, const std::function<void(TfrmPorcentajes&)>& inside,
                const std::function<void(FormDriver&)>& more = {}) {
        // The form is a single shared instance. Setting it up before ShowModal makes the first
        // fill see the flag and agency before the callbacks run inside the modal loop.
        auto& f = gvb::ui::single<TfrmPorcentajes>();
        f.xtopepa->setText(xtopepa);
        f.Rellenar(agency);
        f.setCodigo(agency);
        f.setNombre(QStringLiteral("AGENCIA DE PRUEBA"));
        FormDriver drive;
        drive.when("TfrmPorcentajes", [&](TForm&) { inside(f); });
        // more registers handlers for editors opened by clicks inside the list. The pending check
        // then fails the test if any registered form never appeared.
        if (more) more(drive);
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList porcLotteries(TfrmPorcentajes& f) {
        QStringList out;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) out << f.Tabla->text("Loteria", r);
        // Sorting makes filter checks independent of the grid's row order.
        out.sort();
        return out;
    }
    static int porcRow(TfrmPorcentajes& f, const QString& lottery) {
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("Loteria", r) == lottery) return r;
        return -1;
    }
    // After the selection is set, the click handler is called directly. Pmodificar stays disabled
    // until a row has been picked this way, and after a pick it is enabled only where the rights
    // allow.
    static void porcSelect(TfrmPorcentajes& f, const QString& lottery) {
        const int row = porcRow(f, lottery);
        ASSERT_GE(row, 0) << lottery.toStdString();
        f.Tabla->setSelectedRow(row);
        f.TablaClick();
    }
};

// Agency A1 starts without rows, so this fill creates the defaults. Label8 shows the count of rows
// shown, and the Owner column carries the agency code.
TEST_F(Porcentajes, FillsByFilterWithColoursAndCount) {
    signInConsole(*data, kPorcOffice);
    // A1 has no rows: the first fill creates them.
    inList("A1", "NO", [&](TfrmPorcentajes& f) {
        EXPECT_EQ(f.Label8->text(), "8");
        EXPECT_FALSE(f.Tabla->Columns("Owner").visible());
        EXPECT_TRUE(f.Tabla->Columns("Estado").visible());
        struct Colour {
            const char* lottery;
            QColor colour;
        };
        for (const Colour& c : {Colour{"TRIPLE A", QColor(192, 220, 192)}, Colour{"TERMINAL", QColor(Qt::white)},
                                Colour{"CUATRO", QColor(0, 255, 0)}, Colour{"LOTTO 1", QColor(0, 255, 255)},
                                Colour{"ZAMORANO", QColor(Qt::white)}}) {
            const int row = porcRow(f, c.lottery);
            ASSERT_GE(row, 0) << c.lottery;
            EXPECT_EQ(f.Tabla->Cells("Loteria", row).color(), c.colour) << c.lottery;
            EXPECT_EQ(f.Tabla->text("Owner", row), "A1");
        }
        struct Filtro {
            QRadioButton* radio;
            QStringList lotteries;
        };
        // Filters r2 to r5 split the eight lotteries 3+1+1+3, and r1 shows all eight. After each
        // click Label8 follows the new count.
        for (const Filtro& c : {Filtro{f.r2, {"INACTIVA", "TERMINAL", "ZAMORANO"}}, Filtro{f.r3, {"TRIPLE A"}},
                                Filtro{f.r4, {"CUATRO"}}, Filtro{f.r5, {"GUACHARO", "LOTTO 1", "PAREJAS"}},
                                Filtro{f.r1, {"CUATRO", "GUACHARO", "INACTIVA", "LOTTO 1", "PAREJAS", "TERMINAL",
                                              "TRIPLE A", "ZAMORANO"}}}) {
            c.radio->click();
            EXPECT_EQ(porcLotteries(f), c.lotteries) << c.radio->text().toStdString();
            EXPECT_EQ(f.Label8->text(), QString::number(c.lotteries.size()));
        }
    });
    // The creation is audited once, although the filter clicks refilled the list five times.
    EXPECT_EQ(auditCount("porc_agen_crea%"), 1);
}

TEST_F(Porcentajes, DefaultRowsAreAskedForOncePerShowing) {
    signInConsole(*data, kPorcOffice);
    // With an empty catalogue, creation yields no rows, so every fill stays empty and could keep
    // asking again.
    exec("DELETE FROM loterias_banca2");   // the server has nothing to create
    inList("A2", "NO", [&](TfrmPorcentajes& f) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.r2->click();
        f.r1->click();
    });
    // The first fill and the two filter clicks together produced a single creation request.
    EXPECT_EQ(auditCount("porc_agen_crea A2 loterias=0"), 1);
    // Showing the list again lets the next empty fill ask once more, whatever its filter.
    auto& f = gvb::ui::single<TfrmPorcentajes>();
    FormDriver drive;
    drive.when("TfrmPorcentajes", [&](TForm&) {
        f.r2->click();
        f.r3->click();
    });
    // The form is shown again without Rellenar. An empty fill from the r2 and r3 clicks asks once
    // more, making the count 2.
    f.ShowModal();
    EXPECT_EQ(auditCount("porc_agen_crea A2 loterias=0"), 2);
}

TEST_F(Porcentajes, OwnLimitFlagAndRights) {
    seed("A1");
    struct Caso {
        const char* zzmocoage;
        const char* xtopepa;
        bool limitsShown, buttons;
    };
    // The office setting and the flag change together in each case, so the test only fixes their
    // combined effect: limit columns XD and XE hidden with the set and copy buttons off, or both
    // on.
    for (const Caso& c : {Caso{"0", "SI", false, false}, Caso{"1", "NO", true, true}}) {
        signInConsole(*data, kPorcOffice);
        // This is overridden after sign-in, because signing in sets it from the identity.
        data->zzmocoage = QString::fromLatin1(c.zzmocoage);
        inList("A1", c.xtopepa, [&](TfrmPorcentajes& f) {
            EXPECT_EQ(f.Tabla->Columns("XD").visible(), c.limitsShown) << c.zzmocoage;
            EXPECT_EQ(f.Tabla->Columns("XE").visible(), c.limitsShown);
            EXPECT_EQ(f.Tabla->Columns("XD").header(), "Tope Triple");
            EXPECT_EQ(f.Tabla->Columns("XE").header(), "Tope Termi");
            EXPECT_TRUE(f.Tabla->Columns("XF").visible());
            EXPECT_EQ(f.bsSkinButton1->isEnabled(), c.buttons);
            EXPECT_EQ(f.bsSkinButton2->isEnabled(), c.buttons);
            // Greyed-out buttons say why.
            auto* why = f.findChild<QLabel*>("bloqueado");
            ASSERT_NE(why, nullptr);
            EXPECT_EQ(why->isVisibleTo(&f), !c.buttons);
            // The tooltip is empty when the button works, and kEditingOff when it does not.
            EXPECT_EQ(f.bsSkinButton1->toolTip(), c.buttons ? QString() : gvb::valores::TValueList::kEditingOff);
            EXPECT_FALSE(f.Pmodificar->isEnabled());
            porcSelect(f, "TERMINAL");
            EXPECT_EQ(f.Pmodificar->isEnabled(), c.buttons);
        });
    }
}

TEST_F(Porcentajes, AveragesShowAfterAFillWithRows) {
    seed("A1");
    exec("UPDATE porcentaje_agencia SET valor_por_ter = 25, valor_tri = 550 WHERE codigo_lot = 'zamorano'");
    signInConsole(*data, kPorcOffice);
    // The format fixes two decimals. For example, one row raised from 20 to 25 turns an average of
    // 20 over eight rows into 165/8 = 20.625, shown as "20.63".
    data->formato = QStringLiteral("#,##0.00");
    inList("A1", "NO", [&](TfrmPorcentajes& f) {
        // Over the active lotteries (INACTIVA's row is active for the agency too).
        EXPECT_EQ(f.Label27->text(), "10.00");
        EXPECT_EQ(f.Label25->text(), "20.63");
        EXPECT_EQ(f.Label28->text(), "5.00");
        EXPECT_EQ(f.Label29->text(), "583.33");
        EXPECT_EQ(f.Label30->text(), "600.00");
    });
}

TEST_F(Porcentajes, OneLotteryEditorSavesWhatWasTyped) {
    seed("A1");
    signInConsole(*data, kPorcOffice);
    inList(
        "A1", "NO",
        [&](TfrmPorcentajes& f) {
            porcSelect(f, "TERMINAL");
            f.Pmodificar->click();
            EXPECT_FALSE(f.Pmodificar->isEnabled());
            // The cell holds the decimal 1500.5, while the grid text groups thousands.
            EXPECT_EQ(f.Tabla->Cells("XD", porcRow(f, "TERMINAL")).AsDecimal().toString(), "1500.5");
            EXPECT_EQ(f.Tabla->text("XD", porcRow(f, "TERMINAL")), "1,500.5");   // thousands grouped
        },
        [&](FormDriver& drive) {
            drive.when("TfrmPmodificar", [&](TForm&) {
                auto& e = gvb::ui::single<TfrmPmodificar>();
                EXPECT_EQ(e.agencia->text(), "A1");
                EXPECT_EQ(e.cLoteria->currentText(), "TERMINAL");
                EXPECT_TRUE(e.ccEstado->isVisibleTo(&e));
                EXPECT_EQ(e.ccEstado->currentText(), "Activado");
                EXPECT_EQ(e.A->text(), "10");
                EXPECT_EQ(e.D->text(), "1000");
                EXPECT_EQ(e.M->text(), "12.5");
                e.D->setText("1,500.5");   // thousands grouped, never 1.5
                e.ccEstado->setCurrentIndex(1);
                // A whole percentage typed with decimals is refused before anything is sent, quoting
                // every character typed; the editor stays open.
                for (const char* typed : {"7,5", "1.500", "1.500,00"}) {
                    e.B->setText(typed);
                    e.cmdAgregar->click();
                    EXPECT_TRUE(e.isVisible()) << typed;
                }
                // A whole value is accepted, so the editor closes and the row is saved.
                e.B->setText("8");
                e.cmdAgregar->click();
            });
        });
    // Adding 0e0 turns the stored decimals into doubles, so trailing zeros drop. The D comes from
    // ccEstado index 1.
    EXPECT_EQ(scalar("SELECT CONCAT(estado_lot, ' ', 0e0+valor_por_ter, ' ', 0e0+tope_tri) FROM porcentaje_agencia "
                     "WHERE codigo_age = 'A1' AND codigo_lot = 'TERMINAL'"),
              "D 8 1500.5");
    EXPECT_EQ(boxes.texts(), (QStringList{QString::fromUtf8("Porcentaje Termina debe ser un número entero: \"7,5\""),
                                          QString::fromUtf8("Porcentaje Termina debe ser un número entero: \"1.500\""),
                                          QString::fromUtf8("Porcentaje Termina: \"1.500,00\" no es un número válido "
                                                            "(decimales con punto, miles con coma)")}));
    // The audit joins the editor's fields with "--" and keeps the limit as typed, grouped as
    // "1,500.5".
    EXPECT_EQ(auditCount("Modificar % y Premios Agen:A1  Banca:0001  Loteria : TERMINAL  "
                         "10--8--5--1,500.5--500--600--0--0--0--0--0--0--12.5"),
              1);
}

TEST_F(Porcentajes, OneLotteryEditorAtASubBankShowsARefusalAndStaysOpen) {
    seed("A111");
    signInConsole(*data, kPorcSubBank);
    const int audits = auditCount("Modificar % y Premios Agen:%");
    inList(
        "A111", "NO", [&](TfrmPorcentajes& f) {
            porcSelect(f, "CUATRO");
            f.Pmodificar->click();
        },
        [&](FormDriver& drive) {
            drive.when("TfrmPmodificar", [&](TForm&) {
                auto& e = gvb::ui::single<TfrmPmodificar>();
                // The state combo is not shown at this console.
                EXPECT_FALSE(e.ccEstado->isVisibleTo(&e));
                e.D->setText("1,5,2");
                e.cmdAgregar->click();
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(boxes.last(), QString::fromUtf8("Tope de Triples: \"1,5,2\" no es un número válido (decimales con "
                                                          "punto, miles con coma)"));
                // A percentage typed with a comma or a sign reaches the rule as typed and is refused in
                // its words, never stored without them (the box takes six characters, as the form has it).
                e.D->setText("=");
                for (const auto& [typed, refusal] : std::vector<std::pair<const char*, const char*>>{
                         {"-5", "Porcentaje Triples no puede ser negativo"},
                         {"1.5,25",
                          "Porcentaje Triples: \"1.5,25\" no es un número válido (decimales con punto, "
                          "miles con coma)"}}) {
                    e.A->clear();
                    // The text is typed key by key so the box's own input limits apply. The next
                    // check shows that no character was dropped.
                    QTest::keyClicks(e.A, typed);
                    EXPECT_EQ(e.A->text(), typed);
                    e.cmdAgregar->click();
                    EXPECT_TRUE(e.isVisible());
                    EXPECT_EQ(boxes.last(), QString::fromUtf8(refusal));
                }
                e.A->setText("=");
                e.D->setText("=");
                e.cmdAgregar->click();   // the row's state goes back unchanged
                EXPECT_FALSE(e.isVisible());
            });
        });
    // Refused attempts write no audit; only the final save adds one.
    EXPECT_EQ(auditCount("Modificar % y Premios Agen:%"), audits + 1);
}

TEST_F(Porcentajes, SetEditorSendsTheTickedLotteries) {
    seed("A1");
    signInConsole(*data, kPorcOffice);
    inList(
        "A1", "NO", [&](TfrmPorcentajes& f) {
            f.r3->click();
            f.bsSkinButton1->click();
        },
        [&](FormDriver& drive) {
            drive.when("TfrmPorcen_new", [&](TForm&) {
                auto& e = gvb::ui::single<TfrmPorcen_new>();
                // xboto carries the filter picked in the list, r3, and the choices and ticked list
                // are limited to it.
                EXPECT_EQ(e.xboto->text(), "3");
                EXPECT_EQ(e.cLoteria->count(), 2);
                EXPECT_EQ(e.cLoteria->itemText(1), "MULTIPLES C/SIGNO");
                EXPECT_TRUE(e.xestado->isVisibleTo(&e));
                EXPECT_EQ(e.E->text(), "=");
                e.cLoteria->setCurrentIndex(1);
                EXPECT_EQ(e.listado->Items(), QStringList{"TRIPLE A"});
                e.cmdAgregar->click();
                // With nothing ticked, the set editor refuses and stays open.
                EXPECT_EQ(boxes.last(), gvb::lotset::kNoneTicked);
                EXPECT_TRUE(e.isVisible());
                e.listado->setChecked(0, true);
                e.A->setText("9");
                e.xestado->setCurrentIndex(2);
                e.cmdAgregar->click();
            });
        });
    EXPECT_EQ(auditCount("b_porc_age_todo%"), 1);
    // The ticked TRIPLE A goes as its id "TRA,". Fields left at "=" travel as "=", and xestado
    // index 2 gives status D.
    EXPECT_EQ(auditCount("Modificar % y Premios Agen:A1  AGENCIA DE PRUEBA   Banca:0001  Loterias : TRA,  "
                         "9--=--=--=--=--=--=--=--=--=--=--=--=  Status :D"),
              1);
    // Only the ticked lottery changed. TERMINAL keeps state A and value 10.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(codigo_lot, estado_lot, 0e0+valor_por) ORDER BY codigo_lot) FROM "
                     "porcentaje_agencia WHERE codigo_age = 'A1' AND codigo_lot IN ('TRIPLE A', 'TERMINAL')"),
              "TERMINALA10,TRIPLE AD9");
}

TEST_F(Porcentajes, CopyAtASubBankConsole) {
    seed("A111");
    seed("A11", 33);
    signInConsole(*data, kPorcSubBank);
    const int before = auditCount("%Se copiaron%");
    inList("A111", "NO", [&](TfrmPorcentajes& f) {
        // A source outside the sub-tree: nothing at all.
        boxes.inputAnswers.push_back(QStringLiteral("A1"));
        f.bsSkinButton2->click();
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Message), 0);
        EXPECT_EQ(f.Tabla->RowCount(), 8);
        // A source without rows.
        boxes.inputAnswers.push_back(QStringLiteral("A1111"));
        f.bsSkinButton2->click();
        EXPECT_EQ(boxes.last(), "No Existen Datos para Copiar");
        // A source without rows empties the grid and writes no copy audit.
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(auditCount("%Se copiaron%"), before);
        // A good source.
        boxes.inputAnswers.push_back(QStringLiteral("A11"));
        f.bsSkinButton2->click();
        EXPECT_EQ(f.Tabla->RowCount(), 8);
        EXPECT_EQ(f.Tabla->Cells("XA", 0).AsInteger(), 33);
    });
    EXPECT_EQ(auditCount("Modificar % y Premios: Se copiaron valores de la agencia -> A11 para la -> A111"), 1);
    EXPECT_EQ(auditCount("%Se copiaron%"), before + 1);
    // Written after the copy ran.
    EXPECT_EQ(scalar("SELECT (SELECT MAX(id) FROM auditoria WHERE operacion LIKE '%Se copiaron%') > "
                     "(SELECT MAX(id) FROM auditoria WHERE operacion LIKE 'porc_age_copiar A111%')"),
              "1");
    // All eight rows of A111 now hold the source's 33.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_agencia WHERE codigo_age = 'A111' AND valor_por = 33"), "8");
}

TEST_F(Porcentajes, WorkbookHoldsEveryColumn) {
    seed("A1");
    signInConsole(*data, kPorcOffice);
    // The session date is fixed so the expected file name can be built.
    data->SAno = 2026, data->SMes = 12, data->SDia = 14;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("Porcentaje de Agencias A1-14-12-2026.xlsx");
    // The hook replaces the opening of the finished workbook, and the scope guard clears it even
    // if an assertion fails.
    gvb::xl::setOpenHook([](const QString&) {});
    auto restore = qScopeGuard([] { gvb::xl::setOpenHook({}); });
    inList("A1", "SI", [&](TfrmPorcentajes& f) {
        // The queued path answers the save dialog.
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
    });
    ASSERT_TRUE(QFile::exists(file)) << boxes.texts().join(" | ").toStdString();
    const auto d = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    std::vector<std::string> header;
    for (std::uint32_t c = 1; c <= 16; ++c) header.push_back(d.cell(1, c) ? d.cell(1, c)->display() : "");
    EXPECT_EQ(header, (std::vector<std::string>{"Agencia", "Lotería", "Estado", "% Triple", "% Termi.", "Gan/Perdi",
                                                "Tope Triple", "Tope Termi", "Val_Triple", "Val_Termi", "Punta",
                                                "A/A Ter.", "Aprx Tripl", "Combi 3cf", "Combi 4cf", "4 Cifras "}));
    // There are nine rows: one header and eight lotteries.
    EXPECT_EQ(d.used.lastRow, 9u);
    EXPECT_EQ(d.used.lastColumn, 16u);
    ASSERT_NE(d.cell(2, 4), nullptr);
    EXPECT_EQ(d.cell(2, 1)->kind, gvb::xlsx::CellKind::Text);
    // The percentage columns are written as text, while the limit columns stay numbers even when
    // hidden in the grid.
    EXPECT_EQ(d.cell(2, 4)->kind, gvb::xlsx::CellKind::Text);   // "A2:F" as text
    EXPECT_EQ(d.cell(2, 4)->display(), "10");
    ASSERT_NE(d.cell(2, 7), nullptr);
    EXPECT_EQ(d.cell(2, 7)->kind, gvb::xlsx::CellKind::Number);   // "Tope Triple", hidden in the list
    ASSERT_NE(d.cell(2, 16), nullptr);
}

}  // namespace
