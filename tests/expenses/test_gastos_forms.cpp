// The expenses' forms against the live database: the concept tree, its editor and picker; an expense,
// its receipt and its one reversal from the list; the list's messages, print and workbook.
#include "core/Data.h"
#include "core/qespSearchTreeview.h"
#include "expenses/ConceptTree.h"
#include "expenses/ExpenseForms.h"
#include "expenses/Gastocon.h"
#include "expenses/Gastosvar.h"
#include "expenses/ListadoGas.h"
#include "expenses/Metagasto.h"
#include "expenses/Modifigas.h"
#include "expenses/ReciboGas.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/ExpensesFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QAction>
#include <QComboBox>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

using namespace gvb::test;

namespace {

class ExpenseForms : public WithWorkbooks<FormsOn<ExpensesDb, registerExpenseForms>> {
protected:
    void SetUp() override {
        WithWorkbooks::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
    void seed() override {
        addConcept(1, "Oficina", 0, '0');
        addConcept(2, "Papeleria", 1, '1');
        addConcept(9, "Utiles", 1, '0');
        addConcept(3, "Lapices", 9, '1');   // a lower id than its parent's
        addConcept(20, "Ajena", 0, '1', "R11");
    }
    // The tree as lines: one blank per level, then the text.
    static QStringList shown(const QTreeWidget& tv) {
        QStringList out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int level) {
            out << QString(level, QLatin1Char(' ')) + n->text(0);
            for (int i = 0; i < n->childCount(); ++i) walk(n->child(i), level + 1);
        };
        for (int i = 0; i < tv.topLevelItemCount(); ++i) walk(tv.topLevelItem(i), 0);
        return out;
    }
    // Opens the concept tree and runs the script inside it.
    void onTree(const std::function<void(TfrmGastocon&)>& script) {
        FormDriver drive;
        drive.when("TfrmGastocon", [&](TForm& f) { script(static_cast<TfrmGastocon&>(f)); });
        gvb::ui::single<TfrmGastocon>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // The pure red or blue the node's text is drawn in (the tree as shown, without focus).
    // Qt::red or Qt::blue after the ink the node is drawn in: the concept tree's red or blue for the
    // tree's background.
    static QColor inkOf(QTreeWidget& tv, const QString& text) {
        tv.resize(400, 300);
        const QImage image = tv.viewport()->grab().toImage();
        const QRect rect = tv.visualItemRect(nodeOf(tv, text));
        const QColor base = tv.palette().color(QPalette::Base);
        const QColor redInk = gvb::expenses::conceptInk(true, base), blueInk = gvb::expenses::conceptInk(false, base);
        int red = 0, blue = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c == redInk;
                blue += c == blueInk;
            }
        return red > blue ? QColor(Qt::red) : blue > red ? QColor(Qt::blue) : QColor();
    }
    static QTreeWidgetItem* nodeOf(QTreeWidget& tv, const QString& text) {
        const auto found = tv.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(ExpenseForms, TreeShowsTheBanksConceptsParentsFirstAndItsFileAndSearch) {
    onTree([&](TfrmGastocon& f) {
        EXPECT_EQ(shown(*f.tv), QStringList({"1 - Oficina", " 2 - Papeleria", " 9 - Utiles", "  3 - Lapices"}));
        // The lookup holds every bank's concepts; the tree the console's own.
        EXPECT_EQ(f.conceptos.value("20").descripcion, "Ajena");
        EXPECT_EQ(f.conceptos.value("2").tipo, "1");
        // A final concept red, a grouping one blue, as drawn.
        EXPECT_EQ(inkOf(*f.tv, "1 - Oficina"), QColor(Qt::blue));
        EXPECT_EQ(inkOf(*f.tv, "2 - Papeleria"), QColor(Qt::red));
        EXPECT_EQ(inkOf(*f.tv, "9 - Utiles"), QColor(Qt::blue));
        // On the console's dark look as on a light one, both inks read on the tree and keep their hue.
        QPalette dark = f.tv->palette();
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        f.tv->setPalette(dark);
        EXPECT_EQ(inkOf(*f.tv, "1 - Oficina"), QColor(Qt::blue));
        EXPECT_EQ(inkOf(*f.tv, "2 - Papeleria"), QColor(Qt::red));
        for (const QColor& base : {QColor(30, 30, 30), QColor(45, 45, 48), QColor(Qt::white), QColor(240, 240, 240)})
            for (bool final : {true, false}) {
                const QColor ink = gvb::expenses::conceptInk(final, base);
                EXPECT_GE(gvb::ui::contrastRatio(ink, base), gvb::ui::kReadableContrast) << base.name().toStdString() << final;
                const int off = std::abs(ink.hslHue() - (final ? 0 : 240));
                EXPECT_LE(std::min(off, 360 - off), 2) << base.name().toStdString();
            }
        QFile file(gvb::ui::ArbolFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 2);
        EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        EXPECT_EQ(text, "1 - Oficina\r\n\t2 - Papeleria\r\n\t9 - Utiles\r\n\t\t3 - Lapices\r\n");
        // The search keeps the matching nodes and their ancestors.
        f.SearchBox->setText("Lapi");
        EXPECT_EQ(shown(*f.tv), QStringList({"1 - Oficina", " 9 - Utiles", "  3 - Lapices"}));
        f.SearchBox->clear();
        EXPECT_EQ(shown(*f.tv).size(), 4);
    });
}

TEST_F(ExpenseForms, ModifyAddAndDeleteShowTheServersAnswers) {
    onTree([&](TfrmGastocon& f) {
        // Modify 2: the parent as "id -descripcion", parent 1 sent.
        f.sele->setText("2 - Papeleria");
        FormDriver drive;
        drive.when("TfrmModifigas", [&](TForm& form) {
            auto& m = static_cast<TfrmModifigas&>(form);
            EXPECT_EQ(m.conceptoPadre->text(), "1 -Oficina");
            EXPECT_EQ(m.descripcion->text(), "Papeleria");
            EXPECT_EQ(m.tipo->currentIndex(), 1);
            EXPECT_EQ(m.xid->text(), "2");
            m.descripcion->setText("Papeleria y copias");
            m.cmdAceptar->click();
        });
        f.cmdModificar->click();
        EXPECT_EQ(boxes.last(), "Gasto 2 modificado");
        EXPECT_EQ(scalar("SELECT CONCAT_WS('|', descripcion, id_pad, tipo) FROM gastos_concepto WHERE id = 2"),
                  "Papeleria y copias|1|1");
        EXPECT_NE(nodeOf(*f.tv, "2 - Papeleria y copias"), nullptr);

        // Add under a final concept, through the picker: refused, shown as it comes; then at the top,
        // a text with quotes and a backslash, stored as typed.
        const QString odd = "O'Brien \\ \"; drop table x";
        drive.when("TfrmModifigas", [&](TForm& form) {
            auto& m = static_cast<TfrmModifigas&>(form);
            EXPECT_EQ(m.xid->text(), "0");
            EXPECT_EQ(m.conceptoPadre->text(), "0");
            m.descripcion->setText("Sobres");
            FormDriver pick;
            pick.when("TfrmListadoGas", [&](TForm& p) {
                auto& l = static_cast<TfrmListadoGas&>(p);
                EXPECT_EQ(l.filtro->text(), "1");
                QTreeWidgetItem* n = nodeOf(*l.tv, "2 - Papeleria y copias");
                ASSERT_NE(n, nullptr);
                l.tv->setCurrentItem(n);
                l.tvDblClick();
            });
            m.cmdPadre->click();
            EXPECT_EQ(m.conceptoPadre->text(), "2 - Papeleria y copias");
            m.cmdAceptar->click();
        });
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "El gasto padre debe ser un gasto agrupador");
        drive.when("TfrmModifigas", [&](TForm& form) {
            auto& m = static_cast<TfrmModifigas&>(form);
            m.descripcion->setText(odd);
            m.cmdAceptar->click();
        });
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Gasto agregado con el numero 21");
        EXPECT_EQ(QString::fromStdString(scalar("SELECT descripcion FROM gastos_concepto WHERE id = 21")), odd);
        EXPECT_NE(nodeOf(*f.tv, "21 - " + odd), nullptr);

        // Delete: with children refused; with no node clicked the empty id is refused.
        struct Case {
            const char *sele, *expected;
        };
        for (const Case& c : {Case{"1 - Oficina", "El gasto tiene gastos debajo: no se puede eliminar"},
                              Case{"", "Seleccione un gasto"}, Case{"3 - Lapices", "Gasto 3 eliminado"}}) {
            f.sele->setText(c.sele);
            boxes.confirmAnswers.push_back(true);
            f.cmdEliminar->click();
            EXPECT_EQ(boxes.last(), c.expected) << c.sele;
        }
        EXPECT_TRUE(boxes.texts().contains("Esta seguro de eliminar: \r- Gasto: 1 - Oficina"));
        EXPECT_EQ(nodeOf(*f.tv, "3 - Lapices"), nullptr);
    });
}

class ExpenseEntry : public ExpenseForms {
protected:
    void seed() override {
        ExpenseForms::seed();
        addConcept(6, "Generales", 0, '0');
        addConcept(7, "Papeleria", 6, '1');
        addExpense(15, "2026-03-03", "Resmas", "2750.40", 7);
    }
    void SetUp() override {
        ExpenseForms::SetUp();
        if (HasFatalFailure()) return;
        data->dias = QDate(2026, 1, 1);
    }
    // Runs the script inside the list, set to March in the currency.
    void onList(const QString& currency, const std::function<void(TFrmGastosvar&)>& script) {
        FormDriver drive;
        drive.when("TFrmGastosvar", [&](TForm& form) {
            auto& f = static_cast<TFrmGastosvar&>(form);
            f.fecha->setDate(QDate(2026, 3, 1));
            f.fecha2->setDate(QDate(2026, 3, 31));
            f.xmoneda->setCurrentText(currency);
            script(f);
        });
        gvb::ui::single<TFrmGastosvar>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static int rowOf(TFrmGastosvar& f, const QString& id) {
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("id", r) == id) return r;
        return -1;
    }
};

TEST_F(ExpenseEntry, NewExpenseIsStoredWithItsCurrencyAndPrintsItsReceipt) {
    gvb::report::PrintRecorder printed;
    onList("USD", [&](TFrmGastosvar& f) {
        FormDriver drive;
        drive.when("Tfrmmetagasto", [&](TForm& form) {
            auto& m = static_cast<Tfrmmetagasto&>(form);
            EXPECT_EQ(m.moneda->text(), "USD");
            EXPECT_TRUE(m.importe->isEnabled());
            m.fecha->setDate(QDate(2026, 3, 3));
            EXPECT_EQ(m.Tabla->RowCount(), 1);   // the day's expense 15
            // The checks in their order.
            m.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "No existe DESCRIPCION para Procesar ");
            m.descripcion->setText("Resmas y toner");
            m.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "No existe Gasto para Procesar ");
            // The concept through the picker, drawn by the entry's lookup.
            FormDriver pick;
            pick.when("TfrmListadoGas", [&](TForm& p) {
                auto& l = static_cast<TfrmListadoGas&>(p);
                EXPECT_EQ(l.filtro->text(), "2");
                EXPECT_EQ(inkOf(*l.tv, "7 - Papeleria"), QColor(Qt::red));
                // A grouping concept is not taken: the picker says so and stays open.
                l.tv->setCurrentItem(nodeOf(*l.tv, "6 - Generales"));
                l.tvDblClick();
                EXPECT_EQ(boxes.last(), "Elija un gasto final (en rojo): 6 - Generales agrupa otros gastos");
                EXPECT_EQ(m.conceptoTexto->text(), "");
                l.tv->setCurrentItem(nodeOf(*l.tv, "7 - Papeleria"));
                l.tvDblClick();
            });
            m.cmdGasto->click();
            EXPECT_EQ(m.conceptoTexto->text(), "7 - Papeleria");
            m.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "No existe Monto para Procesar ");
            m.importe->setText("2750.40");
            // A refusal of the server (a grouping concept reached the call): its reason, and what was
            // typed stays to be corrected.
            m.conceptoTexto->setText("6 - Generales");
            m.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "No se introdujo el gasto: El gasto no es un gasto final de su banca");
            EXPECT_EQ(m.descripcion->text(), "Resmas y toner");
            EXPECT_EQ(m.importe->text(), "2750.40");
            EXPECT_EQ(m.conceptoTexto->text(), "6 - Generales");
            m.conceptoTexto->setText("7 - Papeleria");
            FormDriver receipt;
            receipt.when("TfrmReciboGas", [&](TForm& r) {
                auto& g = static_cast<TfrmReciboGas&>(r);
                EXPECT_EQ(g.montoTexto->text(), "2,750.40");
                EXPECT_EQ(g.lamone->text(), "USD");
                g.aNombreDe->setText("Juan Perez");
                g.cmdImprimir->click();
            });
            m.cmdAceptar->click();
            EXPECT_FALSE(receipt.pending());
            EXPECT_TRUE(m.descripcion->text().isEmpty());
            EXPECT_EQ(m.Tabla->RowCount(), 2);
            // A date before the user's earliest one.
            data->dias = QDate(2026, 3, 10);
            m.descripcion->setText("x");
            m.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "No puede procesar Fechas menores a : 10/03/2026");
            EXPECT_TRUE(m.descripcion->text().isEmpty());
            data->dias = QDate(2026, 1, 1);
        });
        f.cmdInsertar->click();
        EXPECT_EQ(f.tgastos->text(), "2");
        EXPECT_EQ(f.totalGastos->text(), "5,500.80");
    });
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', fecha, descripcion, monto, tip_gas, est, gasto_data) FROM gastosgene WHERE id = 16"),
              "2026-03-03|Resmas y toner|2750.40|7|P|{\"moneda\" : \"USD\" }");
    ASSERT_EQ(printed.jobs.size(), 1u);
    EXPECT_EQ(printed.last().kind, gvb::report::PrintJob::Kind::Print);
    // Every text where it is printed; the server's time of day as a placeholder.
    GoldenFile golden("expenses", "recibo_gasto");
    golden.placedTexts(printed.last().document);
    EXPECT_TRUE(golden.matches());
}

