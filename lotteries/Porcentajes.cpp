#include "lotteries/Porcentajes.h"

#include "core/Data.h"
#include "lotteries/Pmodificar.h"
#include "lotteries/Porcen_new.h"
#include "lotteries/ValueFields.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

TfrmPorcentajes* frmPorcentajes = nullptr;

gvb::valores::ListSpec TfrmPorcentajes::listSpec() {
    gvb::valores::ListSpec s;
    s.caption = QStringLiteral("...::: Porcentajes - Premios :::...");
    s.objectName = QStringLiteral("frmPorcentajes");
    s.captions = gvb::valores::agencyCaptions();
    s.ownerHeader = QStringLiteral("Agencia");
    s.state = gvb::valores::ListSpec::State::AfterLottery;
    s.stateName = QStringLiteral("Estado");
    s.select = [](const gvb::lotset::Quote& Q, const QString& owner) {
        return QStringLiteral(
                   "SELECT codigo_age as Agencia, codigo_lot as Lotería, estado_lot as Estado, valor_por as Porcentaje, "
                   "valor_por_ter as Porceter,valor_gan as ganaper,tope_tri as Tope_Triple, tope_ter as Tope_Terminal, "
                   "valor_tri as Val_Triple, valor_ter as Val_Terminal, valor_pun as Val_Punta, valor_arr as Val_Arriba, "
                   "valor_apr_tri as Val_Apotri,valor_vol_tri as Vvoltri, valor_vol_ter as Vvolter, valor_esq_ter as "
                   "Vesqter, sig_lot(codigo_lot) as consigno FROM porcentaje_agencia WHERE codigo_age=") +
               Q(owner);
    };
    s.ownerField = QStringLiteral("Agencia");
    s.lotteryField = QStringLiteral("Lotería");
    s.stateField = QStringLiteral("Estado");
    s.valueFields = {"Porcentaje", "Porceter", "ganaper", "Tope_Triple", "Tope_Terminal", "Val_Triple", "Val_Terminal",
                     "Val_Punta", "Val_Arriba", "Val_Apotri", "Vvoltri", "Vvolter", "Vesqter"};
    s.createRoutine = QStringLiteral("porc_agen_crea");
    s.create = gvb::valores::ListSpec::Create::OncePerShowing;
    s.ownLimitHiding = true;
    s.copyTitle = QStringLiteral("Copiar desde otra agencia");
    s.copyPrompt = QStringLiteral("Codigo de la Agencia");
    s.copyCheck = QStringLiteral("esmiag");
    s.copySelect = QStringLiteral("SELECT * FROM porcentaje_agencia WHERE codigo_age=");
    s.copyRoutine = QStringLiteral("porc_age_copiar");
    s.copyAudit = [](const QString& source, const QString& current) {
        return QStringLiteral("Modificar % y Premios: Se copiaron valores de la agencia -> ") + source +
               QStringLiteral(" para la -> ") + current;
    };
    s.excelPrefix = QStringLiteral("Porcentaje de Agencias ");
    return s;
}

TfrmPorcentajes::TfrmPorcentajes(QWidget* parent) : TValueList(listSpec(), parent) {
    using gvb::ui::named;
    auto* panel = named(new QGroupBox(this), QStringLiteral("Panel2"));
    auto* grid = new QGridLayout(panel);
    auto add = [&](const char* caption, const char* name, int row, int col) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), row, col);
        auto* value = named(new QLabel(QStringLiteral("0"), panel), QString::fromLatin1(name));
        gvb::ui::emphasisReadable(value, Qt::red);
        grid->addWidget(value, row, col + 1);
        return value;
    };
    Label27 = add("% Promedio Triples: ", "Label27", 0, 0);
    Label25 = add("% Promedio Terminales: ", "Label25", 0, 2);
    Label28 = add("% Promedio Gan Y Per: ", "Label28", 0, 4);
    Label29 = add("Promedio Premios sin Signo: ", "Label29", 1, 0);
    Label30 = add("Promedio Premios con Signo: ", "Label30", 1, 2);
    addPanel(panel);
}

TfrmPorcentajes::~TfrmPorcentajes() {
    if (frmPorcentajes == this) frmPorcentajes = nullptr;
}

void TfrmPorcentajes::setCodigo(const QString& code) { Codigo->setText(code); }
void TfrmPorcentajes::setNombre(const QString& name) { Nombre->setText(name); }

void TfrmPorcentajes::afterRows() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query2,
        QStringLiteral("SELECT b_age_avg_ter(codigo_age) as xter,b_age_avg_por(codigo_age) as xtri,b_age_avg_gan(codigo_age) "
                       "as xgan,b_age_avg_pre(codigo_age,") +
            d.Q("N") + QStringLiteral(") as xsin, b_age_avg_pre(codigo_age,") + d.Q("s") +
            QStringLiteral(") as xcon FROM agencias_banca WHERE codigo_age=") + d.Q(current()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (!q.Eof()) {
        const std::string mask = d.formato.toStdString();
        auto money = [&](const char* field) {
            return QString::fromStdString(gvb::formatFloat(mask, q.FieldByName(QString::fromLatin1(field)).AsDecimal()));
        };
        Label25->setText(money("xter"));
        Label27->setText(money("xtri"));
        Label28->setText(money("xgan"));
        Label29->setText(q.FieldByName(QStringLiteral("xsin")).AsString());
        Label30->setText(q.FieldByName(QStringLiteral("xcon")).AsString());
    }
    q.Close();
}

void TfrmPorcentajes::openOne(int row) {
    auto& e = gvb::ui::single<TfrmPmodificar>();
    e.voy->setText(QStringLiteral("M"));
    e.agencia->setText(Tabla->text(QStringLiteral("Owner"), row));
    e.loteria->setText(Tabla->text(QStringLiteral("Loteria"), row));
    e.cLoteria->hide();
    e.Label11->show();
    e.ccEstado->show();
    e.ccEstado->setCurrentIndex(Tabla->text(QStringLiteral("Estado"), row) == u"A" ? 0 : 1);
    e.fields->setTexts(rowFields(row));
    e.ShowModal();
}

void TfrmPorcentajes::openSet() {
    auto& e = gvb::ui::single<TfrmPorcen_new>();
    e.cCodigo->setText(Codigo->text());
    e.cNombre->setText(Nombre->text());
    e.xboto->setText(gvb::valores::xbotoOf(filterRadio()));
    e.ShowModal();
    Rellenar(current());
}

void TfrmPorcentajes::EliminarLoteria() {
    const int row = Tabla->SelectedRow();
    if (row < 0 || current().isEmpty()) return;
    TfrmData& d = data();
    const QString lottery = Tabla->text(QStringLiteral("Loteria"), row);
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: ") + u'\n' + QStringLiteral("-La Loteria:") + lottery))
        return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("DelPorAge02"), {current(), lottery});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    cp1 = QStringLiteral("Modificar % y Premios Se elimino La Loteria:") + lottery;
    d.audit(cp1);
    Rellenar(current());
}

void TfrmPorcentajes::VaciarLoterias() {
    if (current().isEmpty()) return;
    TfrmData& d = data();
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: ") + u'\n' + QStringLiteral(" Todas las Loterias ")))
        return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("DelPorAge01"), {current()});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    Tabla->ClearRows();
    cp1 = QStringLiteral("Modificar % y Premios Agencia: '") + current() + QStringLiteral("'Se eliminaron Todas Las Loterias");
    d.audit(cp1);
}
