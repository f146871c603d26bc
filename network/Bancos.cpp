#include "network/Bancos.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "network/Banco_agre.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmBancos* frmBancos = nullptr;

namespace {

const QString kBancosList = QStringLiteral("SELECT * FROM banco_cuenta join banco on (banco_cuenta.id_ban=banco.id)");
const QString kBancosNoRow = QStringLiteral("Debe selecionar una Cuenta...");

}  // namespace

TfrmBancos::TfrmBancos(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmBancos"));
    setCaption(QStringLiteral(".:: Cuentas Bancarias ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(900, 420);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("nombre_ban"), QStringLiteral("Banco"), ColumnKind::Text, 150},
        {QStringLiteral("nro_cuenta"), QStringLiteral("Nro. Cuenta"), ColumnKind::Text, 150},
        {QStringLiteral("nombre_cue"), QStringLiteral("Titular de la Cta."), ColumnKind::Text, 170},
        {QStringLiteral("sucursal_ban"), QStringLiteral("Sucursal"), ColumnKind::Text, 110},
        {QStringLiteral("telefono"), QStringLiteral("Telefono"), ColumnKind::Text, 100},
        {QStringLiteral("contacto"), QStringLiteral("Contacto"), ColumnKind::Text, 110},
        {QStringLiteral("correo"), QStringLiteral("Correo"), ColumnKind::Text, 150},
        {QStringLiteral("elid"), QStringLiteral("elid"), ColumnKind::Text, 10, {}, false},
        {QStringLiteral("elid_ban"), QStringLiteral("elid_ban"), ColumnKind::Text, 10, {}, false},
    });
    QFont bold = Lista->font();
    bold.setBold(true);
    Lista->setFont(bold);

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdModificar =
        buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
}

TfrmBancos::~TfrmBancos() {
    if (frmBancos == this) frmBancos = nullptr;
}

void TfrmBancos::FormShow() { Rellenar(); }

void TfrmBancos::Rellenar() {
    if (!frmData) throw std::logic_error("TfrmBancos: there is no data module");
    TfrmData& d = *frmData;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, kBancosList);
    if (!r) {
        Lista->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // The join holds two "id" columns: the account's comes first.
    gvb::fillGrid(*Lista, q, [&](int row) {
        Lista->Cells(QStringLiteral("elid"), row) = q.FieldByName(QStringLiteral("id")).AsString();
        Lista->Cells(QStringLiteral("elid_ban"), row) = q.FieldByName(QStringLiteral("id_ban")).AsString();
    });
}

void TfrmBancos::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmBanco_agre>();
    e.elido->setText(QStringLiteral("0"));
    e.baco->setText(QStringLiteral("1"));
    e.banco->setEnabled(true);
    e.nro_cue->setEnabled(true);
    e.audito->setText(QStringLiteral("Agrego "));
    for (QLineEdit* box : {e.nro_cue, e.nom_cue, e.sucursal, e.telefono, e.contacto, e.correo}) box->clear();
    e.ShowModal();
    Rellenar();
}

void TfrmBancos::cmdModificarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) {
        ShowMessage(kBancosNoRow);
        return;
    }
    auto& e = gvb::ui::single<TfrmBanco_agre>();
    e.baco->setText(Lista->text(QStringLiteral("elid_ban"), r));
    e.banco->setEnabled(false);
    e.nro_cue->setEnabled(false);
    e.audito->setText(QStringLiteral("Modifico "));
    e.nro_cue->setText(Lista->text(QStringLiteral("nro_cuenta"), r));
    e.nom_cue->setText(Lista->text(QStringLiteral("nombre_cue"), r));
    e.sucursal->setText(Lista->text(QStringLiteral("sucursal_ban"), r));
    e.telefono->setText(Lista->text(QStringLiteral("telefono"), r));
    e.contacto->setText(Lista->text(QStringLiteral("contacto"), r));
    e.correo->setText(Lista->text(QStringLiteral("correo"), r));
    e.elido->setText(Lista->text(QStringLiteral("elid"), r));
    e.ShowModal();
    Rellenar();
}

void TfrmBancos::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) {
        ShowMessage(kBancosNoRow);
        return;
    }
    const QString id = Lista->text(QStringLiteral("elid"), r);
    const QString cuenta = Lista->text(QStringLiteral("nro_cuenta"), r);
    const QString banco = Lista->text(QStringLiteral("nombre_ban"), r);
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: \r-La Cuenta # : ") + cuenta + QStringLiteral("\r") +
                     QStringLiteral(" Del ") + banco + QStringLiteral("\r"),
                 gvb::ui::Icon::Question, true))
        return;
    ShowMessage(id + QStringLiteral(",eliminar"));
    TfrmData& d = *frmData;
    const gvb::Outcome out =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("banco_cuenta_mant"),
               {id, QStringLiteral("eliminar"), QString(), gvb::identity::bank(d), QString(), QString(), QString(),
                QString(), QString()});
    if (!out) {
        gvb::showFailure(out);   // refused or lost: the account is still there, and so is its row
        return;
    }
    d.Query1->Close();
    Lista->DeleteRow(r);   // the list is not read again
    d.audit(QStringLiteral("Elimino la Cuenta -> ") + cuenta + QStringLiteral(" del ") + banco);
}

void TfrmBancos::cmdCerrarClick() { Close(); }
