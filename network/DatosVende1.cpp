#include "network/DatosVende1.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "network/BankChoice.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmDatosVende1* frmDatosVende1 = nullptr;

TfrmDatosVende1::TfrmDatosVende1(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDatosVende1"));
    setCaption(QStringLiteral(".:: Datos de Vendedores ::."));

    // What datos_vendedores holds: a longer value would fail the call.
    auto edit = [this](const char* name, int maxLength) {
        auto* e = named(new QLineEdit(this), QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    cLoteriar = named(new QComboBox(this), QStringLiteral("cLoteriar"));
    Edit1 = edit("Edit1", 20);
    Edit2 = edit("Edit2", 100);
    Edit3 = edit("Edit3", 100);
    Edit4 = edit("Edit4", 200);
    Edit5 = edit("Edit5", 200);
    Edit6 = edit("Edit6", 50);
    Edit7 = edit("Edit7", 50);
    Edit8 = edit("Edit8", 50);
    Edit9 = edit("Edit9", 50);
    Bancos = named(new QComboBox(this), QStringLiteral("Bancos"));
    Edit11 = edit("Edit11", 30);
    Edit12 = edit("Edit12", 100);
    Edit13 = edit("Edit13", 100);
    Edit14 = edit("Edit14", 50);
    Edit15 = edit("Edit15", 200);
    Edit16 = edit("Edit16", 50);
    Edit17 = edit("Edit17", 100);
    Edit18 = edit("Edit18", 100);
    Edit19 = edit("Edit19", 50);
    Edit20 = edit("Edit20", 200);
    Edit21 = edit("Edit21", 50);
    horario = named(new QComboBox(this), QStringLiteral("horario"));
    usuario = named(new QComboBox(this), QStringLiteral("usuario"));
    horario->hide();
    usuario->hide();
    Label29 = named(new QLabel(this), QStringLiteral("Label29"));
    Label30 = named(new QLabel(this), QStringLiteral("Label30"));
    Label31 = named(new QLabel(this), QStringLiteral("Label31"));
    Label29->hide();
    Label30->hide();

    auto* vendedor = new QGroupBox(QStringLiteral("Vendedor"), this);
    auto* v = new QFormLayout(vendedor);
    v->addRow(QStringLiteral("Agencia:"), cLoteriar);
    v->addRow(QStringLiteral("Cedula: "), Edit1);
    v->addRow(QStringLiteral("Nombre : "), Edit2);
    v->addRow(QStringLiteral("Apellido : "), Edit3);
    v->addRow(QStringLiteral("Direccion:"), Edit4);
    v->addRow(QStringLiteral("Direccion Perso.:"), Edit5);
    v->addRow(QStringLiteral("Telefono 1:"), Edit6);
    v->addRow(QStringLiteral("Telefono 2:"), Edit7);
    v->addRow(QStringLiteral("Telefono 3:"), Edit8);
    v->addRow(QStringLiteral("Telefono 4:"), Edit9);
    v->addRow(QStringLiteral("Banco :"), Bancos);
    v->addRow(QStringLiteral("Cuenta :"), Edit11);

    auto reference = [this](const QString& title, QLineEdit* names, QLineEdit* surnames, QLineEdit* phone,
                            QLineEdit* address, QLineEdit* known) {
        auto* g = new QGroupBox(title, this);
        auto* f = new QFormLayout(g);
        f->addRow(QStringLiteral("Nombre :"), names);
        f->addRow(QStringLiteral("Apellido :"), surnames);
        f->addRow(QStringLiteral("Telefono :"), phone);
        f->addRow(QStringLiteral("Direccion :"), address);
        f->addRow(QStringLiteral("Tiempo que lo conoce :"), known);
        return g;
    };
    auto* refs = new QVBoxLayout();
    refs->addWidget(reference(QStringLiteral("Referencia 1"), Edit12, Edit13, Edit14, Edit15, Edit16));
    refs->addWidget(reference(QStringLiteral("Referencia 2"), Edit17, Edit18, Edit19, Edit20, Edit21));

    auto* body = new QHBoxLayout();
    body->addWidget(vendedor, 1);
    body->addLayout(refs, 1);
    body->addWidget(Label31, 0, Qt::AlignTop | Qt::AlignRight);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addLayout(buttons.layout());
}

TfrmDatosVende1::~TfrmDatosVende1() {
    if (frmDatosVende1 == this) frmDatosVende1 = nullptr;
}

void TfrmDatosVende1::FormShow() {
    TfrmData& d = data();
    // The console's agencies, after what the caller listed (a vendor's own agency in a change).
    QString sql = QStringLiteral("SELECT * FROM agencias_banca ");
    if (gvb::scope::isSubBankConsole(d))
        sql = QStringLiteral("SELECT * FROM agencias_banca WHERE esmiag(CODigo_AGE,") + d.Q(d.BDBANCA) +
              QStringLiteral(")=") + d.Q("SI");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query2, sql);
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::fillCombo(*cLoteriar, *r.query(), [](gvb::Query& q) {
            return q.FieldByName(QStringLiteral("codigo_age")).AsString().toUpper() + QLatin1Char(' ') +
                   q.FieldByName(QStringLiteral("nombre_age")).AsString();
        });
    }
    cLoteriar->setCurrentIndex(cLoteriar->count() > 0 ? 0 : -1);

    if (horario->count() == 0) horario->addItems({QStringLiteral("NO"), QStringLiteral("SI")});
    if (!gvb::banks::fill(d, *Bancos)) return;
    if (Label31->text() == u"M") {
        gvb::banks::select(*Bancos, Label29->text());
        bool ok = false;
        const int h = Label30->text().toInt(&ok);
        horario->setCurrentIndex(ok && h >= 0 && h < horario->count() ? h : -1);
    } else {
        Bancos->setCurrentIndex(Bancos->count() > 0 ? 0 : -1);
        horario->setCurrentIndex(0);
    }
}

