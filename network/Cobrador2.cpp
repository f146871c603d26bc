/*
 * Edits one collector and builds the collector orders. The caller sets lavaca and MISION before
 * ShowModal. MISION 2 loads the collector whose code lavaca holds and locks the code; any other
 * value starts a blank entry set to Activo. Aceptar sends agregar or modificar through
 * bl_cobradores, which packs its arguments into a CollectorRequest; send then runs CALL
 * bl_cobradores with that request as JSON. send is static, so TfrmCobrador calls it directly for
 * its device and unblock orders.
 */
#include "network/Cobrador2.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCobrador2* frmCobrador2 = nullptr;

namespace {
// Column lengths of cobrador_banca and what the server accepts.
constexpr int kCobrador2CodeLength = 10;
constexpr int kCobrador2NameLength = 100;
constexpr int kCobrador2AddressLength = 500;
constexpr int kCobrador2PhoneLength = 50;
constexpr int kCobrador2PasswordLength = 100;
}  // namespace

TfrmCobrador2::TfrmCobrador2(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCobrador2"));
    setCaption(QStringLiteral(".:: Cobrador ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(420, 360);

    lavaca = named(new QLabel(this), QStringLiteral("lavaca"));
    lavaca->hide();
    // Shows lavaca beside the code box; for a new collector the list passes its Receptor text
    // here.
    codigoDado = named(new QLabel(this), QStringLiteral("codigoDado"));
    cCobrador = named(new QLineEdit(this), QStringLiteral("cCobrador"));
    cCobrador->setMaxLength(kCobrador2CodeLength);
    NomCobrador = named(new QLineEdit(this), QStringLiteral("NomCobrador"));
    NomCobrador->setMaxLength(kCobrador2NameLength);
    Apecobrador = named(new QLineEdit(this), QStringLiteral("Apecobrador"));
    Apecobrador->setMaxLength(kCobrador2NameLength);
    DirCobrador = named(new gvb::ui::Memo(this), QStringLiteral("DirCobrador"));
    DirCobrador->setMaxLength(kCobrador2AddressLength);
    Tlfcobrador = named(new QLineEdit(this), QStringLiteral("Tlfcobrador"));
    Tlfcobrador->setMaxLength(kCobrador2PhoneLength);
    clave = named(new QLineEdit(this), QStringLiteral("clave"));
    clave->setEchoMode(QLineEdit::Password);
    clave->setMaxLength(kCobrador2PasswordLength);
    estado = named(new QComboBox(this), QStringLiteral("estado"));
    // Item order matters: FormShow maps A and D to indexes 0 and 1, and Aceptar sends the first
    // letter of the chosen item.
    estado->addItems({QStringLiteral("Activo"), QStringLiteral("Desactivo")});

    auto* fields = new QFormLayout;
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(cCobrador, 1);
    codeRow->addWidget(codigoDado);
    fields->addRow(QStringLiteral("Codigo:"), codeRow);
    fields->addRow(QStringLiteral("Nombre:"), NomCobrador);
    fields->addRow(QStringLiteral("Apellidos:"), Apecobrador);
    fields->addRow(QStringLiteral("Dirección:"), DirCobrador);
    fields->addRow(QStringLiteral("Telefono:"), Tlfcobrador);
    fields->addRow(QStringLiteral("Clave  : "), clave);
    fields->addRow(QStringLiteral("Estado :"), estado);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addLayout(buttons.layout());
}

TfrmCobrador2::~TfrmCobrador2() {
    if (frmCobrador2 == this) frmCobrador2 = nullptr;
}

void TfrmCobrador2::FormShow() {
    // codigoDado and labaca are taken from lavaca at each showing, so the caller must set lavaca
    // first.
    codigoDado->setText(lavaca->text() + QLatin1Char(' '));
    labaca = lavaca->text();
    cCobrador->setText(labaca);
    // The password is never carried from one showing to the next: empty keeps the stored one.
    clave->clear();
    NomCobrador->clear();
    Apecobrador->clear();
    DirCobrador->clear();
    Tlfcobrador->clear();
    // Any MISION other than 2 is treated as a new collector: the code is editable and emptied, and
    // estado is Activo.
    if (MISION != 2) {
        cCobrador->setEnabled(true);
        cCobrador->clear();
        estado->setCurrentIndex(0);
        return;
    }
    cCobrador->setEnabled(false);
    // No state is selected until the stored JSON gives A or D; any other value leaves it empty.
    estado->setCurrentIndex(-1);
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT * FROM cobrador_banca WHERE codigo_cob=") + d.Q(labaca));
    // On a failure the fields stay empty and the form stays shown.
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // With no matching row, the fields stay empty.
    if (!q.Eof()) {
        NomCobrador->setText(q.FieldByName(QStringLiteral("nombres_cob")).AsString());
        Apecobrador->setText(q.FieldByName(QStringLiteral("apellidos_cob")).AsString());
        DirCobrador->setText(q.FieldByName(QStringLiteral("direccion_cob")).AsString());
        Tlfcobrador->setText(q.FieldByName(QStringLiteral("telefono_cob")).AsString());
        const gvb::json::Reader data(q.FieldByName(QStringLiteral("cobrador_data")).AsString());
        const QString state = data.text(QStringLiteral("estado"));
        // For example, cobrador_data {"estado":"D"} selects Desactivo.
        if (state == u"A") estado->setCurrentIndex(0);
        else if (state == u"D") estado->setCurrentIndex(1);
    }
    d.Query->Close();
}

gvb::Outcome TfrmCobrador2::send(TfrmData& d, const gvb::json::CollectorRequest& request) {
    // Closed before its SQL is replaced, because the same query object may still hold an earlier
    // result.
    d.Query->Close();
    d.Query->SQL.Clear();
    d.Query->SQL.Add(QStringLiteral("CALL bl_cobradores(:p_json)"));
    // The whole request goes as one JSON parameter built by collectorRequest.
    d.Query->setParam(QStringLiteral("p_json"), gvb::json::collectorRequest(request));
    // Runs with the write retry; each caller closes d.Query after a success.
    return d.run(gvb::Retry::Write, d.Query);
}

gvb::Outcome TfrmCobrador2::bl_cobradores(const QString& usu, const QString& ban, const QString& tok,
                                          const QString& orden, const QString& codigo, const QString& clave_,
                                          const QString& nombres, const QString& apellidos, const QString& direccion,
                                          const QString& telefono, const QString& estado_, const QString&) {
    gvb::json::CollectorRequest c;
    c.usu = usu;
    c.ban = ban;
    c.tok = tok;
    c.orden = orden;
    c.cobradorusu = codigo;
    c.clave = clave_;
    c.nombre = nombres;
    c.apellido = apellidos;
    c.direccion = direccion;
    c.telefono = telefono;
    c.estado = estado_;
    // The currency is taken from data().BMONEDA.
    c.moneda = data().BMONEDA;
    return send(data(), c);
}

void TfrmCobrador2::cmdAceptarClick() {
    TfrmData& d = data();
    // MISION 2 sends modificar; any other value sends agregar.
    const QString orden = MISION == 2 ? QStringLiteral("modificar") : QStringLiteral("agregar");
    const gvb::Outcome r =
        bl_cobradores(gvb::identity::cheuser2(d), gvb::identity::bank(d), gvb::identity::token(d), orden,
                      cCobrador->text(), clave->text(), NomCobrador->text(), Apecobrador->text(), DirCobrador->Text(),
                      Tlfcobrador->text(), estado->currentText().left(1), d.BMONEDA);
    // On failure the dialog stays open with the typed values, so the user can correct them and
    // retry.
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.Query->Close();
    // Only a successful order closes the dialog, with Ok.
    setModalResult(gvb::ui::mrOk);
}
