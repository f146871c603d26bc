// Printing report documents: PDF files, painted pages, the preview and direct printing hooks.
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "reports/PrintCatalogue.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace gvb::report;

namespace {

DataSet sheetRows() {
    DataSet data({"cod_agencia", "nombre", "saldo"});
    data.addRow({"0001", "La Esquina", "1500.25"});
    data.addRow({"0002", "El Trebol", "-320.10"});
    data.addRow({"0003", "Mi Suerte", "0.00"});
    return data;
}

void describeSheet(Report& r) {
    r.title = "Pagos y Envios Agencias";
    r.page = {Paper::A4, Orientation::Landscape, 10, 10, 10, 10};
    auto& ph = r.pageHeader(14);
    ph.label(0, 0, 150, "Pagos y Envios Agencias").bold().size(12);
    ph.pageNumber(200, 0, 77, "Pagina : %1").right();
    auto& d = r.detail(6);
    d.field(0, 0, 20, "cod_agencia");
    d.field(25, 0, 60, "nombre");
    d.field(100, 0, 40, "saldo").mask("#,##0.00").right().redNegative();
    d.box(150, 0.5, 5, 5).fill(rgb(0, 128, 0));
    auto& s = r.summary(8);
    s.label(60, 1, 30, "Totales:");
    s.sum(100, 1, 40, "saldo").mask("#,##0.00").right().redNegative();
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReportPrintTest, PdfHoldsThePrintedLinesOnThePaperAsked) {
    Report r;
    describeSheet(r);
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.pdf");
    QString error;
    ASSERT_TRUE(writePdf(r.layout(sheetRows()), path, &error)) << error.toStdString();

    const QString text = run("pdftotext", {"-layout", path, "-"});
    QStringList lines;
    for (const QString& l : text.split('\n')) lines << l.simplified();
    EXPECT_TRUE(lines.contains("Pagos y Envios Agencias Pagina : 1")) << text.toStdString();
    EXPECT_TRUE(lines.contains("0001 La Esquina 1,500.25")) << text.toStdString();
    EXPECT_TRUE(lines.contains("0002 El Trebol -320.10")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Totales: 1,180.15")) << text.toStdString();

    const QString info = run("pdfinfo", {path});
    EXPECT_TRUE(info.contains("Title:           Pagos y Envios Agencias")) << info.toStdString();
    EXPECT_TRUE(info.contains("Pages:           1")) << info.toStdString();
    EXPECT_TRUE(info.contains("842 x 595")) << info.toStdString();   // A4 landscape in points
}

TEST(ReportPrintTest, PdfFailureIsReported) {
    Report r;
    describeSheet(r);
    QString error;
    EXPECT_FALSE(writePdf(r.layout(sheetRows()), "/nonexistent-folder/x/sheet.pdf", &error));
    EXPECT_TRUE(error.startsWith("No se pudo")) << error.toStdString();
}

// A print's default file name comes from its title: a "/" in the title ("Rpte. Gral. Cargo Var/Pagos")
// names a file in the folder chosen, not a folder that is not there.
TEST(ReportPrintTest, DefaultFileNameOfATitleWithASlashIsWritable) {
    Report r;
    describeSheet(r);
    const QString title = "Rpte. Gral. Cargo Var/Pagos y Envios (Age)";
    EXPECT_EQ(gvb::ui::safeFileName(title), "Rpte. Gral. Cargo Var_Pagos y Envios (Age)");
    EXPECT_EQ(gvb::ui::safeFileName("a\\b\tc"), "a_b_c");
    QTemporaryDir dir;
    EXPECT_FALSE(writePdf(r.layout(sheetRows()), dir.filePath(title + ".pdf")));
    QString error;
    EXPECT_TRUE(writePdf(r.layout(sheetRows()), dir.filePath(gvb::ui::safeFileName(title) + ".pdf"), &error))
        << error.toStdString();
}

// The colours of the document reach the paper: red text for negatives, the boxes' fill.
TEST(ReportPrintTest, PaintedPageShowsTheColours) {
    Report r;
    describeSheet(r);
    const Document doc = r.layout(sheetRows());
    const QImage img = renderPage(doc, 0, 150);
    const double k = 150 / 25.4;
    ASSERT_EQ(img.width(), int(297 * k + 0.5));
    ASSERT_EQ(img.height(), int(210 * k + 0.5));

    auto countPixels = [&](const Item& it, auto pred) {
        int n = 0;
        for (int y = int(it.y * k); y < int((it.y + it.h) * k); ++y)
            for (int x = int(it.x * k); x < int((it.x + it.w) * k); ++x)
                if (pred(QColor(img.pixel(x, y)))) ++n;
        return n;
    };
    auto reddish = [](const QColor& c) { return c.red() > 180 && c.green() < 100 && c.blue() < 100; };
    auto dark = [](const QColor& c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; };
    const Page& page = doc.pages[0];
    EXPECT_GT(countPixels(*page.find("-320.10"), reddish), 10);
    EXPECT_EQ(countPixels(*page.find("-320.10"), dark), 0);
    EXPECT_EQ(countPixels(*page.find("1,500.25"), reddish), 0);
    EXPECT_GT(countPixels(*page.find("1,500.25"), dark), 10);
    const Item* box = nullptr;
    for (const auto& it : page.items)
        if (it.kind == Item::Kind::Box) { box = &it; break; }
    ASSERT_TRUE(box);
    EXPECT_EQ(QColor(img.pixel(int((box->x + box->w / 2) * k), int((box->y + box->h / 2) * k))), QColor(0, 128, 0));
}

// A receipt: one title band, no rows.
void describeReceipt(Report& receipt) {
    receipt.printIfEmpty = true;
    auto& t = receipt.titleBand(60);
    t.label(0, 0, 60, "RECIBO DE PAGO");
    t.label(62, 0, 20, "1234");
    t.label(0, 6, 80, "----------------------------------");
    t.label(0, 12, 80, "Recibimos de la Agencia.");
}

TEST(ReportPrintTest, PreviewAndDirectPrintGoThroughTheHook) {
    // Registered as a form's prints are: every preview and print of a test run is a registered layout.
    gvb::rep::registerPrint("Pagos y Envios Agencias (muestra)",
                            [](Report& r, const gvb::rep::Widest&) { describeSheet(r); });
    gvb::rep::registerPrint("Recibo de Pago (muestra)", [](Report& r, const gvb::rep::Widest&) { describeReceipt(r); });
    PrintRecorder recorder;
    Report r;
    describeSheet(r);
    preview(r.layout(sheetRows()), PreviewWindow::Maximized);
    ASSERT_EQ(recorder.jobs.size(), 1u);
    EXPECT_EQ(recorder.last().kind, PrintJob::Kind::Preview);
    EXPECT_EQ(recorder.last().window, PreviewWindow::Maximized);
    EXPECT_EQ(recorder.last().document.title, "Pagos y Envios Agencias");
    EXPECT_TRUE(recorder.last().document.lines().contains("Totales: 1,180.15"));

    // A receipt, printed after the printer set-up.
    Report receipt;
    describeReceipt(receipt);
    EXPECT_TRUE(printDirect(receipt.layout({})));
    EXPECT_EQ(recorder.last().kind, PrintJob::Kind::Print);
    EXPECT_EQ(recorder.last().document.lines(),
              QStringList({"RECIBO DE PAGO 1234", "----------------------------------", "Recibimos de la Agencia."}));
    recorder.acceptPrint = false;   // the user cancels the printer dialog
    EXPECT_FALSE(printDirect(receipt.layout({})));
    EXPECT_EQ(recorder.jobs.size(), 3u);
}

}  // namespace
