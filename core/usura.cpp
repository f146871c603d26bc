#include "core/usura.h"

#include "core/Data.h"
#include "core/PaymentOptions.h"
#include "core/UserEditing.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

Tfrmusura* frmusura = nullptr;

Tfrmusura::Tfrmusura(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmusura"));
    setCaption(QStringLiteral("Agregar Usuario Banca"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto edit = [this](const char* name) { return named(new QLineEdit(this), QString::fromLatin1(name)); };
    nombre = edit("nombre");
    usuario = edit("usuario");
    clave = edit("clave");
    clave->setEchoMode(QLineEdit::Password);
    cLoteria = edit("cLoteria");
    cLoteria->setReadOnly(true);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    Monito = named(new QComboBox(this), QStringLiteral("Monito"));
    Monito->addItems({QStringLiteral("NO"), QStringLiteral("SI")});
    Lotemoni = named(new QPushButton(QStringLiteral("Loterias"), this), QStringLiteral("Lotemoni"));
    cmdNiveles = named(new QPushButton(QStringLiteral("Niveles de Acceso"), this), QStringLiteral("cmdNiveles"));
    dias_c = edit("dias_c");
    diasCargo = edit("diasCargo");
    telefono = edit("telefono");
    diasClave = edit("diasClave");
    for (QLineEdit* e : {dias_c, diasCargo, telefono, diasClave})
        gvb::ui::KeyFilter::install(e, gvb::ui::KeyFilter::digits() + QChar(8), gvb::ui::KeyFilter::Drop);
    dias_c->setMaxLength(5);
    diasCargo->setMaxLength(5);
    diasClave->setMaxLength(5);
    gvb::users::limitLengths(nombre, usuario, clave, telefono);

    gvb::PaymentButtons pay{};
    auto* pagos = gvb::buildPaymentOptions(this, pay);
    r0 = pay[0];
    r1 = pay[1];
    r2 = pay[2];
    r3 = pay[3];

    estadoActual = edit("estadoActual");
    bancaActual = edit("bancaActual");
    nivel = edit("nivel");
    xconfi = named(new QLabel(this), QStringLiteral("xconfi"));
    xconfimo = named(new QLabel(this), QStringLiteral("xconfimo"));
    xxl = named(new QLabel(this), QStringLiteral("xxl"));
    for (QWidget* w : std::initializer_list<QWidget*>{estadoActual, bancaActual, nivel, xconfi, xconfimo, xxl}) w->hide();

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Nombre :"), nombre);
    form->addRow(QStringLiteral("Usuario:"), usuario);
    form->addRow(QStringLiteral("Clave:"), clave);
    form->addRow(QStringLiteral("Banca:"), cLoteria);
    form->addRow(QStringLiteral("Estado:"), ccEstado);
    auto* moni = new QHBoxLayout();
    moni->addWidget(Monito);
    moni->addWidget(Lotemoni);
    form->addRow(QStringLiteral("Monitoreo :"), moni);
    form->addRow(QStringLiteral("Dias Consulta :"), dias_c);
    form->addRow(QStringLiteral("Dias Cargo.. :"), diasCargo);
    form->addRow(QStringLiteral("Telefono :"), telefono);
    form->addRow(pagos);
    form->addRow(QStringLiteral("Dias Cambiar Clave :"), diasClave);
    form->addRow(cmdNiveles);

    panelLoterias = named(new QFrame(this), QStringLiteral("panelLoterias"));
    panelLoterias->setFrameShape(QFrame::Panel);
    auto* panelLayout = new QVBoxLayout(panelLoterias);
    listado = named(new gvb::ui::CheckList(panelLoterias), QStringLiteral("listado"));
    panelLayout->addWidget(listado);
    Combo = named(new QComboBox(panelLoterias), QStringLiteral("Combo"));
    Combo->hide();
    panelLoterias->hide();

    for (QPushButton* b : {Lotemoni, cmdNiveles}) b->setAutoDefault(false);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* top = new QHBoxLayout();
    top->addLayout(form);
    top->addWidget(panelLoterias);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons.layout());

    on(Lotemoni, &QPushButton::clicked, [this] { LotemoniClick(); });
    on(cmdNiveles, &QPushButton::clicked, [this] { cmdNivelesClick(); });
}

Tfrmusura::~Tfrmusura() {
    if (frmusura == this) frmusura = nullptr;
}

void Tfrmusura::FormShow() {
    panelLoterias->hide();
    xl.clear();
    // The check list belongs to this showing only: another user's ticks are never sent.
    listado->clear();
    Combo->clear();
    lotteriesLoaded_ = false;

    ccEstado->setCurrentIndex(estadoActual->text() == u"A" ? 0 : 1);
    // An operator who is not a super user may change nothing of a super user.
    locked_ = gvb::users::lockedFor(data(), nivel->text());
    gvb::users::setEditable({nombre, clave, ccEstado, Monito, Lotemoni, cmdNiveles, dias_c, diasCargo, telefono, r0, r1, r2,
                             r3, diasClave, cmdAceptar},
                            !locked_);

    cLoteria->setText(bancaActual->text());
    gvb::setPaymentOption({r0, r1, r2, r3}, xconfi->text());

    if (xconfimo->text() == u"1") {
        Monito->setCurrentIndex(1);
        Lotemoni->show();
        xl = xxl->text();
    } else {
        Monito->setCurrentIndex(0);
        Lotemoni->hide();
        xl.clear();
    }
}

void Tfrmusura::LotemoniClick() {
    TfrmData& d = data();
    panelLoterias->show();
    listado->clear();
    Combo->clear();
    lotteriesLoaded_ = false;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("SELECT * FROM loterias_banca2 WHERE estado_lot=") + d.Q("A"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query* q = r.query();
    for (q->First(); !q->Eof(); q->Next()) {
        listado->addItem(q->FieldByName(QStringLiteral("Codigo_lot")).AsString().toUpper());
        Combo->addItem(q->FieldByName(QStringLiteral("id")).AsString());
    }
    q->Close();

    // Tick the stored lotteries; an id that is no longer listed is skipped.
    for (const QString& piece : xl.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int at = Combo->findText(piece, Qt::MatchExactly);
        if (at >= 0) listado->setChecked(at, true);
    }
    lotteriesLoaded_ = true;
}

void Tfrmusura::cmdNivelesClick() { gvb::users::editRights(nivel, QStringLiteral("B"), QStringLiteral("UB")); }

void Tfrmusura::cmdAceptarClick() {
    if (lotteriesLoaded_) {
        // The ids of the ticked lotteries, each followed by "," unless it is the list's last one.
        xl.clear();
        const int last = listado->Count() - 1;
        for (int i = 0; i <= last; ++i) {
            if (!listado->Checked(i)) continue;
            xl += Combo->itemText(i);
            if (i != last) xl += QLatin1Char(',');
        }
    }
    QString configura = gvb::paymentOption({r0, r1, r2, r3});
    if (Monito->currentText() == u"SI") configura += QLatin1Char('1');
    const gvb::users::User
        u{cLoteria->text(),  nombre->text(),
          usuario->text(),   clave->text(),
          nivel->text(),     ccEstado->currentText() == u"Activado" ? QStringLiteral("A") : QStringLiteral("D"),
          dias_c->text(),    diasCargo->text(),
          telefono->text(),  configura,
          diasClave->text(), xl};
    if (!gvb::users::save(data(), u, locked_)) {
        // Nothing was stored: the editor stays open.
        nombre->setFocus();
        return;
    }
    setModalResult(gvb::ui::mrOk);
}

void Tfrmusura::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
