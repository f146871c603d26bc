#pragma once
// The settlement sheets' forms over the accounts fixture, with a day of their own, Saturday
// 2026-12-05, whose agency rows are written as they stand:
//
//   agency  pendiente  util_dia  ajustes   pagos     saldo   max_deuda
//   A1         500.00    120.50     0.00   200.00   420.50      400.00   over its maximum
//   A11        -80.00    -30.00    12.50   -50.00   -47.50   100000.00   negative figures
//   A111        10.00      5.00    -2.50     0.00    12.50   100000.00
//   A2       1,250.00    300.00     0.00 1,000.00   550.00   100000.00
//
// and no agency row on Wednesday 2026-12-02. A sample entry dialog stands in for the payment and
// charge entries: registered under their class names on demand, it keeps the fields it was given,
// "Cerrar" tells the sheet so, and `post` is what the test does before leaving it another way.
#include "accounts/AccountsForms.h"
#include "accounts/cargapago2.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "prizes/PrizeForms.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/FormsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gvb::test {

inline constexpr const char* kSheetDay = "2026-12-05";

class SampleEntry : public TForm {
    Q_OBJECT
public:
    explicit SampleEntry(QWidget* parent = nullptr) : TForm(parent) {
        setObjectName(QStringLiteral("frmSampleEntry"));
        for (const char* n : {"cLoteriar", "cCodagencia", "cCodAgencia", "dia", "sema", "pendiente", "segundoMonto", "saldo",
                              "receptorTexto"})
            ui::named(new QLabel(this), QString::fromLatin1(n));
        cmdCerrar = ui::named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("cmdCerrar"));
        on(cmdCerrar, &QPushButton::clicked, [this] {
            ui::single<Tfrmcargapago2>().senalEntrada->setText(QStringLiteral("X"));
            Close();
        });
    }
    QPushButton* cmdCerrar;
};

class SheetDb : public WithWorkbooks<FormsOn<AccountsDb, registerAccountsForms, registerPrizeForms>> {
protected:
    void seed() override {
        exec("DELETE FROM historico_pendiente WHERE fecha IN ('2026-12-02', '2026-12-05')");
        exec("INSERT INTO historico_pendiente (fecha, cod_agencia, cod_banca, pendiente, util_dia, ajustes, pagos, saldo) "
             "VALUES ('2026-12-05', 'A1', 'R1', 500.00, 120.50, 0.00, 200.00, 420.50), "
             "('2026-12-05', 'A11', 'R11', -80.00, -30.00, 12.50, -50.00, -47.50), "
             "('2026-12-05', 'A111', 'R111', 10.00, 5.00, -2.50, 0.00, 12.50), "
             "('2026-12-05', 'A2', 'R2', 1250.00, 300.00, 0.00, 1000.00, 550.00)");
        exec("UPDATE agencias_banca SET max_deuda = IF(codigo_age = 'A1', 400, 100000)");
    }
    // A grid's column by name, and the row of an agency (-1 when it is not listed).
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    static int rowOf(gvb::ui::Grid& g, const QString& agency) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text("cod_agencia", r) == agency) return r;
        return -1;
    }
    // The sample dialog under the entry dialogs' names.
    static void registerSampleEntries() {
        for (const char* n : {"TfrmCargopago3", "TfrmCargosvar"})
            ui::FormRegistry::instance().add(QString::fromLatin1(n), [] { return new SampleEntry; });
    }
};

// The sub-banks' day rows of the same Saturday, written as they stand:
//
//   sub-bank  parent  pendiente  util_dia  ajustes   pagos    saldo
//   R1        (none)     500.00    120.50     0.00  -50.00   570.50
//   R2        (none)     -80.00    -30.00    12.50    0.00   -97.50
//   R11       R1          10.00      5.00    -2.50    7.00    19.50
//   R12       R1           0.00      0.00     0.00    0.00     0.00   no sub-bank below it
//   R111      R11          1.00      1.00     1.00    1.00     4.00
//
// and none on Wednesday 2026-12-02. The console users may post from 30 days back.
class SubBankSheetDb : public SheetDb {
protected:
    void seed() override {
        SheetDb::seed();
        exec("DELETE FROM historico_pendiente_rec WHERE fecha IN ('2026-12-02', '2026-12-05')");
        exec("INSERT INTO historico_pendiente_rec (fecha, cod_agencia, cod_padre, pendiente, util_dia, ajustes, pagos, saldo) "
             "VALUES ('2026-12-05', 'R1', '', 500.00, 120.50, 0.00, -50.00, 570.50), "
             "('2026-12-05', 'R2', '', -80.00, -30.00, 12.50, 0.00, -97.50), "
             "('2026-12-05', 'R11', 'R1', 10.00, 5.00, -2.50, 7.00, 19.50), "
             "('2026-12-05', 'R12', 'R1', 0, 0, 0, 0, 0), "
             "('2026-12-05', 'R111', 'R11', 1.00, 1.00, 1.00, 1.00, 4.00)");
        exec("UPDATE usuarios_banca SET dia_cargo = 30 WHERE usuario_ban IN ('red', 'redr')");
    }
};

}  // namespace gvb::test