TEST_F(ExpenseEntry, ReversalFromTheListIsLockedLinkedAndOnlyOnce) {
    // An identical expense booked before: the reversal still cancels the one chosen.
    addExpense(12, "2026-03-03", "Resmas", "2750.40", 7);
    onList("USD", [&](TFrmGastosvar& f) {
        f.cmdProcesar->click();
        const int row = rowOf(f, "15");
        ASSERT_GE(row, 0);
        EXPECT_EQ(f.Tabla->text("monto", row), "2,750.40");
        FormDriver drive;
        auto reverse = [&](const QString& expected) {
            drive.when("Tfrmmetagasto", [&](TForm& form) {
                auto& m = static_cast<Tfrmmetagasto&>(form);
                EXPECT_EQ(m.descripcion->text(), "Revertir Gasto : 15 de Papeleria");
                EXPECT_EQ(m.importe->text(), "-2,750.40");
                EXPECT_EQ(m.fecha->Date(), QDate(2026, 3, 3));
                for (QWidget* w :
                     std::initializer_list<QWidget*>{m.descripcion, m.importe, m.conceptoTexto, m.fecha, m.cmdGasto})
                    EXPECT_FALSE(w->isEnabled());
                m.cmdAceptar->click();
                if (!expected.isEmpty()) {
                    EXPECT_EQ(boxes.last(), expected);
                }
            });
            f.Tabla->setSelectedRow(rowOf(f, "15"));
            f.RevertirClick();
        };
        reverse({});   // the receipt opens (closed unscripted)
        EXPECT_EQ(scalar("SELECT CONCAT_WS('|', monto, tip_gas, fecha, id_revierte, gasto_data) FROM gastosgene "
                         "WHERE id_revierte IS NOT NULL"),
                  "-2750.40|7|2026-03-03|15|{\"moneda\" : \"USD\", \"revierte\" : \"15\" }");
        reverse("No se introdujo el gasto: No hay un gasto sin reversar con ese concepto, fecha, moneda y monto");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM gastosgene"), "3");
        // The reversal's own row offers nothing.
        const int rev = rowOf(f, "16");
        ASSERT_GE(rev, 0);
        EXPECT_EQ(f.Tabla->text("monto", rev), "-2,750.40");
        f.Tabla->setSelectedRow(rev);
        FormDriver none;
        f.RevertirClick();
        EXPECT_TRUE(none.openings.empty());
    });
}

