#include "network/Bancos.h"

#include "core/Identity.h"
#include "network/Banco_agre.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QLabel>
#include <QLineEdit>

TfrmBancos* frmBancos = nullptr;

namespace {

using gvb::ui::ColumnKind;

}  // namespace

TfrmBancos::TfrmBancos(QWidget* parent)
    : ListForm(parent, {QStringLiteral("frmBancos"),
                        QStringLiteral(".:: Cuentas Bancarias ::."),
                        QStringLiteral("Lista"),
                        {
                            {QStringLiteral("nombre_ban"), QStringLiteral("Banco"), ColumnKind::Text, 150},
                            {QStringLiteral("nro_cuenta"), QStringLiteral("Nro. Cuenta"), ColumnKind::Text, 150},
                            {QStringLiteral("nombre_cue"), QStringLiteral("Titular de la Cta."), ColumnKind::Text, 170},
                            {QStringLiteral("sucursal_ban"), QStringLiteral("Sucursal"), ColumnKind::Text, 110},
                            {QStringLiteral("telefono"), QStringLiteral("Telefono"), ColumnKind::Text, 100},
                            {QStringLiteral("contacto"), QStringLiteral("Contacto"), ColumnKind::Text, 110},
                            {QStringLiteral("correo"), QStringLiteral("Correo"), ColumnKind::Text, 150},
                            {QStringLiteral("elid"), QStringLiteral("elid"), ColumnKind::Text, 10, {}, false},
                            {QStringLiteral("elid_ban"), QStringLiteral("elid_ban"), ColumnKind::Text, 10, {}, false},
                        },
                        true,
                        QStringLiteral("Debe selecionar una Cuenta..."),
                        QSize(900, 420)}) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont bold = Lista->font();
    bold.setBold(true);
    Lista->setFont(bold);
}

TfrmBancos::~TfrmBancos() {
    if (frmBancos == this) frmBancos = nullptr;
}

gvb::Outcome TfrmBancos::read(TfrmData& d) {
    return d.select(gvb::Retry::Read, d.Query1,
                    QStringLiteral("SELECT * FROM banco_cuenta join banco on (banco_cuenta.id_ban=banco.id)"));
}

// The join holds two "id" columns: the account's comes first.
void TfrmBancos::fillRow(gvb::Query& q, int row) {
    Lista->Cells(QStringLiteral("elid"), row) = q.FieldByName(QStringLiteral("id")).AsString();
    Lista->Cells(QStringLiteral("elid_ban"), row) = q.FieldByName(QStringLiteral("id_ban")).AsString();
}

void TfrmBancos::openNew() {
    auto& e = gvb::ui::single<TfrmBanco_agre>();
    e.elido->setText(QStringLiteral("0"));
    e.baco->setText(QStringLiteral("1"));
    e.banco->setEnabled(true);
    e.nro_cue->setEnabled(true);
    e.audito->setText(QStringLiteral("Agrego "));
    for (QLineEdit* box : {e.nro_cue, e.nom_cue, e.sucursal, e.telefono, e.contacto, e.correo}) box->clear();
    e.ShowModal();
}

void TfrmBancos::openRow(int r) {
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
}

std::optional<TfrmBancos::Deletion> TfrmBancos::deletion(int r) {
    const QString id = Lista->text(QStringLiteral("elid"), r);
    const QString cuenta = Lista->text(QStringLiteral("nro_cuenta"), r);
    const QString banco = Lista->text(QStringLiteral("nombre_ban"), r);
    return Deletion{QStringLiteral("Esta seguro de eliminar: \r-La Cuenta # : ") + cuenta + QStringLiteral("\r") +
                        QStringLiteral(" Del ") + banco + QStringLiteral("\r"),
                    [=](TfrmData& d) {
                        ShowMessage(id + QStringLiteral(",eliminar"));
                        return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("banco_cuenta_mant"),
                                      {id, QStringLiteral("eliminar"), QString(), gvb::identity::bank(d), QString(),
                                       QString(), QString(), QString(), QString()});
                    },
                    QStringLiteral("Elimino la Cuenta -> ") + cuenta + QStringLiteral(" del ") + banco};
}
