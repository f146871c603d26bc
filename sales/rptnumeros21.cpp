#include "sales/rptnumeros21.h"

#include "core/Data.h"
#include "core/FormFields.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

Tfrmrptnumeros21* frmrptnumeros21 = nullptr;

Tfrmrptnumeros21::Tfrmrptnumeros21(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmrptnumeros21"));
    setCaption(QStringLiteral(".:: Listado de Tickest con Nros ::."));
    resize(720, 480);

    merata2 = named(new QLabel(this), QStringLiteral("merata2"));
    mero = named(new QLabel(this), QStringLiteral("mero"));
    reso = named(new QLabel(this), QStringLiteral("reso"));
    fecha = named(new QLabel(this), QStringLiteral("fecha"));
    signo = named(new QLabel(this), QStringLiteral("signo"));
    auto* top = new QHBoxLayout;
    top->addWidget(merata2);
    top->addWidget(new QLabel(QStringLiteral("Numero:"), this));
    top->addWidget(mero);
    top->addWidget(signo);
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    top->addWidget(reso);
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
    top->addWidget(fecha);
    top->addStretch();

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({{"resi", "Receptor", ColumnKind::Text, 90},
                       {"cod_agencia", "Codigo Age", ColumnKind::Text, 90},
                       {"nombre", "Agencia", ColumnKind::Text, 200},
                       {"nro_ticket", "Nro. Ticket", ColumnKind::Integer, 90},
                       {"monto", "Monto", ColumnKind::Money, 100, "#,##0.00"},
                       {"hora", "Hora", ColumnKind::Text, 80}});
    Tabla->setRowSelect(true);

    xn = named(new QLabel(this), QStringLiteral("xn"));
    totals.bind({xn});
    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("Totales :"), this));
    buttons.addWidget(xn);
    buttons.stretch();
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

Tfrmrptnumeros21::~Tfrmrptnumeros21() {
    if (frmrptnumeros21 == this) frmrptnumeros21 = nullptr;
}

void Tfrmrptnumeros21::FormShow() { Rellenar(gvb::rep::kList); }

QDate Tfrmrptnumeros21::day() const { return QDate::fromString(fecha->text(), QStringLiteral("dd/MM/yyyy")); }

QString Tfrmrptnumeros21::statement(const TfrmData& d, const QString& number, const QString& lottery,
                                    const QString& receiver, const QDate& day) {
    const QString t = gvb::rep::ticketLinesTable(day, d.SDate());
    QString sql = QStringLiteral("SELECT cualbanca(") + t + QStringLiteral(".cod_agencia) as resi,") + t +
                  QStringLiteral(".cod_agencia,") + t + QStringLiteral(".nro_ticket,") + t +
                  QStringLiteral(".monto,tickets.hora as hora,agencias_banca.nombre_age as nombre,"
                                 "agencias_banca.codigo_ban,") +
                  t + QStringLiteral(".anulado FROM ") + t + QStringLiteral(" INNER JOIN tickets ON (") + t +
                  QStringLiteral(".nro_ticket = tickets.nro_ticket) AND (") + t +
                  QStringLiteral(".cod_agencia = tickets.cod_agencia) INNER JOIN agencias_banca ON ") + t +
                  QStringLiteral(".cod_agencia = agencias_banca.codigo_age WHERE (") + t +
                  QStringLiteral(".numero = ") + d.Q(number) + QStringLiteral(") AND ") + t +
                  QStringLiteral(".fecha=") + d.Q(day) + QStringLiteral(" AND ") + t + QStringLiteral(".anulado=") +
                  d.Q("N") + QStringLiteral(" AND ") + t + QStringLiteral(".cod_loteria = ") + d.Q(lottery);
    const QString code = TfrmData::mino(receiver);
    if (code != gvb::scope::kAllItem)
        sql += QStringLiteral(" AND EsMiAg(codigo_age,") + d.Q(code) + QStringLiteral(")=") + d.Q("SI");
    return sql + QStringLiteral(" ORDER BY tickets.hora");
}

