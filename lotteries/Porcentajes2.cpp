#include "lotteries/Porcentajes2.h"

#include "core/Data.h"
#include "lotteries/Pmodificar2.h"
#include "lotteries/Porce_new2.h"
#include "lotteries/ValueFields.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QLabel>
#include <QPushButton>

TfrmPorcentajes2* frmPorcentajes2 = nullptr;

gvb::valores::ListSpec TfrmPorcentajes2::listSpec() {
    gvb::valores::ListSpec s;
    s.caption = QStringLiteral("...::: Porcentajes - Premios Receptores:::...");
    s.objectName = QStringLiteral("frmPorcentajes2");
    s.captions = gvb::valores::subBankCaptions();
    s.ownerHeader = QStringLiteral("Receptor");
    s.nameLabel = QStringLiteral("Nombre Receptoria:");
    s.state = gvb::valores::ListSpec::State::Last;
    s.stateName = QStringLiteral("tado");
    s.textValues = true;
    s.select = [](const gvb::lotset::Quote& Q, const QString& owner) {
        return QStringLiteral("select *,sig_lot(codigo_lot) as consigno from porcentaje_receptor where codigo_age=") +
               Q(owner);
    };
    s.ownerField = QStringLiteral("codigo_Age");
    s.lotteryField = QStringLiteral("codigo_lot");
    s.stateField = QStringLiteral("Estado_lot");
    s.valueFields = {"Valor_por", "Valor_Por_ter", "valor_gan", "Tope_Tri", "Tope_Ter", "Valor_Tri", "Valor_Ter",
                     "Valor_Pun", "Valor_Arr", "Valor_apr_tri", "Valor_Vol_tri", "Valor_Vol_ter", "Valor_esq_ter"};
    s.createRoutine = QStringLiteral("porc_rec_crea");
    s.fillsOnShow = true;
    s.create = gvb::valores::ListSpec::Create::OnlyAll;
    s.premiaHiding = true;
    s.ownLimitHiding = true;
    s.doubleClickOpens = true;
    s.copyTitle = QStringLiteral("Copiar desde otro Receptor");
    s.copyPrompt = QStringLiteral("Codigo del Receptor");
    s.copyCheck = QStringLiteral("esmirec");
    s.copySelect = QStringLiteral("select * from porcentaje_receptor where codigo_age=");
    s.copyRoutine = QStringLiteral("porc_rec_copiar");
    s.copyAudit = [](const QString& source, const QString& current) {
        return QStringLiteral("Modificar % y Premios Receptor: Se copiaron valores del Receptor -> ") + source +
               QStringLiteral(" para el -> ") + current;
    };
    s.excelPrefix = QStringLiteral("Porcentaje de Receptor ");
    return s;
}

TfrmPorcentajes2::TfrmPorcentajes2(QWidget* parent) : TValueList(listSpec(), parent) {}

TfrmPorcentajes2::~TfrmPorcentajes2() {
    if (frmPorcentajes2 == this) frmPorcentajes2 = nullptr;
}

void TfrmPorcentajes2::setCodigo(const QString& code) { Codigo->setText(code); }
void TfrmPorcentajes2::setNombre(const QString& name) { Nombre->setText(name); }

void TfrmPorcentajes2::openOne(int row) { openRowEditor(gvb::ui::single<TfrmPmodificar2>(), row); }

void TfrmPorcentajes2::openSet() { openSetEditor(gvb::ui::single<TfrmPorce_new2>()); }

void TfrmPorcentajes2::EliminarLoteria() {
    const int row = Tabla->SelectedRow();
    if (row < 0 || current().isEmpty()) return;
    TfrmData& d = data();
    const QString lottery = Tabla->text(QStringLiteral("Loteria"), row);
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: ") + u'\n' + QStringLiteral("-La Loteria:") + lottery))
        return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("DelPor02"), {current(), lottery});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(QStringLiteral("Modificar % y Premios Receptor Se elimino La Loteria:") + lottery);
    Rellenar(current());
}

void TfrmPorcentajes2::VaciarLoterias() {
    if (current().isEmpty()) return;
    TfrmData& d = data();
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: ") + u'\n' + QStringLiteral(" Todas las Loterias ")))
        return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("DelPor01"), {current()});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    Tabla->ClearRows();
    d.audit(QStringLiteral("Modificar % y Premios Receptor Se eliminaron Todas Las Loterias del : ") + current());
}
