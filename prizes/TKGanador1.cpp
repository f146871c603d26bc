#include "prizes/TKGanador1.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Statement.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "prizes/WinningTicketsPrint.h"
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmTKGanador1* frmTKGanador1 = nullptr;

TfrmTKGanador1::TfrmTKGanador1(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmTKGanador1"));
    setCaption(QStringLiteral(".:: Tickets Ganadores Agencia ::."));
    reso = named(new QLabel(this), QStringLiteral("reso"));
    codo = named(new QLabel(this), QStringLiteral("codo"));
    nombre = named(new QLabel(this), QStringLiteral("nombre"));
    fecha = named(new QLabel(this), QStringLiteral("fecha"));
    fecha2 = named(new QLabel(this), QStringLiteral("fecha2"));
    clote = named(new QLabel(this), QStringLiteral("clote"));

    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Receptor :"), this), 0, 0);
    head->addWidget(reso, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Agencia :"), this), 0, 2);
    head->addWidget(codo, 0, 3);
    head->addWidget(nombre, 0, 4);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this), 1, 0);
    head->addWidget(fecha, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 1, 2);
    head->addWidget(fecha2, 1, 3);
    head->addWidget(clote, 1, 4);
    outer->addLayout(head);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"fecha", "Fecha", ColumnKind::Date, 80},
                       {"nro_ticket", "Ticket", ColumnKind::Text, 90},
                       {"premio", "Premio", ColumnKind::Money, 90},
                       {"dias", "Dias Diferencia", ColumnKind::Money, 90},
                       {"cliente", "Cliente", ColumnKind::Text, 180}});
    outer->addWidget(Tabla, 1);

    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    buttons.stretch();
    xnn = buttons.add(new QLabel(this), QStringLiteral("xnn"));
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmTKGanador1::~TfrmTKGanador1() {
    if (frmTKGanador1 == this) frmTKGanador1 = nullptr;
}

void TfrmTKGanador1::setInput(const QString& bank, const QString& agency, const QString& name, const QDate& from,
                              const QDate& to, const QString& state) {
    reso->setText(bank);
    codo->setText(agency);
    nombre->setText(name);
    from_ = from;
    to_ = to;
    fecha->setText(gvb::rep::shortDate(from));
    fecha2->setText(gvb::rep::shortDate(to));
    clote->setText(state);
}

QString TfrmTKGanador1::statement(const TfrmData& d, const QString& agency, const QDate& from, const QDate& to, bool paid) {
    // The age in days on the server's own clock.
    return QStringLiteral(
               "SELECT DATEDIFF(hoy(),fecha) as dias,fecha,nro_ticket,cliente,valor_pre as premio from "
               "premios_agencia where fecha >=") +
           d.Q(from) + QStringLiteral(" and fecha <=") + d.Q(to) + QStringLiteral(" and codigo_age=") + d.Q(agency) +
           QStringLiteral(" and estado=") + d.Q(paid ? QStringLiteral("C") : QStringLiteral("N")) +
           QStringLiteral(" ORDER by fecha,nro_ticket");
}

QString TfrmTKGanador1::statement() const {
    return statement(data(), codo->text(), from_, to_, clote->text() == QLatin1String("CANCELADOS"));
}

bool TfrmTKGanador1::fill() {
    TfrmData& d = data();
    Tabla->ClearRows();
    xnn->clear();
    for (const char* c : {"premio", "dias"}) Tabla->Columns(QString::fromLatin1(c)).setFormat(d.formato);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement());
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    if (!r.query() || r.query()->IsEmpty()) {
        if (r.query()) r.query()->Close();
        ShowMessage(gvb::rep::kNoExistenPremios);
        return false;
    }
    gvb::Query& q = *r.query();
    gvb::Decimal sum;
    // fillGrid closes the query afterwards; a print reads the rows again.
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("fecha"), row) = q.FieldByName(QStringLiteral("fecha")).AsDate();
        Tabla->Cells(QStringLiteral("nro_ticket"), row) = q.FieldByName(QStringLiteral("nro_ticket")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("dias"), row) = gvb::Decimal::fromInt(q.FieldByName(QStringLiteral("dias")).AsLargeInt());
        sum = sum + q.FieldByName(QStringLiteral("premio")).AsDecimal();
        xnn->setText(gvb::rep::money(sum));
    });
    return true;
}

void TfrmTKGanador1::FormShow() {
    // Without rows it closes itself once its modal loop runs (a close inside the showing would
    // leave the loop waiting for a window that is already gone).
    if (!fill()) QTimer::singleShot(0, this, [this] { if (isVisible()) Close(); });
}

void TfrmTKGanador1::cmdReporteClick() {
    TfrmData& d = data();
    if (!fill()) return;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement());
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const auto printed = gvb::report::DataSet::fromResult(r.query()->resultSet());
    r.query()->Close();
    gvb::report::Report rep;
    const PrintTexts t{d.NombreBanca,
                       gvb::rep::shortDate(d.SDate()),
                       d.NowTime().toString(QStringLiteral("HH:mm:ss")),
                       fecha->text(),
                       fecha2->text(),
                       reso->text(),
                       codo->text() + QLatin1Char(' ') + nombre->text(),
                       d.cheuser2,
                       clote->text()};
    buildReport(rep, t, d.formato);
    gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmTKGanador1::buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money) {
    auto& ph = gvb::prizes::winningTicketsHeader(r, 37, QStringLiteral("Consulta x Agencia"), {t.bankName, t.issued, t.time, t.user});
    ph.label(0, 15, 15, QStringLiteral("Desde:"));
    ph.label(15, 15, 25, t.from);
    ph.label(45, 15, 15, QStringLiteral("Hasta:"));
    ph.label(60, 15, 25, t.to);
    ph.label(0, 20, 15, QStringLiteral("Receptor:"));
    ph.label(15, 20, 40, t.receiver).elide();
    ph.label(60, 20, 15, QStringLiteral("Agencia:"));
    ph.label(75, 20, 120, t.agency).elide();
    ph.label(0, 25, 60, t.state).bold();
    ph.label(0, 31, 25, QStringLiteral("Fecha")).bold();
    ph.label(25, 31, 30, QStringLiteral("Ticket")).bold();
    ph.label(55, 31, 35, QStringLiteral("Monto del Premio")).bold().right();
    ph.label(95, 31, 35, QStringLiteral("Dias de Diferencia")).bold().right();
    ph.label(135, 31, 60, QStringLiteral("Cliente")).bold();
    auto& det = r.detail(5);
    det.field(0, 0, 25, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    det.field(25, 0, 30, QStringLiteral("nro_ticket")).upper();
    det.field(55, 0, 35, QStringLiteral("premio")).mask(money).right();
    det.field(95, 0, 35, QStringLiteral("dias")).right();
    det.field(135, 0, 60, QStringLiteral("cliente"));
    auto& sum = r.summary(6);
    sum.label(25, 0, 30, QStringLiteral("Totales:")).bold();
    sum.sum(55, 0, 35, QStringLiteral("premio")).mask(money).right();
}

void TfrmTKGanador1::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::TicketDetailInput in;
    in.codigo = codo->text();
    in.agencia = nombre->text();
    in.fecha = Tabla->Cells(QStringLiteral("fecha"), row).value().toDate();
    in.ticket = Tabla->text(QStringLiteral("nro_ticket"), row);
    gvb::rep::openTicketDetail(in);   // the detail's own rest value of bandera
}
