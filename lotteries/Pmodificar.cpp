#include "lotteries/Pmodificar.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "lotteries/Porcentajes.h"
#include "lotteries/ValueFields.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmPmodificar* frmPmodificar = nullptr;

TfrmPmodificar::TfrmPmodificar(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmPmodificar"));
    setCaption(QStringLiteral(".:: Modificar una Loteria::."));

    agencia = named(new QLabel(this), QStringLiteral("agencia"));
    loteria = named(new QLabel(this), QStringLiteral("loteria"));
    loteria->setAutoFillBackground(true);
    loteria->setStyleSheet(QStringLiteral("background-color: #FFFFE1;"));
    voy = named(new QLabel(this), QStringLiteral("voy"));
    voy->hide();
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    cLoteria->hide();
    Label11 = named(new QLabel(QStringLiteral("Estado:"), this), QStringLiteral("Label11"));
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Agencia:"), this));
    head->addWidget(agencia);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("Loteria:"), this));
    head->addWidget(loteria);
    head->addWidget(cLoteria);
    head->addSpacing(16);
    head->addWidget(Label11);
    head->addWidget(ccEstado);
    head->addStretch();

    fields = new gvb::valores::ValueFields(this, gvb::valores::agencyCaptions(), gvb::valores::ValueFields::Labels::OneLottery);
    A = fields->box(1), B = fields->box(2), C = fields->box(3), D = fields->box(4), E = fields->box(5);
    F = fields->box(6), G = fields->box(7), H = fields->box(8), Ii = fields->box(9), J = fields->box(10);
    K = fields->box(11), L = fields->box(12), M = fields->box(13);
    gvb::ui::KeyFilter::install(A, gvb::ui::KeyFilter::withControl(gvb::ui::KeyFilter::digits() + QStringLiteral(".=")),
                                gvb::ui::KeyFilter::Drop);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(fields->panel);
    outer->addLayout(buttons.layout());
}

TfrmPmodificar::~TfrmPmodificar() {
    if (frmPmodificar == this) frmPmodificar = nullptr;
}

void TfrmPmodificar::FormShow() {
    if (!frmData) throw std::logic_error("TfrmPmodificar: there is no data module");
    TfrmData& d = *frmData;
    const bool headOffice = d.BDBANCA == u"0001";
    Label11->setVisible(headOffice);
    ccEstado->setVisible(headOffice);
    cLoteria->clear();
    if (voy->text() != u"A") {
        cLoteria->addItem(loteria->text());
        cLoteria->setCurrentIndex(0);
        return;
    }
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * FROM loterias_banca2"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    for (q.First(); !q.Eof(); q.Next()) cLoteria->addItem(q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper());
    q.Close();
    cLoteria->setCurrentIndex(cLoteria->count() > 0 ? 0 : -1);
}

void TfrmPmodificar::cmdAgregarClick() {
    if (!frmData) throw std::logic_error("TfrmPmodificar: there is no data module");
    TfrmData& d = *frmData;
    gvb::valores::CallInput in;
    in.owner = agencia->text();
    in.lottery = cLoteria->currentText();
    in.state = gvb::valores::comboState(ccEstado->currentText());
    in.bank = gvb::identity::writerBank(d);
    in.fields = fields->texts();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("porc_age_uno"),
                                  gvb::argsOf(gvb::valores::arguments(gvb::valores::porcAgeUno(), in)));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(QStringLiteral("Modificar % y Premios Agen:") + in.owner + u' ' + QStringLiteral(" Banca:") + d.BDBANCA +
            QStringLiteral("  Loteria : ") + in.lottery + QStringLiteral("  ") + gvb::valores::auditValues(in.fields));
    gvb::ui::single<TfrmPorcentajes>().Rellenar(in.owner);
    setModalResult(gvb::ui::mrOk);
}
