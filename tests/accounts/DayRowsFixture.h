#pragma once
// The print-only forms over the day rows (final summaries, final tickets, the collector's sheet) on the
// settlement sheets' fixture (SheetFixture.h), with these rows of their own:
//
//   agency rows of Saturday 2026-12-05 (kSheetDay), Sheet's pendiente and saldo, and
//   agency   reso   pendiente    saldo      vb      por  premios util_dia cargos prestamos varios  pagos
//   A1       R1        500.00   420.50  1000.00   100.00   300.00   50.50   25.00     40.00   5.00 200.00
//   A11      R11       -80.00   -47.50                            -30.00          (ajustes 12.50, pagos -50)
//   A111     R111       10.00     0.00                             -7.50          exactly 0 saldo
//   A1111    R1111       0.00    -5.00                             -5.00          exactly 0 pendiente
//   A2       R2      1,250.00   550.00   200.00    20.00   250.00  300.00
//   and Friday 2026-12-04: A1 (pendiente 380.00, util_dia 120.00, saldo 500.00, vb 400, por 40,
//   premios 60) and A2 (pendiente 900.00, util_dia 350.00, saldo 1,250.00, vb 100, por 10, premios 30).
//   Every agency row adds up: pendiente + util_dia + the day's charges - pagos = saldo.
//
//   sub-bank rows: 2026-12-05 R1 (pendiente 100.00, saldo 90.00, util_dia 15.00, vb 700, por 70,
//   premios 200), R11 (pendiente 0: no ticket), R2 (pendiente -30.00, saldo -42.50, util_dia -12.50);
//   2026-12-04 R1 (pendiente 80.00, saldo 100.00, vb 300, por 30, premios 50).
//
// Collectors: C1 of the head office (A1's), C11 of R11 (A11's). Groups: "01" (A1, A2), "07" (A1),
// "11" of R11 (A11). The server's clock in a print reads "hh:mm:ss".
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include "core/BuscoAge.h"
#include "core/BuscoRece.h"
#include "core/ListPicker.h"
#include "platform/Grid.h"
#include "platform/base/ReportLayout.h"

#include <QRegularExpression>

namespace gvb::test {

// The day of the tickets and the sheet, and the range of the summaries.
inline const QDate kTicketDay(2026, 12, 5);
inline const QDate kSummaryFrom(2026, 12, 4), kSummaryTo(2026, 12, 5);

class DayRowsDb : public SheetDb {
protected:
    void seed() override {
        SheetDb::seed();
        exec("DELETE FROM historico_pendiente WHERE fecha = '2026-12-04'");
        exec(
            "UPDATE historico_pendiente SET vb = 1000, por = 100, premios = 300, util_dia = 50.50, cargos = 25, "
            "prestamos = 40, varios = 5 WHERE fecha = '2026-12-05' AND cod_agencia = 'A1'");
        exec("UPDATE historico_pendiente SET vb = 200, por = 20, premios = 250 WHERE fecha = '2026-12-05' AND "
             "cod_agencia = 'A2'");
        exec(
            "UPDATE historico_pendiente SET util_dia = -7.50, saldo = 0 WHERE fecha = '2026-12-05' AND cod_agencia = 'A111'");
        exec(
            "INSERT INTO historico_pendiente (fecha, cod_agencia, cod_banca, pendiente, util_dia, saldo, vb, por, premios) "
            "VALUES ('2026-12-05', 'A1111', 'R1111', 0, -5, -5, 0, 0, 0), "
            "('2026-12-04', 'A1', 'R1', 380, 120, 500, 400, 40, 60), ('2026-12-04', 'A2', 'R2', 900, 350, 1250, 100, 10, 30)");
        exec("DELETE FROM historico_pendiente_rec WHERE fecha IN ('2026-12-04', '2026-12-05')");
        exec("INSERT INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre, pendiente, saldo, util_dia, vb, por, "
             "premios, pagos) VALUES "
             "('2026-12-05', 'R1', '', 100, 90, 15, 700, 70, 200, 25), ('2026-12-05', 'R11', 'R1', 0, 10, 10, 50, 5, 0, 0), "
             "('2026-12-05', 'R2', '', -30, -42.50, -12.50, 20, 2, 30.50, 0), "
             "('2026-12-04', 'R1', '', 80, 100, 20, 300, 30, 50, 0)");
    }

    // The lines of the last preview, the server's clock as "hh:mm:ss".
    static QStringList printedLines(const report::PrintRecorder& printed) {
        QStringList lines = printed.last().document.lines();
        static const QRegularExpression clock(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b"));
        for (QString& l : lines) l.replace(clock, QStringLiteral("hh:mm:ss"));
        return lines;
    }
    static void goldenPrint(GoldenFile& golden, const report::PrintRecorder& printed) {
        for (const QString& l : printedLines(printed)) golden.line("print | " + l);
    }
    // The line of a print that starts with `caption`, or "".
    static QString lineOf(const report::PrintRecorder& printed, const QString& caption) {
        for (const QString& l : printedLines(printed))
            if (l.startsWith(caption)) return l;
        return {};
    }

    // Answers the next sub-bank (or agency) picker with the row of `code`.
    static void choose(FormDriver& drive, const char* picker, const char* column, const QString& code) {
        drive.when(picker, [=](TForm& p) {
            auto& list = static_cast<ListPicker&>(p);
            for (int r = 0; r < list.Tabla->RowCount(); ++r)
                if (list.Tabla->text(QString::fromLatin1(column), r) == code) {
                    list.Tabla->CellDblClick(0, r);
                    return;
                }
            ADD_FAILURE() << "no row " << code.toStdString() << " in " << picker;
        });
    }
    static void chooseReceiver(FormDriver& drive, const QString& code) { choose(drive, "TfrmBuscoRece", "codigo_ban", code); }
    static void chooseAgency(FormDriver& drive, const QString& code) { choose(drive, "TfrmBuscoAge", "codigo_age", code); }

    template <typename F>
    void show(const std::function<void(F&)>& script) {
        FormDriver drive;
        drive.when(F::staticMetaObject.className(), [&](TForm& f) { script(static_cast<F&>(f)); });
        ui::single<F>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
};

}  // namespace gvb::test
