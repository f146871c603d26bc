#include "network/Autorizar.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAutorizar* frmAutorizar = nullptr;

namespace {
constexpr int kAutorizarSerialMin = 10;
constexpr int kAutorizarSerialMax = 20;   // seriales_age.codigo
}  // namespace

TfrmAutorizar::TfrmAutorizar(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAutorizar"));
    setCaption(QStringLiteral("...::: Autorizar Taquillas :::..."));
    resize(460, 220);

    auto* group = named(new QGroupBox(QStringLiteral("Datos Generales:"), this), QStringLiteral("GroupBox1"));
    cCobrador = named(new QLineEdit(group), QStringLiteral("cCobrador"));
    cCobrador->setMaxLength(kAutorizarSerialMax);
    cmdAgencia = named(new QPushButton(group), QStringLiteral("cmdAgencia"));
    xrece = named(new QLabel(group), QStringLiteral("xrece"));
    cCodagencia = named(new QLineEdit(this), QStringLiteral("cCodagencia"));
    cCodagencia->hide();
    xxrece = named(new QLineEdit(this), QStringLiteral("xxrece"));
    xxrece->hide();

    auto* fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Serial :"), cCobrador);
    fields->addRow(QStringLiteral("Agencia:"), cmdAgencia);
    fields->addRow(QStringLiteral("Banca/Receptor:"), xrece);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Autorizar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    outer->addStretch();
    outer->addLayout(buttons.layout());

    on(cmdAgencia, &QPushButton::clicked, [this] { cmdAgenciaClick(); });
}

TfrmAutorizar::~TfrmAutorizar() {
    if (frmAutorizar == this) frmAutorizar = nullptr;
}

void TfrmAutorizar::FormShow() {
    cmdAgencia->setText(QString());
    cCobrador->clear();
    cCodagencia->clear();
    xxrece->clear();
    xrece->clear();
    cmdAgregar->setEnabled(true);
    XSQL = gvb::scope::agencyPicker(data());
}

void TfrmAutorizar::cmdAgenciaClick() {
    cmdAgencia->setText(QStringLiteral("..Espere un Momento..."));
    const gvb::PickerAnswer a = gvb::pickAgency({XSQL, this, 8, 150, QString()});
    // Closing the picker without a choice leaves no agency chosen.
    cCodagencia->setText(a.text);
    xxrece->setText(a.bank);
    cmdAgencia->setText(a.text);
    reso();
}

void TfrmAutorizar::reso() {
    xrece->clear();
    const QString code = TfrmData::mino(cCodagencia->text());
    if (code.isEmpty()) return;
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("select cualbanca(") + d.Q(code) +
                                        QStringLiteral(") as baca, cualnombre_rec(cualbanca(") + d.Q(code) +
                                        QStringLiteral(")) as nome"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    xrece->setText(r.value(QStringLiteral("baca")) + QLatin1Char(' ') + r.value(QStringLiteral("nome")));
    d.Query->Close();
}

void TfrmAutorizar::cmdAgregarClick() {
    if (cCodagencia->text().isEmpty()) {
        ShowMessage(QStringLiteral("Debe indicar una agencia"));
        return;
    }
    if (cCobrador->text().length() < kAutorizarSerialMin) {
        ShowMessage(QStringLiteral("Indique el Número de conformación dado por la agencia"));
        return;
    }
    TfrmData& d = data();
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query, QStringLiteral("b_age_aut"),
                                      {TfrmData::mino(cCodagencia->text()), cCobrador->text(), QString(), QString(),
                                       QStringLiteral("A"), QString(), gvb::identity::cheuser2(d),
                                       gvb::identity::bank(d), gvb::identity::token(d)},
                                      QStringLiteral("au"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString au = r.value(QStringLiteral("au"));
    d.Query->Close();
    if (!au.isEmpty() && au != QLatin1String("0")) {
        cCodagencia->clear();
        xxrece->clear();
        xrece->clear();
        cmdAgencia->setText(QString());
        ShowMessage(QStringLiteral("Agencia Autorizada Correctamente..."));
    } else {
        ShowMessage(QStringLiteral("Existe un problema con la autorizacion...Revise los Datos.."));
    }
    cCobrador->clear();
}
