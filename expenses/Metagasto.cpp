#include "expenses/Metagasto.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/JsonText.h"
#include "expenses/ExpenseKit.h"
#include "expenses/ListadoGas.h"
#include "expenses/ReciboGas.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmmetagasto* frmmetagasto = nullptr;

using gvb::ui::ColumnKind;

Tfrmmetagasto::Tfrmmetagasto(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmmetagasto"));
    setCaption(QStringLiteral(".:: Cargar Gastos ::."));
    resize(720, 520);
    traigo = named(new QLabel(this), QStringLiteral("traigo"));
    conceptoRevertido = named(new QLabel(this), QStringLiteral("conceptoRevertido"));
    revierte = named(new QLabel(this), QStringLiteral("revierte"));
    mone = named(new QLabel(this), QStringLiteral("mone"));
    fec1 = named(new QLineEdit(this), QStringLiteral("fec1"));
    for (QWidget* w : std::initializer_list<QWidget*>{traigo, conceptoRevertido, revierte, mone, fec1}) w->hide();
    moneda = named(new QLabel(this), QStringLiteral("moneda"));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    descripcion = named(new QLineEdit(this), QStringLiteral("descripcion"));
    descripcion->setMaxLength(200);
    // gastosgene.monto is DECIMAL(14,2); the sign is allowed only on a reversal (FormShow).
    importe = named(new gvb::ui::AmountBox(this, QStringLiteral("Monto"), {.integers = 12, .places = 2}),
                    QStringLiteral("importe"));
    conceptoTexto = named(new QLineEdit(this), QStringLiteral("conceptoTexto"));
    conceptoTexto->setReadOnly(true);
    cmdGasto = named(new QPushButton(QStringLiteral("Gasto "), this), QStringLiteral("cmdGasto"));
    on(cmdGasto, &QPushButton::clicked, [this] { cmdGastoClick(); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Moneda:"), moneda);
    fields->addRow(QStringLiteral("Fecha:"), fecha);
    fields->addRow(QStringLiteral("Descripcion:"), descripcion);
    fields->addRow(QStringLiteral("Monto:"), importe);
    auto* conceptRow = new QHBoxLayout;
    conceptRow->addWidget(cmdGasto);
    conceptRow->addWidget(conceptoTexto, 1);
    fields->addRow(conceptRow);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {"fecha", "Fecha", ColumnKind::Date, 80},
        {"descripcion", "Descripcion", ColumnKind::Text, 250},
        {"monto", "Monto", ColumnKind::Money, 100},
        {"gasto", "Gasto", ColumnKind::Text, 200},
        {"tip", "", ColumnKind::Integer, 0, {}, false},
    });
    xb = named(new QLabel(this), QStringLiteral("xb"));
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    foot->addWidget(xb);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addLayout(buttons.layout());
    outer->addWidget(Tabla, 1);
    outer->addLayout(foot);

    on(descripcion, &QLineEdit::returnPressed, [this] { importe->setFocus(); });
    on(fecha, &QDateEdit::dateChanged, [this] {
        fec1->setText(fecha->Date().toString(QStringLiteral("yyyy-MM-dd")));
        if (isVisible()) Listar();
    });
}

Tfrmmetagasto::~Tfrmmetagasto() {
    if (frmmetagasto == this) frmmetagasto = nullptr;
}

void Tfrmmetagasto::FormShow() {
    TfrmData& d = data();
    const bool nuevo = traigo->text() != u"0";
    {
        const QSignalBlocker block(fecha);
        if (nuevo) {
            clearFields();
            fecha->setDate(d.SDate());
        } else {
            importe->setText(QStringLiteral("-") + importe->text());
        }
    }
    importe->setRule({.integers = 12, .places = 2, .sign = !nuevo});
    for (QWidget* w : std::initializer_list<QWidget*>{descripcion, importe, conceptoTexto, fecha, cmdGasto})
        w->setEnabled(nuevo);
    moneda->setText(mone->text());
    fec1->setText(fecha->Date().toString(QStringLiteral("yyyy-MM-dd")));
    gvb::expenses::loadConcepts(d, conceptos);
    Listar();
}

