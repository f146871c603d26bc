#include "othersys/RPRecG2.h"

#include "core/Data.h"
#include "core/base/Statement.h"
#include "othersys/ApormesesG.h"
#include "othersys/Consolidada.h"
#include "othersys/RPRecG21.h"
#include "othersys/RPRecG22.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRPRecG2* frmRPRecG2 = nullptr;

TfrmRPRecG2::TfrmRPRecG2(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 12, 30}) {
    using gvb::ui::named;
    setCaption(QStringLiteral(".:: Reporte De Ventas Global Sistemas Consolidados ::."));
    resize(1050, 600);
    cLoteriar->hide();
    makeDates();

    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { bsSkinButton1Click(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    left->addWidget(fecha);
    left->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    left->addWidget(fecha2);
    left->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    left->addWidget(xbr);
    left->addWidget(new QLabel(QStringLiteral("TECLAS:\nF4: Por Meses"), this));
    left->addStretch(1);
    left->addLayout(buttons.layout());

    pp = named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = named(new QLineEdit(this), QStringLiteral("pp1"));
    auto* search = new QHBoxLayout;
    search->addWidget(pp);
    search->addWidget(pp1, 2);
    search->addStretch(3);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    gvb::cons::setCodeColumns(*Tabla, QStringLiteral("Banca"),
                              {QStringLiteral("Brutas"), QStringLiteral("Comision"), QStringLiteral("Premios"),
                               QStringLiteral("Utilidad"), QStringLiteral("G.Banca"), QStringLiteral("G.Recepto")});
    QHBoxLayout* foot = salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr}, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("* SISTEMAS CONSOLIDADOS *"), this), 0, Qt::AlignHCenter);
    right->addLayout(search);
    right->addWidget(Tabla, 1);
    right->addLayout(foot);
    auto* box = new QHBoxLayout(this);
    box->addLayout(left);
    box->addLayout(right, 1);

    gvb::ui::PopupMenu popup(this, Tabla);
    repo = popup.add(QStringLiteral("Ventas por Fecha"), QStringLiteral("repo"), [this] { repoClick(); });

    receiver.changed = [this] { Limpiar(); };
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    for (auto* date : {fecha, fecha2}) on(date, &QDateEdit::dateChanged, [this](const QDate&) { Limpiar(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
}

TfrmRPRecG2::~TfrmRPRecG2() {
    if (frmRPRecG2 == this) frmRPRecG2 = nullptr;
}

void TfrmRPRecG2::FormShow() {
    receiver.reset(data());
    datesToday();
    Limpiar();
}

void TfrmRPRecG2::Limpiar() {
    ReportForm::Limpiar();
    pp->clear();
    pp1->clear();
}

void TfrmRPRecG2::xbrClick() { receiver.pick(this); }

void TfrmRPRecG2::Rellenar(const QString& mode) {
    TfrmData& d = data();
    pp->clear();
    pp1->clear();
    if (!datesAllowed(fecha->Date())) return;
    const QString rec = receiver.code();
    const auto outcome =
        gvb::cons::ask(d, d.Query, gvb::cons::request(d, gvb::json::kPorCodigo, rec, fecha->Date(), fecha2->Date()));
    if (!outcome) return;
    Limpiar();
    gvb::Query* q = rows(*outcome, gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    gvb::cons::fillCodes(*Tabla, *q, totals, gvb::cons::CodeCells::Rounded);
    if (mode == gvb::rep::kPrint) {
        gvb::report::Report report;
        gvb::cons::buildReport(report, gvb::rep::PrintHeader::of(d, {}), d.formato,
                               {rec, QStringLiteral("Receptor"), fecha->Date(), fecha2->Date()});
        gvb::report::preview(report.layout(printed), gvb::report::PreviewWindow::Maximized, this);
    }
    q->Close();
}

void TfrmRPRecG2::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::cons::LevelInput in;
    in.code = Tabla->text(QStringLiteral("codigo"), row);
    in.name = Tabla->text(QStringLiteral("nombre"), row);
    in.fecha = fecha->Date();
    in.fecha2 = fecha2->Date();
    in.comige = Tabla->Cells(QStringLiteral("comision"), row).AsDecimal();
    // A new level owned by this report, released when it closes; deeper levels keep the same owner.
    gvb::rep::openLevel<TfrmRPRecG21>(this, [&](TfrmRPRecG21& f) { f.setInput(in); });
}

void TfrmRPRecG2::repoClick() { gvb::cons::openSystems(*Tabla, fecha->Date(), fecha2->Date()); }

void TfrmRPRecG2::TablaKeyDown(int key) {
    if (key != Qt::Key_F4) return;
    gvb::cons::openMonths(*Tabla);
}

void TfrmRPRecG2::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = gvb::cons::kTitulo;
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
