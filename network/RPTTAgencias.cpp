#include "network/RPTTAgencias.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "network/ReceiverReport.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmRPTTAgencias* frmRPTTAgencias = nullptr;

TfrmRPTTAgencias::TfrmRPTTAgencias(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRPTTAgencias"));
    setCaption(QStringLiteral("Consulta General de Agencias"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    cGrupo = named(new QComboBox(this), QStringLiteral("cGrupo"));   // pick-only
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Receptor:"), xbr);
    form->addRow(QStringLiteral("Grupo:"), cGrupo);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

TfrmRPTTAgencias::~TfrmRPTTAgencias() {
    if (frmRPTTAgencias == this) frmRPTTAgencias = nullptr;
}

void TfrmRPTTAgencias::FormShow() {
    TfrmData& d = data();
    cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
    xbr->setText(cLoteriar->text());
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);

    cGrupo->clear();
    cGrupo->addItem(gvb::scope::kAllItem);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9,
                                    gvb::scope::groupChoices(d, gvb::scope::GroupColumns::Code) +
                                        QStringLiteral(" order by grupo"));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::fillCombo(*cGrupo, *r.query(), {{QStringLiteral("grupo")}, {}, true});
    }
    cGrupo->setCurrentIndex(0);
}

void TfrmRPTTAgencias::xbrClick() { gvb::rreport::pick(data(), xbr, cLoteriar, XSQL, this); }

void TfrmRPTTAgencias::buildReport(gvb::report::Report& r, const QString& bankName, const QString& time,
                                   const QString& date) {
    using gvb::report::Paper;
    r.title = QStringLiteral("Consulta General de Agencias");
    r.page = {Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(24);
    ph.label(0, 0, 196, bankName + QStringLiteral(" Agencias")).bold().size(12).center();
    ph.label(0, 9, 28, QStringLiteral("Hora de Emisión:")).bold();
    ph.label(28, 9, 40, time);
    ph.label(126, 9, 30, QStringLiteral("Fecha de emisión:")).bold();
    ph.label(156, 9, 40, date);
    ph.label(0, 17, 25, QStringLiteral("Cod. Agencia")).bold();
    ph.label(25, 17, 60, QStringLiteral("Nombre")).bold();
    ph.label(85, 17, 80, QStringLiteral("Dirección")).bold();
    ph.label(165, 17, 31, QStringLiteral("Télefono")).bold();
    ph.line(0, 22.5, 196);
    auto& dt = r.detail(5);
    dt.field(0, 0, 25, QStringLiteral("codigo_age"));
    dt.field(25, 0, 60, QStringLiteral("nombre_age"));
    dt.field(85, 0, 80, QStringLiteral("direccion_age"));
    dt.field(165, 0, 31, QStringLiteral("telefono_age"));
}

QString TfrmRPTTAgencias::statement(const TfrmData& d, const QString& receiver, const QString& group) {
    QString sql = QStringLiteral("SELECT codigo_age,nombre_age,direccion_age,telefono_age FROM agencias_banca");
    QStringList where;
    if (!receiver.isEmpty())
        where << QStringLiteral("esmiag(CODigo_AGE,") + d.Q(receiver) + QStringLiteral(")=") + d.Q("SI");
    // A group narrows the list to the agencies whose group text names it ("/01/07/").
    if (!group.isEmpty()) where << QStringLiteral("b_cualgrupo(codigo_age,") + d.Q(group) + QStringLiteral(")=") + d.Q("SI");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" and "));
    return sql + QStringLiteral(" order by codigo_age");
}

void TfrmRPTTAgencias::cmdReporteClick() {
    TfrmData& d = data();
    const QString group = cGrupo->currentIndex() > 0 ? cGrupo->currentText() : QString();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    statement(d, gvb::rreport::chosenReceiver(cLoteriar->text()), group));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const gvb::report::DataSet rows = gvb::report::DataSet::fromResult(r.query()->resultSet());
    d.Query->Close();
    if (rows.empty()) {
        ShowMessage(QStringLiteral("No existen registros!!!"));
        return;
    }
    const auto stamp = gvb::rreport::issueStamp(d);
    if (!stamp) return;
    gvb::report::Report report;
    buildReport(report, d.NombreBanca, stamp->time, stamp->date);
    gvb::report::preview(report.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTTAgencias::cmdCerrarClick() { Close(); }
