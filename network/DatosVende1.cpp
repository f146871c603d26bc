/*
 * An editor for one vendor record: bounded line edits, combos for agency and bank, and two
 * reference groups. FormShow appends the console's agencies to the items the caller already put in
 * place and reloads the bank list, then picks the first selections according to modo. "Aceptar"
 * packs 26 positional arguments for b_datos_vendedores and closes with mrOk only when the answer
 * is "1". "Cerrar" closes with mrCancel without calling the server.
 */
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
    cedula = edit("cedula", 20);
    nombre = edit("nombre", 100);
    apellido = edit("apellido", 100);
    direccion = edit("direccion", 200);
    direccionPersonal = edit("direccionPersonal", 200);
    telefono1 = edit("telefono1", 50);
    telefono2 = edit("telefono2", 50);
    telefono3 = edit("telefono3", 50);
    telefono4 = edit("telefono4", 50);
    Bancos = named(new QComboBox(this), QStringLiteral("Bancos"));
    cuenta = edit("cuenta", 30);
    ref1Nombre = edit("ref1Nombre", 100);
    ref1Apellido = edit("ref1Apellido", 100);
    ref1Telefono = edit("ref1Telefono", 50);
    ref1Direccion = edit("ref1Direccion", 200);
    ref1Tiempo = edit("ref1Tiempo", 50);
    ref2Nombre = edit("ref2Nombre", 100);
    ref2Apellido = edit("ref2Apellido", 100);
    ref2Telefono = edit("ref2Telefono", 50);
    ref2Direccion = edit("ref2Direccion", 200);
    ref2Tiempo = edit("ref2Tiempo", 50);
    horario = named(new QComboBox(this), QStringLiteral("horario"));
    usuario = named(new QComboBox(this), QStringLiteral("usuario"));
    // horario and usuario are in no layout and are never read into the arguments. They only hold
    // what the caller puts in them.
    horario->hide();
    usuario->hide();
    bancoId = named(new QLabel(this), QStringLiteral("bancoId"));
    horarioGuardado = named(new QLabel(this), QStringLiteral("horarioGuardado"));
    // modo is not hidden; it sits in the body layout, aligned top-right.
    modo = named(new QLabel(this), QStringLiteral("modo"));
    bancoId->hide();
    horarioGuardado->hide();

    auto* vendedor = new QGroupBox(QStringLiteral("Vendedor"), this);
    auto* v = new QFormLayout(vendedor);
    v->addRow(QStringLiteral("Agencia:"), cLoteriar);
    v->addRow(QStringLiteral("Cedula: "), cedula);
    v->addRow(QStringLiteral("Nombre : "), nombre);
    v->addRow(QStringLiteral("Apellido : "), apellido);
    v->addRow(QStringLiteral("Direccion:"), direccion);
    v->addRow(QStringLiteral("Direccion Perso.:"), direccionPersonal);
    v->addRow(QStringLiteral("Telefono 1:"), telefono1);
    v->addRow(QStringLiteral("Telefono 2:"), telefono2);
    v->addRow(QStringLiteral("Telefono 3:"), telefono3);
    v->addRow(QStringLiteral("Telefono 4:"), telefono4);
    v->addRow(QStringLiteral("Banco :"), Bancos);
    v->addRow(QStringLiteral("Cuenta :"), cuenta);

    // Each reference group lists its rows in the order name, surname, telephone, address, time
    // known. The arguments in cmdAceptarClick send the address before the telephone.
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
    refs->addWidget(
        reference(QStringLiteral("Referencia 1"), ref1Nombre, ref1Apellido, ref1Telefono, ref1Direccion, ref1Tiempo));
    refs->addWidget(
        reference(QStringLiteral("Referencia 2"), ref2Nombre, ref2Apellido, ref2Telefono, ref2Direccion, ref2Tiempo));

    auto* body = new QHBoxLayout();
    body->addWidget(vendedor, 1);
    body->addLayout(refs, 1);
    body->addWidget(modo, 0, Qt::AlignTop | Qt::AlignRight);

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
        // Items read "CODE name", with the code upper-cased. They follow whatever the caller
        // already added to cLoteriar.
        gvb::fillCombo(*cLoteriar, *r.query(), [](gvb::Query& q) {
            return q.FieldByName(QStringLiteral("codigo_age")).AsString().toUpper() + QLatin1Char(' ') +
                   q.FieldByName(QStringLiteral("nombre_age")).AsString();
        });
    }
    // Index 0 is the caller's own item in a change, and the first console agency for a new vendor.
    cLoteriar->setCurrentIndex(cLoteriar->count() > 0 ? 0 : -1);

    // The two horario items are added only once, so showing the form again does not duplicate
    // them.
    if (horario->count() == 0) horario->addItems({QStringLiteral("NO"), QStringLiteral("SI")});
    // If the bank list cannot be filled, the bank and horario selections below are skipped.
    if (!gvb::banks::fill(d, *Bancos)) return;
    if (modo->text() == u"M") {
        gvb::banks::select(*Bancos, bancoId->text());
        bool ok = false;
        // The stored position must parse as an integer within the two items. "1" selects "SI",
        // while "" or "3" leaves no selection.
        const int h = horarioGuardado->text().toInt(&ok);
        horario->setCurrentIndex(ok && h >= 0 && h < horario->count() ? h : -1);
    } else {
        Bancos->setCurrentIndex(Bancos->count() > 0 ? 0 : -1);
        horario->setCurrentIndex(0);
    }
}

