#include "lotteries/Porcen_new.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "lotteries/LotterySelector.h"
#include "lotteries/ValueFields.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmPorcen_new* frmPorcen_new = nullptr;

TfrmPorcen_new::TfrmPorcen_new(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmPorcen_new"));
    setCaption(QStringLiteral("..:: Porcentajes de Agencia ::.."));

    cCodigo = named(new QLabel(this), QStringLiteral("cCodigo"));
    cNombre = named(new QLabel(this), QStringLiteral("cNombre"));
    xboto = named(new QLabel(this), QStringLiteral("xboto"));
    xboto->hide();
    auto* head = new QHBoxLayout;
    head->addWidget(cCodigo);
    head->addSpacing(16);
    head->addWidget(cNombre);
    head->addStretch();

    selector = new gvb::lotset::Selector(this, gvb::valores::setEditorChoices(QStringLiteral("1")));
    cLoteria = selector->cLoteria;
    Muestra = selector->Muestra;
    listado = selector->listado;
    Combo = selector->Combo;
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filtrado:"), this));
    filter->addWidget(cLoteria, 1);

    auto* group = named(new QGroupBox(QStringLiteral("Valores: "), this), QStringLiteral("GroupBox1"));
    auto* values = new QVBoxLayout(group);
    fields = new gvb::valores::ValueFields(this, gvb::valores::agencyCaptions(), gvb::valores::ValueFields::Labels::Set);
    A = fields->box(1), B = fields->box(2), C = fields->box(3), D = fields->box(4), E = fields->box(5);
    F = fields->box(6), G = fields->box(7), H = fields->box(8), Ii = fields->box(9), J = fields->box(10);
    K = fields->box(11), L = fields->box(12), M = fields->box(13);
    gvb::ui::KeyFilter::install(A, gvb::ui::KeyFilter::withControl(gvb::ui::KeyFilter::digits() + QStringLiteral(".")),
                                gvb::ui::KeyFilter::Drop);
    values->addWidget(fields->panel);
    auto* status = new QHBoxLayout;
    Label15 = named(new QLabel(QStringLiteral("Status :"), group), QStringLiteral("Label15"));
    xestado = named(new QComboBox(group), QStringLiteral("xestado"));
    xestado->addItems({QStringLiteral("="), QStringLiteral("Activa"), QStringLiteral("Desactiva")});
    status->addWidget(Label15);
    status->addWidget(xestado);
    status->addStretch();
    values->addLayout(status);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* left = new QVBoxLayout;
    left->addLayout(filter);
    left->addWidget(listado, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(group, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addLayout(body, 1);
    outer->addLayout(buttons.layout());
}

TfrmPorcen_new::~TfrmPorcen_new() {
    if (frmPorcen_new == this) frmPorcen_new = nullptr;
}

void TfrmPorcen_new::FormShow() {
    if (!frmData) throw std::logic_error("TfrmPorcen_new: there is no data module");
    const bool headOffice = frmData->BDBANCA == u"0001";
    Label15->setVisible(headOffice);
    xestado->setVisible(headOffice);
    xestado->setCurrentIndex(0);
    fields->setAll(QStringLiteral("="));
    selector->setVariant(gvb::valores::setEditorChoices(xboto->text()));
    selector->reset();
}

void TfrmPorcen_new::cmdAgregarClick() {
    if (!frmData) throw std::logic_error("TfrmPorcen_new: there is no data module");
    TfrmData& d = *frmData;
    const std::optional<QString> set = selector->collect();
    if (!set) return;
    const bool multiple = selector->choice().kind != gvb::lotset::SetKind::Fixed;
    gvb::valores::CallInput in;
    in.owner = cCodigo->text();
    in.bank = gvb::identity::writerBank(d);
    in.set = *set;
    in.state = gvb::valores::statusState(xestado->currentText());
    in.fields = fields->texts();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_porc_age_todo"),
                                  gvb::argsOf(gvb::valores::arguments(gvb::valores::bPorcAgeTodo(), in)));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(QStringLiteral("Modificar % y Premios Agen:") + in.owner + QStringLiteral("  ") + cNombre->text() +
            QStringLiteral("  ") + QStringLiteral(" Banca:") + d.BDBANCA + QStringLiteral("  Loterias : ") +
            (multiple ? *set : QString()) + QStringLiteral("  ") + gvb::valores::auditValues(in.fields) +
            QStringLiteral("  Status :") + in.state);
    setModalResult(gvb::ui::mrOk);
}
