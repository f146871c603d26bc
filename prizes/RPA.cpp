#include "prizes/RPA.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Style.h"
#include "reports/DrillInputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmRPA* frmRPA = nullptr;

TfrmRPA::TfrmRPA(QWidget* parent)
    : ReportForm(parent),
      codigo(gvb::ui::named(new QLabel(this), QStringLiteral("codigo"))),
      fechaTexto(gvb::ui::named(new QLabel(this), QStringLiteral("fecha"))),
      total(gvb::ui::named(new QLabel(this), QStringLiteral("total"))) {
    setCaption(QStringLiteral(".:: Premios Agencia ::."));
    gvb::ui::textReadable(codigo, Qt::red);
    auto* box = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(codigo, 1);
    head->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
    head->addWidget(fechaTexto);
    box->addLayout(head);
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    // "Premio" holds the formatted amount and sorts as that text, highest first.
    Tabla->SetColumns({{"nro_ticket", "Nro Ticket", ColumnKind::Text, 100}, {"valor", "Premio", ColumnKind::Text, 110}});
    box->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("TOTAL :"), this));
    foot->addWidget(total);
    box->addLayout(foot);
    totals.bind({total});
    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [] {});
    cmdReporte->hide();
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    resize(320, 420);
}

TfrmRPA::~TfrmRPA() {
    if (frmRPA == this) frmRPA = nullptr;
}

QString TfrmRPA::statement(const TfrmData& d, const QString& agency, const QDate& day) {
    return QStringLiteral("select nro_ticket,sum(valor_pre) as valor from premios_agencia where fecha=") + d.Q(day) +
           QStringLiteral(" and codigo_age=") + d.Q(agency) + QStringLiteral(" group by nro_ticket");
}

void TfrmRPA::FormShow() {
    TfrmData& d = data();
    Limpiar();
    totals.set(0, gvb::Decimal());   // a day without prizes shows a zero total, without message
    const QDate day = QDate::fromString(fechaTexto->text(), QStringLiteral("dd/MM/yyyy"));
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement(d, TfrmData::mino(codigo->text()), day));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Tabla, *r.query(), [&](int row) {
        const gvb::Decimal valor = r.query()->FieldByName(QStringLiteral("valor")).AsDecimal();
        Tabla->Cells(QStringLiteral("valor"), row) = gvb::rep::money(valor);
        totals.add(0, valor);
    });
    Tabla->Sort(Tabla->ColumnOf(QStringLiteral("valor")), Qt::DescendingOrder);
}

void TfrmRPA::setInput(const gvb::rep::AgencyPrizesInput& in) {
    codigo->setText(in.nombre.isEmpty() ? in.codigo : in.codigo + QLatin1Char(' ') + in.nombre);
    fechaTexto->setText(gvb::rep::shortDate(in.fecha));
}

void TfrmRPA::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::TicketDetailInput in;
    in.codigo = TfrmData::mino(codigo->text());
    in.fecha = QDate::fromString(fechaTexto->text(), QStringLiteral("dd/MM/yyyy"));
    in.ticket = Tabla->text(QStringLiteral("nro_ticket"), row);
    gvb::rep::openTicketDetail(in);
}