void TfrmDatosVende1::cmdAceptarClick() {
    TfrmData& d = data();
    // With no bank chosen, nothing is sent and focus returns to the bank list.
    const QString banco = gvb::banks::chosenId(*Bancos);
    if (banco.isEmpty()) {
        ShowMessage(QStringLiteral("Debe seleccionar un Banco"));
        Bancos->setFocus();
        return;
    }
    // The agency value is derived by TfrmData::mino from the selected "CODE name" item text.
    const QString agencia = TfrmData::mino(cLoteriar->currentText());
    // The order is positional and must match b_datos_vendedores: 0 agency, 1 name, 2 surname, 3
    // cedula, 4–5 addresses, 6–9 phones, 10 bank, 11 account, 12–16 and 17–21 the references
    // (address before telephone), 22–23 empty, 24 modo, 25 token. The delete in DatosVende relies
    // on index 3 and index 24.
    const gvb::SqlArgs args{agencia,
                            nombre->text(),
                            apellido->text(),
                            cedula->text(),
                            direccion->text(),
                            direccionPersonal->text(),
                            telefono1->text(),
                            telefono2->text(),
                            telefono3->text(),
                            telefono4->text(),
                            banco,
                            cuenta->text(),
                            ref1Nombre->text(),
                            ref1Apellido->text(),
                            ref1Direccion->text(),
                            ref1Telefono->text(),
                            ref1Tiempo->text(),
                            ref2Nombre->text(),
                            ref2Apellido->text(),
                            ref2Direccion->text(),
                            ref2Telefono->text(),
                            ref2Tiempo->text(),
                            QString(),
                            QString(),
                            modo->text(),
                            gvb::identity::kToken};
    const gvb::Outcome out =
        d.function(gvb::Retry::Write, d.Query9, QStringLiteral("b_datos_vendedores"), args, QStringLiteral("datoven"));
    if (!out) {
        gvb::showFailure(out);
        return;
    }
    const QString datoven = out.value(QStringLiteral("datoven"));
    // Query9 is closed only after datoven has been read from it.
    d.Query9->Close();
    if (datoven == u"0") {
        ShowMessage(QStringLiteral("Error en Proceso..."));
        return;
    }
    if (datoven != u"1") return;   // no answer the server gives: nothing is said and nothing closes
    d.audit(QStringLiteral("Agrego datos del vendedor -> AGE:") + agencia + QStringLiteral("  Nombre:") +
            nombre->text() + QStringLiteral("  Apellido: ") + apellido->text() + QStringLiteral(" Cedula: ") +
            cedula->text() + QStringLiteral(" Direccion Local: ") + direccion->text() +
            QStringLiteral(" Direccion pers.:") + direccionPersonal->text() + QStringLiteral(" Telef1:") +
            telefono1->text() + QStringLiteral(" Telef2: ") + telefono2->text());
    ShowMessage(QStringLiteral("Proceso Exitoso..."));
    // Only a "1" answer sets mrOk, which ends the modal showing; the caller then reloads its grid.
    setModalResult(gvb::ui::mrOk);
}

void TfrmDatosVende1::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
