#include "lotteries/RifaCarga.h"

#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/base/NumberMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

TfrmRifaCarga* frmRifaCarga = nullptr;

namespace {

// Up to eleven whole digits and two decimals, "." as the decimal point.
const QRegularExpression kRifaCargaAmount(QStringLiteral("^\\d{0,11}(\\.\\d{0,2})?$"));

std::optional<gvb::Decimal> rifaCargaAmount(const QString& text) {
    if (!kRifaCargaAmount.match(text.trimmed()).hasMatch()) return std::nullopt;
    return gvb::Decimal::parse(text.trimmed().toStdString());
}

}  // namespace

TfrmRifaCarga::TfrmRifaCarga(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRifaCarga"));
    setCaption(QStringLiteral(".:: Cargar Rifa Nueva ::."));

    descripcion = named(new QLineEdit(this), QStringLiteral("descripcion"));
    descripcion->setMaxLength(200);
    fecha = named(new QDateEdit(this), QStringLiteral("fecha"));
    fechaFin = named(new QDateEdit(this), QStringLiteral("fechaFin"));
    for (QDateEdit* f : {fecha, fechaFin}) {
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    tipo = named(new QComboBox(this), QStringLiteral("tipo"));
    tipo->addItems({QStringLiteral("Triples"), QStringLiteral("Terminales")});
    tipo->setCurrentIndex(0);
    signo = named(new QCheckBox(QStringLiteral("Signo"), this), QStringLiteral("signo"));
    boleto = named(new QComboBox(this), QStringLiteral("boleto"));
    boleto->addItems(countsFor(tipo->currentText(), false));
    valorBoleto = named(new QLineEdit(this), QStringLiteral("valorBoleto"));
    apartarCon = named(new QLineEdit(this), QStringLiteral("apartarCon"));
    for (QLineEdit* e : {valorBoleto, apartarCon}) e->setValidator(new QRegularExpressionValidator(kRifaCargaAmount, e));
    genera = named(new QComboBox(this), QStringLiteral("genera"));
    genera->addItems({QStringLiteral("Aleatorio"), QStringLiteral("Serie Escalera")});
    genera->setCurrentIndex(-1);
    genera->setEnabled(false);
    detalle = named(new QPlainTextEdit(this), QStringLiteral("detalle"));

    auto* kind = new QHBoxLayout();
    kind->addWidget(tipo, 1);
    kind->addWidget(signo);
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Descripcion :"), descripcion);
    form->addRow(QStringLiteral("Inicio :"), fecha);
    form->addRow(QStringLiteral("Fin :"), fechaFin);
    form->addRow(QStringLiteral("Tipo :"), kind);
    form->addRow(QStringLiteral("Nro Boletos :"), boleto);
    form->addRow(QStringLiteral("Valor :"), valorBoleto);
    form->addRow(QStringLiteral("Apartar con :"), apartarCon);
    form->addRow(QStringLiteral("Generar :"), genera);
    form->addRow(QStringLiteral("Detalle :"), detalle);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());

    on(tipo, &QComboBox::currentIndexChanged, [this] { tipoChange(); });
    on(signo, &QCheckBox::clicked, [this] { tipoChange(); });
    on(boleto, &QComboBox::currentTextChanged, [this] { boletoChange(); });
}

TfrmRifaCarga::~TfrmRifaCarga() {
    if (frmRifaCarga == this) frmRifaCarga = nullptr;
}

QStringList TfrmRifaCarga::countsFor(const QString& kind, bool sign) {
    if (kind == u"Terminales")
        return sign ? QStringList{QStringLiteral("1200"), QStringLiteral("600")}
                    : QStringList{QStringLiteral("100"), QStringLiteral("50")};
    return sign ? QStringList{QStringLiteral("12000"), QStringLiteral("6000")}
                : QStringList{QStringLiteral("1000"), QStringLiteral("500")};
}

