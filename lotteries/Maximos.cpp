#include "lotteries/Maximos.h"

#include "core/Data.h"
#include "lotteries/Mmodificar.h"
#include "lotteries/Porce_new3.h"
#include "lotteries/ValueFields.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QLabel>
#include <QPushButton>

TfrmMaximos* frmMaximos = nullptr;

gvb::valores::ListSpec TfrmMaximos::listSpec() {
    gvb::valores::ListSpec s;
    s.caption = QStringLiteral("...::: Maximos - Premios :::...");
    s.objectName = QStringLiteral("frmMaximos");
    s.captions = gvb::valores::maximaCaptions();
    s.ownerHeader = QStringLiteral("Agencia");
    s.nameLabel = QStringLiteral("Nombre Receptoria:");
    s.ownerShown = true;
    s.state = gvb::valores::ListSpec::State::None;
    s.select = [](const gvb::lotset::Quote& Q, const QString& owner) {
        return QStringLiteral("select *,sig_lot(codigo_lot) as consigno from maximos_receptor where codigo_ban=") + Q(owner);
    };
    s.ownerField = QStringLiteral("codigo_ban");
    s.lotteryField = QStringLiteral("codigo_lot");
    s.valueFields = {"Valor_por", "Valor_Por_ter", "Valor_gan", "Tope_Tri", "Tope_Ter", "Valor_Tri", "Valor_Ter",
                     "Valor_Pun", "Valor_Arr", "Valor_apr_tri", "Valor_Vol_tri", "Valor_Vol_ter", "Valor_esq_ter"};
    s.createRoutine = QStringLiteral("porc_max_crea");
    s.fillsOnShow = true;
    s.create = gvb::valores::ListSpec::Create::OnlyAll;
    s.doubleClickOpens = true;
    s.copyTitle = QStringLiteral("Copiar desde otra Receptoria");
    s.copyPrompt = QStringLiteral("Codigo de la Receptoria");
    // The source must hang under the console's bank, as for the percentages' copy.
    s.copyCheck = QStringLiteral("esmirec");
    s.copySelect = QStringLiteral("select * from maximos_receptor where codigo_ban=");
    s.copyRoutine = QStringLiteral("porc_max_copiar");
    s.copyAudit = [](const QString& source, const QString& current) {
        return QStringLiteral("Modificar Maximos: Se copiaron valores del Receptor -> ") + source +
               QStringLiteral(" para el -> ") + current;
    };
    s.excelPrefix = QStringLiteral("Porcentaje de Maximos ");
    return s;
}

TfrmMaximos::TfrmMaximos(QWidget* parent) : TValueList(listSpec(), parent) {
    cmdEliminar = gvb::ui::named(new QPushButton(QStringLiteral("Eliminar"), this), QStringLiteral("cmdEliminar"));
    cmdEliminar->hide();
    on(cmdEliminar, &QPushButton::clicked, [this] { cmdEliminarClick(); });
    on(cmdAgregar, &QPushButton::clicked, [this] { cmdAgregarClick(); });
    on(cmdVaciar, &QPushButton::clicked, [this] { cmdVaciarClick(); });
}

TfrmMaximos::~TfrmMaximos() {
    if (frmMaximos == this) frmMaximos = nullptr;
}

void TfrmMaximos::setCodigo(const QString& code) { Codigo->setText(code); }
void TfrmMaximos::setNombre(const QString& name) { Nombre->setText(name); }

void TfrmMaximos::openOne(int row) { openRowEditor(gvb::ui::single<TfrmMmodificar>(), row); }

void TfrmMaximos::openSet() { openSetEditor(gvb::ui::single<TfrmPorce_new3>()); }

void TfrmMaximos::cmdAgregarClick() {
    if (!requireOwner()) return;
    auto& e = gvb::ui::single<TfrmMmodificar>();
    e.voy->setText(QStringLiteral("A"));
    e.lapre2->setText(lapre->text());
    e.agencia->setText(current());
    e.ShowModal();
}

void TfrmMaximos::cmdEliminarClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0 || Codigo->text().isEmpty()) return;
    TfrmData& d = data();
    const QString lottery = Tabla->text(QStringLiteral("Loteria"), row);
    if (!Confirm(QStringLiteral("Advertencia"),
                 QStringLiteral("Esta seguro de eliminar: ") + u'\n' + QStringLiteral("-La Loteria:") + lottery))
        return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("DelMax02"), {Codigo->text(), lottery});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    Tabla->ClearRows();
    Rellenar(Codigo->text());
}

void TfrmMaximos::cmdVaciarClick() {
    if (current().isEmpty()) return;
    TfrmData& d = data();
    if (!Confirm(QStringLiteral("Advertencia"),
                 QStringLiteral("Esta seguro de eliminar: ") + u'\n' + QStringLiteral(" Todas las Loterias ")))
        return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("DelMax01"), {current()});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    Tabla->ClearRows();
    Label8->setText(QStringLiteral("0"));
}
