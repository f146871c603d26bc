/*
 * Shows one expense in read-only labels, with an editable payee line, and prints it as a one-page
 * receipt. Printing reads the server's time first and stops without printing if none comes back.
 * It then copies the labels' texts into PrintTexts. The static buildReport turns those texts into
 * a single title band, so the layout depends on no form state. That band is printed directly
 * against an empty data set.
 */
#include "expenses/ReciboGas.h"

#include "core/Data.h"
#include "expenses/ExpenseKit.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "reports/ReportSql.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The single shared instance; the destructor clears it only when it still points at the form being
// destroyed.
TfrmReciboGas* frmReciboGas = nullptr;

TfrmReciboGas::TfrmReciboGas(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmReciboGas"));
    setCaption(QStringLiteral(".:: Recibo de Gasto ::."));
    resize(440, 300);
    // Each display label takes its object name from the string given here, which matches its
    // member's name.
    auto label = [&](const char* name) { return named(new QLabel(this), QString::fromLatin1(name)); };
    nroGasto = label("nroGasto");
    fechaGasto = label("fechaGasto");
    descripcion = label("descripcion");
    concepto = label("concepto");
    montoTexto = label("montoTexto");
    lamone = label("lamone");
    aNombreDe = named(new QLineEdit(this), QStringLiteral("aNombreDe"));
    // The payee is capped at 80 characters as typed.
    aNombreDe->setMaxLength(80);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Agregar Gasto Nro:"), nroGasto);
    fields->addRow(QStringLiteral("Fecha :"), fechaGasto);
    fields->addRow(QStringLiteral("Concepto :"), descripcion);
    fields->addRow(QStringLiteral("Tipo Gasto :"), concepto);
    fields->addRow(QStringLiteral("A nombre de :"), aNombreDe);
    auto* amount = new QHBoxLayout;
    amount->addWidget(montoTexto);
    amount->addWidget(lamone);
    amount->addStretch(1);
    fields->addRow(QStringLiteral("Monto :"), amount);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdImprimir = buttons.add(QStringLiteral("Imprmir Recibo"), QStringLiteral("cmdImprimir"), [this] { cmdImprimirClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());
}

TfrmReciboGas::~TfrmReciboGas() {
    if (frmReciboGas == this) frmReciboGas = nullptr;
}

void TfrmReciboGas::cmdImprimirClick() {
    TfrmData& d = data();
    // An empty optional means the server's time could not be had; the receipt is then not printed
    // at all.
    const std::optional<QString> voy = gvb::expenses::serverTime(d);
    if (!voy) return;
    gvb::report::Report r;
    // Aggregate order must follow PrintTexts: number, bankName, businessDate, time, expenseDate,
    // user, payee, description, amount, currency; the concept label is shown on the form but not
    // passed.
    buildReport(r, {nroGasto->text(), d.NombreBanca, gvb::rep::shortDate(d.SDate()), *voy, fechaGasto->text(), d.cheuser2,
                    aNombreDe->text(), descripcion->text(), montoTexto->text(), lamone->text()});
    // The receipt has no detail rows, so it is laid out against an empty data set.
    gvb::report::DataSet none;
    gvb::report::printDirect(r.layout(none), this);
}

void TfrmReciboGas::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    using namespace gvb::report;
    r.title = QStringLiteral("Recibo de Gasto");
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    // Without rows to print, this flag is what lets the title band come out of the empty data set
    // given in cmdImprimirClick.
    r.printIfEmpty = true;
    auto& b = r.titleBand(120);
    // Sixty dashes serve as separators and, with a narrower width, as the two signature lines.
    const QString dashes(60, QLatin1Char('-'));
    b.label(0, 0, 120, QStringLiteral("RECIBO GASTO: ") + t.number).bold().size(11);
    b.label(0, 6, 120, dashes);
    b.label(0, 12, 120, QStringLiteral("Banca : ") + t.bankName);
    b.label(0, 18, 10, QStringLiteral("Fcha:"));
    b.label(10, 18, 25, t.businessDate);
    b.label(40, 18, 10, QStringLiteral("Hora:"));
    b.label(50, 18, 25, t.time);
    b.label(0, 24, 120, QStringLiteral("Fecha Cargo : ") + t.expenseDate);
    b.label(0, 30, 120, QStringLiteral("YO, ") + t.user);
    b.label(0, 36, 120, dashes);
    b.label(0, 42, 15, QStringLiteral("Para :"));
    b.label(15, 42, 105, t.payee);
    b.label(0, 48, 120, QStringLiteral("Concepto :"));
    b.label(0, 54, 120, t.description);
    b.label(0, 60, 120, QStringLiteral("HE RECIBIDO LA CANTIDAD DE  :"));
    b.label(0, 66, 35, t.amount).bold();
    b.label(36, 66, 20, t.currency).bold();
    // The signature lines for the one who receives and the one who hands over, 15 units apart.
    b.label(0, 84, 62, dashes);
    b.label(0, 89, 60, QStringLiteral("Recibe"));
    b.label(0, 104, 62, dashes);
    b.label(0, 109, 60, QStringLiteral("Entrega"));
}