TEST_F(ExpenseEntry, ListMessagesPrintAndWorkbook) {
    gvb::report::PrintRecorder printed;
    addExpense(16, "2026-03-05", "Toner, caja", "1234567.89", 7);
    addExpense(17, "2026-03-20", "Taxi", "80.00", 7);
    addExpense(18, "2026-03-05", "Pesos", "10.00", 7, "COP");
    onList("BRL", [&](TFrmGastosvar& f) {
        f.cmdProcesar->click();
        EXPECT_EQ(boxes.last(), "No existen registros!!!");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.cmdRecibo->click();
        EXPECT_EQ(boxes.last(), "Debe selecionar un Codigo...");
        data->dias = QDate(2026, 3, 2);
        f.cmdProcesar->click();
        EXPECT_EQ(boxes.last(), "No puede procesar Fechas menores a : 02/03/2026");
        data->dias = QDate(2026, 1, 1);

        f.xmoneda->setCurrentText("USD");
        f.cmdProcesar->click();
        EXPECT_EQ(f.tgastos->text(), "3");
        EXPECT_EQ(f.totalGastos->text(), "1,237,398.29");
        // The period changed without listing again: the print sums what it prints.
        f.fecha2->setDate(QDate(2026, 3, 10));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.cmdReportes->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        const QStringList lines = printed.last().document.lines();
        EXPECT_TRUE(lines.contains("Total General..: 1,237,318.29")) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.contains("Total Gastos: 2")) << lines.join("\n").toStdString();
        EXPECT_EQ(printed.last().window, gvb::report::PreviewWindow::Maximized);

        // The workbook: eleven columns, the amount without thousands separators.
        f.cmdProcesar->click();
        const QString file = folder.path() + "/gastos.xlsx";
        boxes.fileAnswers.push_back(file);
        f.BitBtn2->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        ASSERT_NE(sheet.cell(1, 4), nullptr);
        EXPECT_EQ(sheet.cell(1, 4)->text, "Monto");
        EXPECT_EQ(sheet.cell(1, 12), nullptr);
        int found = 0;
        for (std::uint32_t r = 2; r <= 3; ++r) {
            ASSERT_NE(sheet.cell(r, 1), nullptr);
            if (sheet.cell(r, 1)->text == "16") {
                EXPECT_EQ(sheet.cell(r, 4)->text, "1234567.89");
                ASSERT_NE(sheet.cell(r, 11), nullptr);
                ++found;
            }
        }
        EXPECT_EQ(found, 1);
    });
}

