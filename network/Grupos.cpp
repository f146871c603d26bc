#include "network/Grupos.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/base/JsonText.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGrupos* frmGrupos = nullptr;

TfrmGrupos::TfrmGrupos(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmGrupos"));
    setCaption(QStringLiteral("Grupos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(420, 200);

    cLoteriar = named(new QLabel(this), QStringLiteral("cLoteriar"));
    cgrupo = named(new QLineEdit(this), QStringLiteral("cgrupo"));
    cgrupo->setMaxLength(20);   // grupos_agencias.grupo
    cdesc = named(new QLineEdit(this), QStringLiteral("cdesc"));
    cdesc->setMaxLength(100);   // grupos_agencias.descripcion
    ComboBox1 = named(new QComboBox(this), QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("NO"), QStringLiteral("SI")});
    Mision = named(new QLabel(this), QStringLiteral("Mision"));
    traigo = named(new QLabel(this), QStringLiteral("traigo"));
    viejo = named(new QLabel(this), QStringLiteral("viejo"));
    for (QLabel* l : {Mision, traigo, viejo}) l->hide();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Receptor:"), this), 0, 0);
    grid->addWidget(cLoteriar, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Grupo :"), this), 1, 0);
    grid->addWidget(cgrupo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Descripcion :"), this), 2, 0);
    grid->addWidget(cdesc, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cobra :   "), this), 3, 0);
    grid->addWidget(ComboBox1, 3, 1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());
}

TfrmGrupos::~TfrmGrupos() {
    if (frmGrupos == this) frmGrupos = nullptr;
}

void TfrmGrupos::FormShow() {
    TfrmData& d = *frmData;
    cLoteriar->setText(d.BDBANCA);
    const bool change = Mision->text() == u"2";
    cgrupo->setEnabled(!change);
    ComboBox1->setCurrentIndex(0);
    cmdAceptar->setEnabled(true);
    if (!change) return;
    // The stored flag, so that saving without touching the choice keeps it.
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("SELECT IFNULL(exjs(grupo_data,") + d.Q("cobranza") +
            QStringLiteral("),0) cobra FROM grupos_agencias WHERE grupo=") + d.Q(viejo->text()));
    if (!r) {
        // Without the stored flag a save could change it unseen: nothing is saved.
        cmdAceptar->setEnabled(false);
        gvb::showFailure(r);
        return;
    }
    ComboBox1->setCurrentIndex(r.value(QStringLiteral("cobra")) == u"1" ? 1 : 0);
}

void TfrmGrupos::cmdAceptarClick() {
    TfrmData& d = *frmData;
    gvb::json::GroupDocument g;
    g.grupo = cgrupo->text();
    g.descripcion = cdesc->text();
    g.cobranza = ComboBox1->currentIndex() == 1;
    g.ban = gvb::identity::bank(d);
    g.usu = gvb::identity::cheuser2(d);
    g.tok = gvb::identity::token(d);
    const QString document = gvb::json::groupDocument(g);
    if (Mision->text() == u"2") {
        const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("EditGrp"), {document});
        if (!r) {
            gvb::showFailure(r);
            return;
        }
    } else {
        const gvb::Outcome r =
            d.function(gvb::Retry::Write, d.Query1, QStringLiteral("AddGrp"), {document}, QStringLiteral("yeap"));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        const QString yeap = r.value(QStringLiteral("yeap"));
        if (yeap != u"1") {
            // The server's reason: a code that exists already, an empty one...
            ShowMessage(yeap.isEmpty() ? QStringLiteral("No se pudo crear el grupo") : yeap);
            return;
        }
    }
    setModalResult(gvb::ui::mrOk);
}
