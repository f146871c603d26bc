#include "othersys/RPRecG22.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmRPRecG22* frmRPRecG22 = nullptr;

namespace gvb::cons {

void openSystems(ui::Grid& grid, const QDate& from, const QDate& to) {
    const int row = grid.SelectedRow();
    if (row < 0) return;
    auto& f = ui::single<TfrmRPRecG22>();
    f.setInput({grid.text(QStringLiteral("codigo"), row), grid.text(QStringLiteral("nombre"), row), from, to,
                grid.text(QStringLiteral("tipo"), row)});
    f.ShowModal();
}

}  // namespace gvb::cons

TfrmRPRecG22::TfrmRPRecG22(QWidget* parent) : ReportForm(parent) {
    setCaption(QStringLiteral(".:: Ventas x Sistema ::."));
    resize(900, 420);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    merata2 = label("merata2");
    fechaTexto = label("fecha");
    fecha2Texto = label("fecha2");
    xtipo = label("xtipo");
    xtipo->hide();
    Tabla1 = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla1"));
    Tabla1->setRowSelect(true);
    std::vector<gvb::ui::GridColumn> columns{{"sistema", "Sistema", ColumnKind::Text, 160}};
    const char* heads[] = {"Ventas", "Comision", "Premios", "Utilidad", "Banca", "Gan Rec/Ag"};
    for (int i = 0; i < gvb::cons::kAmountFields.size(); ++i) {
        gvb::ui::GridColumn c(gvb::cons::kAmountFields[i], QString::fromLatin1(heads[i]), ColumnKind::Text, 100);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns.push_back(c);
    }
    Tabla1->SetColumns(columns);
    QHBoxLayout* foot = salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr});

    auto* box = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(merata2, 0, 0, 1, 4);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this), 1, 0);
    head->addWidget(fechaTexto, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 1, 2);
    head->addWidget(fecha2Texto, 1, 3);
    box->addLayout(head);
    box->addWidget(Tabla1, 1);
    box->addLayout(foot);
    gvb::ui::ButtonRow buttons(this);
    BitBtn1 = buttons.add(QStringLiteral("Export."), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    box->addLayout(buttons.layout());
}

TfrmRPRecG22::~TfrmRPRecG22() {
    if (frmRPRecG22 == this) frmRPRecG22 = nullptr;
}

void TfrmRPRecG22::setInput(const gvb::cons::SystemsInput& in) {
    merata2->setText(in.code + QStringLiteral(" ") + in.name);
    desde_ = in.fecha;
    hasta_ = in.fecha2;
    fechaTexto->setText(gvb::rep::shortDate(in.fecha));
    fecha2Texto->setText(gvb::rep::shortDate(in.fecha2));
    xtipo->setText(in.tipo);
}

void TfrmRPRecG22::Limpiar() {
    Tabla1->ClearRows();
    totals.clear();
}

void TfrmRPRecG22::Rellenar(const QString&) {
    TfrmData& d = data();
    Limpiar();
    auto r = gvb::cons::request(d, gvb::json::kPorSistema, TfrmData::mino(merata2->text()), desde_, hasta_);
    r.cual = gvb::cons::cualOf(xtipo->text());
    r.ano = hasta_.year();
    r.mes = hasta_.month();
    const auto outcome = gvb::cons::ask(d, d.Query1, r);
    if (!outcome) return;
    gvb::Query* q = rows(*outcome, QString());   // an empty answer shows no message
    if (!q) return;
    gvb::fillGrid(*Tabla1, *q, [&](int row) {
        Tabla1->Cells(QStringLiteral("sistema"), row) = q->FieldByName(QStringLiteral("sistema")).AsString();
        const std::vector<gvb::Decimal> amounts = gvb::cons::amountsOf(*q);
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            Tabla1->Cells(gvb::cons::kAmountFields[static_cast<int>(i)], row) = gvb::rep::money(amounts[i]);
            totals.add(i, amounts[i]);
        }
    });
    q->Close();
}

void TfrmRPRecG22::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = gvb::cons::kTitulo;
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla1, o);
}
