#include "network/RPTTUsuarios.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "network/ReceiverReport.h"
#include "platform/Report.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmRPTTUsuarios* frmRPTTUsuarios = nullptr;

TfrmRPTTUsuarios::TfrmRPTTUsuarios(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRPTTUsuarios"));
    setCaption(QStringLiteral(".:: Usuarios de la Banca ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Receptor:"), xbr);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

TfrmRPTTUsuarios::~TfrmRPTTUsuarios() {
    if (frmRPTTUsuarios == this) frmRPTTUsuarios = nullptr;
}

void TfrmRPTTUsuarios::FormShow() {
    const TfrmData& d = data();
    cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
    xbr->setText(cLoteriar->text());
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
}

void TfrmRPTTUsuarios::xbrClick() { gvb::rreport::pick(data(), xbr, cLoteriar, XSQL, this); }

void TfrmRPTTUsuarios::buildReport(gvb::report::Report& r, const QString& bankName, const QString& receiver,
                                   const QString& time, const QString& date) {
    using gvb::report::Paper;
    r.title = QStringLiteral("Usuarios de la Banca");
    r.page = {Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;   // the preview shows even without a user
    auto& t = r.titleBand(26);
    t.label(0, 0, 196, bankName).bold().size(12).center();
    t.label(0, 7, 196, QStringLiteral("Usuarios de la Banca")).bold().size(10).center();
    t.label(0, 15, 18, QStringLiteral("Receptor:")).bold();
    t.label(18, 15, 60, receiver);
    t.label(80, 15, 28, QStringLiteral("Hora de Emisión:")).bold();
    t.label(108, 15, 22, time);
    t.label(132, 15, 30, QStringLiteral("Fecha de emisión:")).bold();
    t.label(162, 15, 34, date);
    auto& ch = r.columnHeader(7);
    ch.label(0, 0, 30, QStringLiteral("Cod. Agencia")).bold();
    ch.label(30, 0, 45, QStringLiteral("Nombre Usuario")).bold();
    ch.label(75, 0, 90, QStringLiteral("Nombre Completo")).bold();
    ch.label(165, 0, 31, QStringLiteral("Estado")).bold();
    ch.line(0, 5.5, 196);
    auto& dt = r.detail(5);
    dt.field(0, 0, 30, QStringLiteral("codigo_age"));
    dt.field(30, 0, 45, QStringLiteral("usuario_age"));
    dt.field(75, 0, 90, QStringLiteral("nombre_user"));
    dt.computed(165, 0, 31, [](const gvb::report::Row& row) {
        return QVariant(row.text(QStringLiteral("estado_age")) == u"A" ? QStringLiteral("Activado")
                                                                        : QStringLiteral("Desactivado"));
    });
}

QString TfrmRPTTUsuarios::statement(const TfrmData& d, const QString& receiver) {
    QString sql = QStringLiteral("SELECT codigo_age,usuario_age,nombre_user,estado_age FROM usuarios_agencia");
    if (!receiver.isEmpty())
        sql += QStringLiteral(" WHERE esmiag(CODigo_AGE,") + d.Q(receiver) + QStringLiteral(")=") + d.Q("SI");
    return sql + QStringLiteral(" order by codigo_age,usuario_age");
}

void TfrmRPTTUsuarios::cmdReporteClick() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    statement(d, gvb::rreport::chosenReceiver(cLoteriar->text())));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const gvb::report::DataSet rows = gvb::report::DataSet::fromResult(r.query()->resultSet());
    d.Query->Close();
    const auto stamp = gvb::rreport::issueStamp(d);
    if (!stamp) return;
    gvb::report::Report report;
    buildReport(report, d.NombreBanca, cLoteriar->text(), stamp->time, stamp->date);
    gvb::report::preview(report.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTTUsuarios::cmdCerrarClick() { Close(); }