// A list longer than a slice goes into the grid a slice at a time: the count and sum are whole once
// the last slice is in, an export takes every row even mid-fill, and a change of the filters
// mid-fill stops it (nothing of the old list comes back).
TEST_F(ExpenseEntry, ALongListFillsInSlicesAndAChangeStopsTheFill) {
    exec(
        "SET STATEMENT max_recursive_iterations = 2000 FOR "
        "INSERT INTO gastosgene (fecha, fechah, descripcion, monto, tip_gas, est, codigo_ban, gasto_data) "
        "WITH RECURSIVE k (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1299) "
        "SELECT '2026-03-10', '2026-03-10 09:00:00', CONCAT('Gasto ', i), 1.25, 7, 'P', '0001', "
        "'{\"moneda\" : \"USD\" }' FROM k");
    const auto settle = [](TFrmGastosvar& f) {
        while (f.filling()) QCoreApplication::processEvents();
    };
    onList("USD", [&](TFrmGastosvar& f) {
        f.cmdProcesar->click();
        EXPECT_TRUE(f.filling());
        EXPECT_LT(f.Tabla->RowCount(), 1300);
        EXPECT_EQ(f.tgastos->text(), "");
        settle(f);
        EXPECT_EQ(f.Tabla->RowCount(), 1300);
        EXPECT_EQ(f.tgastos->text(), "1300");
        EXPECT_EQ(f.totalGastos->text(), "4,374.15");           // 1,299 x 1.25 + 2,750.40
        EXPECT_EQ(f.Tabla->text("montotexto", 1299), "1.25");   // the form's own column, on the last slice too

        // Listed again, then the currency changed before the fill ended: the grid stays empty.
        f.cmdProcesar->click();
        ASSERT_TRUE(f.filling());
        f.xmoneda->setCurrentText("BS");
        EXPECT_FALSE(f.filling());
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.totalGastos->text(), "") << "no partial total beside the empty grid";
        EXPECT_EQ(f.tgastos->text(), "");

        // Sorted while it fills, twice: the list ends sorted under the indicator.
        f.xmoneda->setCurrentText("USD");
        for (int run = 0; run < 2; ++run) {
            f.cmdProcesar->click();
            ASSERT_TRUE(f.filling());
            if (run == 0) f.Tabla->Sort(f.Tabla->ColumnOf("id"), Qt::DescendingOrder);
            settle(f);
            ASSERT_EQ(f.Tabla->RowCount(), 1300);
            int unsorted = 0;
            for (int r = 1; r < f.Tabla->RowCount(); ++r)
                if (f.Tabla->Cells("id", r - 1).AsInteger() < f.Tabla->Cells("id", r).AsInteger()) ++unsorted;
            EXPECT_EQ(unsorted, 0) << "run " << run;
            EXPECT_EQ(f.Tabla->text("id", 0), QString::fromStdString(scalar("SELECT MAX(id) FROM gastosgene")));
        }

        // An export mid-fill writes every row.
        f.xmoneda->setCurrentText("USD");
        f.cmdProcesar->click();
        ASSERT_TRUE(f.filling());
        const QString file = folder.path() + "/largo.xlsx";
        boxes.fileAnswers.push_back(file);
        f.BitBtn2->click();
        EXPECT_FALSE(f.filling());
        EXPECT_EQ(f.tgastos->text(), "1300");
        EXPECT_EQ(gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0).rows.size(), 1301u);
    });
}

}  // namespace
