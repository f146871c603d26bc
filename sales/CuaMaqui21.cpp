#include "sales/CuaMaqui21.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/Figures.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmCuaMaqui21* frmCuaMaqui21 = nullptr;

TfrmCuaMaqui21::TfrmCuaMaqui21(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCuaMaqui21"));
    setCaption(QStringLiteral(".:: Detallado por Dispositivo ::. "));
    resize(900, 520);
    xdesde = named(new QLabel(this), QStringLiteral("xdesde"));
    xhasta = named(new QLabel(this), QStringLiteral("xhasta"));
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Tabla = Lista;
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->verticalHeader()->setDefaultSectionSize(20);
    Lista->SetColumns({{"disp", "Dsipositivo", ColumnKind::Text, 90},
                       {"rec", "Receptor", ColumnKind::Text, 80},
                       {"ag", "Agencias", ColumnKind::Text, 80},
                       {"nom", "Nombre", ColumnKind::Text, 200},
                       {"tk", "Total Tickets", ColumnKind::Integer, 90},
                       {"ven", "Venta", ColumnKind::Money, 100, "#000.00"},
                       {"por", "% de Ventas", ColumnKind::Number, 90, "0.00"},
                       {"iden", "Iden", ColumnKind::Text, 120}});
    xtotaltick = named(new QLabel(this), QStringLiteral("xtotaltick"));
    xtotalventa = named(new QLabel(this), QStringLiteral("xtotalventa"));
    for (QLabel* l : {xtotaltick, xtotalventa}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals.bind({xtotaltick, xtotalventa});

    auto* head = new QHBoxLayout();
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    head->addWidget(xdesde);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    head->addWidget(xhasta);
    head->addStretch();
    auto* foot = new QHBoxLayout();
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    foot->addWidget(xtotaltick);
    foot->addWidget(xtotalventa);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(Lista, 1);
    outer->addLayout(foot);
    outer->addLayout(buttons.layout());
}

TfrmCuaMaqui21::~TfrmCuaMaqui21() {
    if (frmCuaMaqui21 == this) frmCuaMaqui21 = nullptr;
}

void TfrmCuaMaqui21::setInput(const gvb::sales::DeviceDetailInput& in) {
    input_ = in;
    xdesde->setText(gvb::rep::shortDate(in.fecha));
    xhasta->setText(gvb::rep::shortDate(in.fecha2));
}

void TfrmCuaMaqui21::FormShow() { Rellenar(gvb::rep::kList); }

void TfrmCuaMaqui21::Rellenar(const QString&) {
    TfrmData& d = data();
    Lista->ClearRows();
    const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query1, QStringLiteral("bl_ventas_equipo"),
                                  {input_.fec1, input_.fec2, input_.receptor, input_.grupo, input_.equipo,
                                   gvb::identity::bank(d), gvb::identity::cheuser(d), gvb::identity::token(d)});
    // Without rows the totals keep what they showed.
    gvb::Query* q = rows(r, gvb::rep::kNoExisteInformacion);
    if (!q) return;
    totals.clear();
    gvb::fillGrid(*Lista, *q, [&](int) {
        totals.add(0, gvb::rep::roundHalfEven(q->FieldByName(QStringLiteral("tk")).AsDecimal()));
        totals.add(1, gvb::rep::roundHalfEven(q->FieldByName(QStringLiteral("ven")).AsDecimal()));
    });
}

void TfrmCuaMaqui21::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Detalladas x Dispositivos ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    gvb::xl::ExportToExcel(*Lista, o);
}