QString TfrmRifaCarga::withComma(const QString& text) {
    QString out = text;
    const qsizetype p = out.indexOf(QLatin1Char('.'));
    if (p >= 0) out[p] = QLatin1Char(',');
    return out;
}

void TfrmRifaCarga::FormShow() {
    // The kind and sign stay; the count goes back to their full set ("1000" for triples without
    // sign), which a kind that has no "1000" could not be sent with.
    boleto->clear();
    boleto->addItems(countsFor(tipo->currentText(), signo->isChecked()));
    boleto->setCurrentIndex(0);
    boletoChange();
    fecha->setDate(data().SDate());
    fechaFin->setDate(data().SDate());
    detalle->clear();
}

void TfrmRifaCarga::tipoChange() {
    boleto->clear();
    boleto->addItems(countsFor(tipo->currentText(), signo->isChecked()));
    boleto->setCurrentIndex(-1);   // emptied: the user chooses the count anew
    boletoChange();
}

void TfrmRifaCarga::boletoChange() {
    const QString count = boleto->currentText();
    const bool full = count.isEmpty() || count == u"1000" || count == u"12000" || count == u"100" || count == u"1200";
    if (full) {
        genera->setCurrentIndex(-1);
        genera->setEnabled(false);
    } else {
        genera->setEnabled(true);
        genera->setCurrentIndex(0);   // "Aleatorio"
    }
}

void TfrmRifaCarga::cmdAceptarClick() {
    auto refuse = [](QWidget* where, const QString& text) {
        ShowMessage(text);
        where->setFocus();
    };
    if (descripcion->text().isEmpty()) return refuse(descripcion, QStringLiteral("Debe Escribir una Descripcion"));
    if (fechaFin->date() < fecha->date())
        return refuse(fechaFin, QStringLiteral("La fecha fina debe ser mayor que la fecha inicial"));
    if (valorBoleto->text().isEmpty()) return refuse(valorBoleto, QStringLiteral("Debe Colocar un Valor al boleto"));
    if (boleto->currentText().isEmpty()) return refuse(boleto, QStringLiteral("Debe Colocar un Nro de Boletos"));
    if (apartarCon->text().isEmpty())
        return refuse(apartarCon, QStringLiteral("Debe Indicar con cuanto se aparta un Boleto"));
    // Both amounts are read as typed ("." is the decimal point) and compared as numbers.
    const auto valor = rifaCargaAmount(valorBoleto->text());
    if (!valor) return refuse(valorBoleto, QStringLiteral("Debe Colocar un Valor al boleto"));
    const auto apartar = rifaCargaAmount(apartarCon->text());
    if (!apartar) return refuse(apartarCon, QStringLiteral("Debe Indicar con cuanto se aparta un Boleto"));
    if (*apartar > *valor)
        return refuse(apartarCon, QStringLiteral("No puede ser mayor el monto Apartar que el Valor total"));

    const QString gen = genera->currentText() == u"Aleatorio"        ? QStringLiteral("R")
                        : genera->currentText() == u"Serie Escalera" ? QStringLiteral("S")
                                                                      : QStringLiteral("N");
    TfrmData& d = data();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("rifa_nueva"),
                                  {descripcion->text(), fecha->date(), fechaFin->date(),
                                   signo->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
                                   withComma(boleto->currentText()), withComma(valorBoleto->text().trimmed()),
                                   withComma(apartarCon->text().trimmed()), detalle->toPlainText(),
                                   tipo->currentText() == u"Triples" ? QStringLiteral("T") : QStringLiteral("C"), gen});
    if (!r) {
        gvb::showFailure(r);   // nothing was stored: the form stays open
        return;
    }
    d.Query1->Close();
    ShowMessage(QStringLiteral("La Rifa se Cargo Satisfactoriamente"));
    setModalResult(gvb::ui::mrOk);
}

void TfrmRifaCarga::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
