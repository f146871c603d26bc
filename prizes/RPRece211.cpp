#include "prizes/RPRece211.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using gvb::ui::ColumnKind;

TfrmRPRece211* frmRPRece211 = nullptr;

TfrmRPRece211::TfrmRPRece211(QWidget* parent)
    : ReportForm(parent),
      codAgencia(gvb::ui::named(new QLabel(this), QStringLiteral("codAgencia"))),
      nombreAgencia(gvb::ui::named(new QLabel(this), QStringLiteral("nombreAgencia"))),
      fechaTexto(gvb::ui::named(new QLabel(this), QStringLiteral("fecha"))),
      fecha2Texto(gvb::ui::named(new QLabel(this), QStringLiteral("fecha2"))),
      reso(gvb::ui::named(new QLabel(this), QStringLiteral("reso"))) {
    setCaption(QStringLiteral(".:: Reporte Ganadores ::."));
    reso->hide();
    auto* box = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Agencia :"), this));
    head->addWidget(codAgencia);
    head->addWidget(nombreAgencia, 1);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    head->addWidget(fechaTexto);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    head->addWidget(fecha2Texto);
    box->addLayout(head);

    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"fecha", "Fecha", ColumnKind::Date, 80},
                       {"nro_ticket", "Ticket", ColumnKind::Text, 80},
                       {"cod_loteria", "Loteria", ColumnKind::Text, 110},
                       {"nro", "Nro", ColumnKind::Text, 60},
                       {"signo", "Signo", ColumnKind::Text, 80},
                       {"monto", "Jugado", ColumnKind::Money, 80},
                       {"valor_pre", "Premio", ColumnKind::Money, 90},
                       {"estado", "Estado", ColumnKind::Text, 50},
                       {"fecha_pago", "Fecha Pago", ColumnKind::Text, 90},
                       {"libre", "", ColumnKind::Text, 0, {}, false}});
    box->addWidget(Tabla, 1);

    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    xb = gvb::ui::named(new QLabel(this), QStringLiteral("xb"));
    xn = gvb::ui::named(new QLabel(this), QStringLiteral("xn"));
    foot->addWidget(xb);
    foot->addWidget(xn);
    totals.bind({xb, xn});
    box->addLayout(foot);

    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [] {});
    cmdReporte->hide();
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    resize(820, 480);
}

TfrmRPRece211::~TfrmRPRece211() {
    if (frmRPRece211 == this) frmRPRece211 = nullptr;
}

void TfrmRPRece211::setInput(const gvb::rep::AgencyRangeInput& in) {
    codAgencia->setText(in.agency);
    nombreAgencia->setText(in.agencyName);
    fechaTexto->setText(gvb::rep::shortDate(in.fecha));
    fecha2Texto->setText(gvb::rep::shortDate(in.fecha2));
    reso->setText(in.subBank);
    xvm = in.kind;
}

void TfrmRPRece211::setXvmValue(int kind) {
    switch (static_cast<gvb::rep::SalesKind>(kind)) {
    case gvb::rep::SalesKind::All:
    case gvb::rep::SalesKind::Lotteries:
    case gvb::rep::SalesKind::Figures: xvm = static_cast<gvb::rep::SalesKind>(kind); return;
    }
    throw std::logic_error("TfrmRPRece211: no sales kind " + std::to_string(kind));
}

QString TfrmRPRece211::statement(const TfrmData& d, const QString& bank, const QString& agency, const QDate& from,
                                 const QDate& to, gvb::rep::SalesKind kind) {
    return QStringLiteral(
               "SELECT codigo_age,cualnombre(codigo_age) as nombre,nro_ticket,cod_loteria,numero,signo,"
               "round(monto,2) as monto,round(valor_pre,2) as valor_pre,estado,fecha_pago,fecha,"
               "sig_lot(cod_loteria) as sigo from premios_agencia where fecha>=") +
           d.Q(from) + QStringLiteral(" and fecha<=") + d.Q(to) + QStringLiteral(" and codigo_ban=") + d.Q(bank) +
           QStringLiteral(" and codigo_age=") + d.Q(agency) + gvb::rep::salesKindCondition(kind) +
           gvb::rep::userLotteriesCondition(d) + QStringLiteral(" order by codigo_age,nro_ticket,cod_loteria,numero");
}

QString TfrmRPRece211::statement() const {
    auto day = [](const QLabel* l) { return QDate::fromString(gvb::rep::isoOfShortDate(l->text()), Qt::ISODate); };
    return statement(data(), reso->text(), codAgencia->text(), day(fechaTexto), day(fecha2Texto), xvm);
}

void TfrmRPRece211::FormShow() {
    TfrmData& d = data();
    for (const char* c : {"monto", "valor_pre"}) Tabla->Columns(Tabla->ColumnOf(QLatin1String(c))).setFormat(d.formato);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement());
    Limpiar();
    gvb::Query* q = rows(r, gvb::rep::kNoExistenPremios);
    if (!q) {
        if (r) closeSoon();   // no prize: the form goes away
        return;
    }
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("fecha"), row) = q->FieldByName(QStringLiteral("fecha")).AsDate();
        Tabla->Cells(QStringLiteral("nro_ticket"), row) = q->FieldByName(QStringLiteral("nro_ticket")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("cod_loteria"), row) = q->FieldByName(QStringLiteral("cod_loteria")).AsString().toUpper();
        // valida4 answers the number's and the sign's labels joined by "*".
        const QString label = d.valida4(q->FieldByName(QStringLiteral("numero")).AsString(),
                                        q->FieldByName(QStringLiteral("signo")).AsString(),
                                        q->FieldByName(QStringLiteral("sigo")).AsString());
        const qsizetype star = label.indexOf(QLatin1Char('*'));
        Tabla->Cells(QStringLiteral("nro"), row) = star < 0 ? label : label.left(star);
        Tabla->Cells(QStringLiteral("signo"), row) = star < 0 ? QString() : label.mid(star + 1);
        const gvb::Field pago = q->FieldByName(QStringLiteral("fecha_pago"));
        Tabla->Cells(QStringLiteral("fecha_pago"), row) = pago.IsNull() ? QString() : pago.AsString();
        totals.add(0, q->FieldByName(QStringLiteral("monto")).AsDecimal());
        totals.add(1, q->FieldByName(QStringLiteral("valor_pre")).AsDecimal());
    });
}

void TfrmRPRece211::closeSoon() {
    QTimer::singleShot(0, this, [this] { Close(); });
}

void TfrmRPRece211::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::TicketDetailInput in;
    in.codigo = codAgencia->text();
    in.agencia = nombreAgencia->text();
    in.fecha = Tabla->Cells(QStringLiteral("fecha"), row).AsDate();
    in.ticket = Tabla->text(QStringLiteral("nro_ticket"), row);
    in.bandera = QStringLiteral("N");
    gvb::rep::openTicketDetail(in);
}