void Tfrmrptnumeros21::Rellenar(const QString& mode) {
    TfrmData& d = data();
    // A one-character number is the form's own: "0" is the zero animal, played as "90".
    if (mero->text().size() == 1) mero->setText(TfrmData::cambio_nro(mero->text()));
    Limpiar();
    const QDate played = day();
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query,
                                  statement(d, mero->text(), merata2->text(), reso->text(), played)),
                         gvb::rep::kNoExistenDatosLower);
    // Empty, or its failure shown: the form never stays open without rows. It closes once its modal
    // loop runs (a dialog hidden while it is being shown would leave that loop waiting).
    if (!q) {
        QTimer::singleShot(0, this, [this] { Close(); });
        return;
    }
    if (mode == gvb::rep::kPrint) {
        const gvb::report::DataSet set = gvb::report::DataSet::fromResult(q->resultSet());
        q->Close();
        gvb::Decimal total;
        for (int i = 0; i < set.rowCount(); ++i) total += gvb::report::Row(&set, i).number(QStringLiteral("monto"));
        const auto h = gvb::rep::PrintHeader::of(d, QString());
        gvb::report::Report report;
        buildReport(report, {d.NombreBanca, h.time, gvb::rep::shortDate(h.issued), mero->text(), fecha->text(),
                             gvb::rep::money(total), d.formato});
        gvb::report::preview(report.layout(set), gvb::report::PreviewWindow::Maximized, this);
        Close();
        return;
    }
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("nombre"), row) = q->FieldByName(QStringLiteral("nombre")).AsString().toUpper();
        totals.add(0, q->FieldByName(QStringLiteral("monto")).AsDecimal());
    });
}

void Tfrmrptnumeros21::addPrintTop(gvb::report::Band& ph, const QString& bankName, const QString& time,
                                   const QString& issued, const QString& number, const QString& played) {
    ph.label(0, 0, 196, bankName).bold().size(12).center();
    ph.label(0, 7, 28, QStringLiteral("Hora de Emisión:")).bold();
    ph.label(28, 7, 30, time);
    ph.label(126, 7, 30, QStringLiteral("Fecha de emisión:")).bold();
    ph.label(156, 7, 40, issued);
    ph.label(0, 12, 18, QStringLiteral("Numero:")).bold();
    ph.label(18, 12, 40, number);
    ph.label(126, 12, 30, QStringLiteral("Jugado el dia:")).bold();
    ph.label(156, 12, 40, played);
}

void Tfrmrptnumeros21::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    r.title = QStringLiteral("Listado de Tickets con Numeros");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(24);
    Tfrmrptnumeros21::addPrintTop(ph, t.bankName, t.time, t.issued, t.number, t.played);
    ph.label(0, 18, 30, QStringLiteral("Cod. Agencia")).bold();
    ph.label(30, 18, 80, QStringLiteral("Agencia")).bold();
    ph.label(110, 18, 25, QStringLiteral("Ticket")).bold().right();
    ph.label(135, 18, 35, QStringLiteral("Monto")).bold().right();
    ph.label(176, 18, 20, QStringLiteral("Hora")).bold();
    ph.line(0, 23, 196);
    const QString mask = t.mask;
    auto& dt = r.detail(5);
    dt.field(0, 0, 30, QStringLiteral("cod_agencia")).upper();
    dt.field(30, 0, 80, QStringLiteral("nombre")).upper();
    dt.field(110, 0, 25, QStringLiteral("nro_ticket")).right();
    dt.field(135, 0, 35, QStringLiteral("monto")).mask(mask).right();
    dt.field(176, 0, 20, QStringLiteral("hora"));
    auto& s = r.summary(8);
    s.line(0, 1, 196);
    s.label(100, 2, 35, QStringLiteral("Total :")).bold().right();
    s.label(137, 2, 59, t.total + QStringLiteral(" Bs.")).bold();
}

void Tfrmrptnumeros21::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::TicketDetailInput input;
    input.codigo = Tabla->text(QStringLiteral("cod_agencia"), row);
    input.agencia = Tabla->text(QStringLiteral("nombre"), row);
    input.fecha = day();
    input.ticket = Tabla->text(QStringLiteral("nro_ticket"), row);
    input.bandera = QStringLiteral("N");   // a list of plays is no place to annul a ticket
    gvb::rep::openTicketDetail(input);
    gvb::forms::setField(gvb::forms::form(gvb::rep::kTicketDetailClass), "bandera", QStringLiteral("S"));
}