void TfrmDatosVende1::cmdAceptarClick() {
    TfrmData& d = data();
    const QString banco = gvb::banks::chosenId(*Bancos);
    if (banco.isEmpty()) {
        ShowMessage(QStringLiteral("Debe seleccionar un Banco"));
        Bancos->setFocus();
        return;
    }
    const QString agencia = TfrmData::mino(cLoteriar->currentText());
    const gvb::SqlArgs args{agencia,         Edit2->text(),  Edit3->text(),  Edit1->text(),  Edit4->text(),
                            Edit5->text(),   Edit6->text(),  Edit7->text(),  Edit8->text(),  Edit9->text(),
                            banco,           Edit11->text(), Edit12->text(), Edit13->text(), Edit15->text(),
                            Edit14->text(),  Edit16->text(), Edit17->text(), Edit18->text(), Edit20->text(),
                            Edit19->text(),  Edit21->text(), QString(),      QString(),      Label31->text(),
                            gvb::identity::kToken};
    const gvb::Outcome out =
        d.function(gvb::Retry::Write, d.Query9, QStringLiteral("b_datos_vendedores"), args, QStringLiteral("datoven"));
    if (!out) {
        gvb::showFailure(out);
        return;
    }
    const QString datoven = out.value(QStringLiteral("datoven"));
    d.Query9->Close();
    if (datoven == u"0") {
        ShowMessage(QStringLiteral("Error en Proceso..."));
        return;
    }
    if (datoven != u"1") return;   // no answer the server gives: nothing is said and nothing closes
    d.audit(QStringLiteral("Agrego datos del vendedor -> AGE:") + agencia + QStringLiteral("  Nombre:") + Edit2->text() +
            QStringLiteral("  Apellido: ") + Edit3->text() + QStringLiteral(" Cedula: ") + Edit1->text() +
            QStringLiteral(" Direccion Local: ") + Edit4->text() + QStringLiteral(" Direccion pers.:") + Edit5->text() +
            QStringLiteral(" Telef1:") + Edit6->text() + QStringLiteral(" Telef2: ") + Edit7->text());
    ShowMessage(QStringLiteral("Proceso Exitoso..."));
    setModalResult(gvb::ui::mrOk);
}

void TfrmDatosVende1::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
