#include "core/Usuredit.h"

#include "core/Data.h"
#include "core/PaymentOptions.h"
#include "core/Niveles.h"
#include "core/Pickers.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmUsuredit* frmUsuredit = nullptr;

TfrmUsuredit::TfrmUsuredit(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUsuredit"));
    setCaption(QStringLiteral(".:: Receptores ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto edit = [this](const char* name) { return named(new QLineEdit(this), QString::fromLatin1(name)); };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit3->setEchoMode(QLineEdit::Password);
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteria = edit("cLoteria");
    cLoteria->setReadOnly(true);
    cLoteria->setMaximumWidth(90);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    Button1 = named(new QPushButton(QStringLiteral("Niveles de Acceso"), this), QStringLiteral("Button1"));
    Edit7 = edit("Edit7");
    Edit9 = edit("Edit9");
    Edit10 = edit("Edit10");
    Edit17 = edit("Edit17");
    for (QLineEdit* e : {Edit7, Edit9, Edit10, Edit17})
        gvb::ui::KeyFilter::install(e, gvb::ui::KeyFilter::digits() + QChar(8), gvb::ui::KeyFilter::Drop);
    for (QLineEdit* e : {Edit7, Edit9, Edit17}) e->setMaxLength(5);

    gvb::PaymentButtons pay{};
    auto* pagos = gvb::buildPaymentOptions(this, pay);
    r0 = pay[0];
    r1 = pay[1];
    r2 = pay[2];
    r3 = pay[3];

    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    xconfi = named(new QLabel(this), QStringLiteral("xconfi"));
    vi = named(new QLabel(this), QStringLiteral("vi"));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit4, Edit5, Edit6, xconfi, vi}) w->hide();

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Nombre :"), Edit1);
    form->addRow(QStringLiteral("Usuario:"), Edit2);
    form->addRow(QStringLiteral("Clave:"), Edit3);
    auto* banca = new QHBoxLayout();
    banca->addWidget(xbr, 1);
    banca->addWidget(cLoteria);
    form->addRow(QStringLiteral("Banca:"), banca);
    form->addRow(QStringLiteral("Estado:"), ccEstado);
    form->addRow(QStringLiteral("Dias Consulta :"), Edit7);
    form->addRow(QStringLiteral("Dias Cargo.. :"), Edit9);
    form->addRow(QStringLiteral("Telefono :"), Edit10);
    form->addRow(pagos);
    form->addRow(QStringLiteral("Dias Cambiar Clave :"), Edit17);
    form->addRow(Button1);

    cmdAceptar = named(new QPushButton(QStringLiteral("Aceptar"), this), QStringLiteral("cmdAceptar"));
    cmdCerrar = named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("cmdCerrar"));
    for (QPushButton* b : {cmdAceptar, cmdCerrar, Button1}) b->setAutoDefault(false);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(gvb::ui::buttonRow({cmdAceptar, cmdCerrar}));

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    on(cmdAceptar, &QPushButton::clicked, [this] { cmdAceptarClick(); });
    on(cmdCerrar, &QPushButton::clicked, [this] { cmdCerrarClick(); });
}

TfrmUsuredit::~TfrmUsuredit() {
    if (frmUsuredit == this) frmUsuredit = nullptr;
}

void TfrmUsuredit::FormShow() {
    if (!frmData) throw std::logic_error("TfrmUsuredit: there is no data module");
    const TfrmData& d = *frmData;
    Button1->setEnabled(true);
    ccEstado->setCurrentIndex(Edit4->text() == u"A" ? 0 : 1);
    if (!Edit5->text().isEmpty()) {
        // An existing user stays in his sub-bank.
        xbr->setEnabled(false);
        xbr->setText(Edit5->text());
        cLoteria->setText(Edit5->text());
    } else {
        xbr->setEnabled(true);
        if (d.Tipo != u"R")
            XSQL = QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca");
        else
            XSQL = QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca where codigo_ban=") + d.Q(d.BDBANCA) +
                   QStringLiteral(" or esmirec(codigo_ban,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
        const QString start = (vi->text().isEmpty() ? d.BDBANCA : vi->text()) + QLatin1Char(' ');
        if (!vi->text().isEmpty()) xbr->setEnabled(false);
        xbr->setText(start);
        cLoteria->setText(start);
    }
    gvb::setPaymentOption({r0, r1, r2, r3}, xconfi->text());
}

void TfrmUsuredit::xbrClick() {
    const TfrmData& d = *frmData;
    gvb::pickReceiver(xbr, cLoteria,
                      {XSQL, this, 100, 200, d.BDBANCA == u"0001" ? QString() : d.BDBANCA});
}

void TfrmUsuredit::Button1Click() {
    TfrmNiveles* n = frmNiveles ? frmNiveles : gvb::ui::form<TfrmNiveles>();
    if (!n) throw std::logic_error("TfrmNiveles is not registered");
    n->Edit1->setText(Edit6->text());
    n->tipo = QStringLiteral("R");
    n->queusuario->setText(QStringLiteral("UR"));
    n->ShowModal();
    Edit6->setText(n->Edit1->text());
}

void TfrmUsuredit::cmdAceptarClick() {
    const TfrmData& d = *frmData;
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
        if (Edit1->text().isEmpty()) ShowMessage(QStringLiteral("Ingrese un Nombre Usuario!!!!"));
        if (Edit2->text().isEmpty()) ShowMessage(QStringLiteral("Ingrese Usuario!!!!"));
        Edit1->setFocus();
        return;
    }
    const QString estado = ccEstado->currentText() == u"Activado" ? QStringLiteral("A") : QStringLiteral("D");
    const QString configura = gvb::paymentOption({r0, r1, r2, r3});
    const QString clave = Edit3->text().isEmpty() ? QStringLiteral("igual") : Edit3->text();
    const QStringList args{TfrmData::mino(cLoteria->text()), Edit1->text(), Edit2->text(), clave, Edit6->text(),
                           estado, Edit7->text(), Edit9->text(), Edit10->text(), configura, Edit17->text(),
                           QString(), d.cheuser2, d.BDBANCA, d.BDID};
    QStringList quoted;
    for (const QString& a : args) quoted << d.Q(a);
    gvb::Query* q = d.Query9;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(QStringLiteral("CALL Ussban(") + quoted.join(QLatin1Char(',')) + QLatin1Char(')'));
    q->ExecSQL();   // a refusal or failure throws to the error box; the editor stays open
    q->Close();
    setModalResult(gvb::ui::mrOk);
}

void TfrmUsuredit::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