void Tfrmmetagasto::clearFields() {
    revierte->clear();
    descripcion->clear();
    importe->clear();
    conceptoTexto->clear();
}

void Tfrmmetagasto::Listar() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral(
            "SELECT fecha,id,descripcion,monto,tip_gas tip,CualGasto(tip_gas) destip  FROM gastosgene WHERE fecha=") +
            d.Q(fec1->text()) + QStringLiteral(" AND codigo_ban=") + d.Q(d.BDBANCA) +
            QStringLiteral(" AND exjs(gasto_data,") + d.Q("moneda") + QStringLiteral(")=") + d.Q(moneda->text()));
    if (!r) {
        Tabla->ClearRows();
        xb->clear();
        gvb::showFailure(r);
        return;
    }
    gvb::Query* q = r.query();
    gvb::Decimal total;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("gasto"), row) =
            q->FieldByName(QStringLiteral("tip")).AsString() + QStringLiteral("  ") +
            q->FieldByName(QStringLiteral("destip")).AsString().toUpper();
        total = total + q->FieldByName(QStringLiteral("monto")).AsDecimal();
    });
    xb->setText(gvb::rep::money(total));
}

void Tfrmmetagasto::cmdGastoClick() {
    TfrmListadoGas::pick(QStringLiteral("2"));
}

void Tfrmmetagasto::cmdAceptarClick() {
    TfrmData& d = data();
    if (gvb::expenses::dateRefused(d, fecha->Date())) {
        clearFields();
        return;
    }
    if (descripcion->text().isEmpty()) {
        ShowMessage(QStringLiteral("No existe DESCRIPCION para Procesar "));
        return;
    }
    if (conceptoTexto->text().isEmpty()) {
        ShowMessage(QStringLiteral("No existe Gasto para Procesar "));
        return;
    }
    if (importe->text().isEmpty()) {
        ShowMessage(QStringLiteral("No existe Monto para Procesar "));
        return;
    }
    const std::optional<gvb::Decimal> monto = importe->take();
    if (!monto) return;
    const QString typed = importe->text();
    importe->setText(importe->amountText());
    const bool nuevo = traigo->text() != u"0";
    const QString concepto = nuevo ? gvb::expenses::conceptIdOf(conceptoTexto->text()) : conceptoRevertido->text();
    // A reversal names the expense it cancels by its id.
    gvb::json::Writer doc(gvb::json::kAgencyLayout);
    // The setting's declared keys: "revierte" only on a reversal.
    const auto name = [](std::string_view key) {
        const std::string_view n = gvb::settings::key(gvb::settings::kGastoData, key).name;
        return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
    };
    doc.text(name("moneda"), moneda->text());
    if (!nuevo) doc.text(name("revierte"), revierte->text());
    const QString gastoData = doc.document();
    const std::optional<QString> bb = gvb::expenses::writerAnswer(d, QStringLiteral("b_gasto_carga"),
                                                                  {gvb::identity::bank(d), fec1->text(), descripcion->text(),
                                                                   importe->text(), gvb::identity::cheuser(d), concepto,
                                                                   gastoData},
                                                                  QStringLiteral("bb"));
    if (!bb) return;
    if (*bb == u"0") {
        // Refused: the server's reason, read on the same connection, and the typed fields kept to correct.
        const gvb::Outcome why = d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT @b_gasto_rechazo AS motivo"));
        const QString reason = why ? why.value(QStringLiteral("motivo")) : QString();
        if (why) d.Query1->Close();
        ShowMessage(QStringLiteral("No se introdujo el gasto") +
                    (reason.isEmpty() ? QStringLiteral("...") : QStringLiteral(": ") + reason));
        importe->setText(typed);
        return;
    }
    auto& recibo = gvb::ui::single<TfrmReciboGas>();
    recibo.nroGasto->setText(*bb);
    recibo.fechaGasto->setText(gvb::rep::shortDate(fecha->Date()));
    recibo.descripcion->setText(descripcion->text());
    recibo.concepto->setText(conceptoTexto->text());
    recibo.lamone->setText(moneda->text());
    recibo.montoTexto->setText(gvb::rep::money(*monto));
    recibo.ShowModal();
    clearFields();
    Listar();
}
