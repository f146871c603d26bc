#include "othersys/RPRecG21.h"

#include "core/Data.h"
#include "core/base/Statement.h"
#include "othersys/ApormesesG.h"
#include "othersys/RPRecG22.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRPRecG21* frmRPRecG21 = nullptr;

TfrmRPRecG21::TfrmRPRecG21(QWidget* parent) : ReportForm(parent) {
    setCaption(QStringLiteral(".:: REceptores y Agencias Sistemas Consolidados ::."));
    resize(1000, 600);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    merata2 = label("merata2");
    nombre = label("nombre");
    fechaTexto = label("fecha");
    fecha2Texto = label("fecha2");
    comige = label("comige");
    pp = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp1"));
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    gvb::cons::setCodeColumns(*Tabla, QStringLiteral("Agencia"),
                              {QStringLiteral("Brutas"), QStringLiteral("Comision"), QStringLiteral("Premios"),
                               QStringLiteral("Utilidad"), QStringLiteral("Gana. Banca"), QStringLiteral("Gana.Vended.")});
    QHBoxLayout* foot = salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr});
    difere = label("difere");
    for (QLabel* x : {difere, comige}) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const auto buttons = layOutLevel(
        {merata2, nombre, fechaTexto, fecha2Texto, comige, difere, pp, pp1, foot,
         QStringLiteral("* SISTEMAS CONSOLIDADOS *")},
        [this] { cmdReporteClick(); }, [this] { BitBtn1Click(); });
    cmdReporte = buttons.print;
    BitBtn1 = buttons.excel;
    cmdCerrar = buttons.close;

    gvb::ui::PopupMenu popup(this, Tabla);
    ReportexFecha1 = popup.add(QStringLiteral("Ventas x Sistema"), QStringLiteral("ReportexFecha1"),
                               [this] { ReportexFecha1Click(); });

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
}

TfrmRPRecG21::~TfrmRPRecG21() {
    if (frmRPRecG21 == this) frmRPRecG21 = nullptr;
}

void TfrmRPRecG21::setInput(const gvb::cons::LevelInput& in) {
    merata2->setText(in.code);
    nombre->setText(in.name);
    desde_ = in.fecha;
    hasta_ = in.fecha2;
    fechaTexto->setText(gvb::rep::shortDate(in.fecha));
    fecha2Texto->setText(gvb::rep::shortDate(in.fecha2));
    comige_ = in.comige;
}

void TfrmRPRecG21::FormShow() { Rellenar(); }

void TfrmRPRecG21::Rellenar(const QString& mode) {
    TfrmData& d = data();
    auto r = gvb::cons::request(d, gvb::json::kPorCodigo, merata2->text(), desde_, hasta_);
    r.nivrep = 2;
    const auto outcome = gvb::cons::ask(d, d.Query, r);
    if (!outcome) return;
    Limpiar();
    comige->setText(gvb::rep::money(comige_));
    difere->setText(gvb::rep::money(comige_));
    // No message on an empty level: the grid stays empty, and the print still comes out.
    if (!*outcome) {
        gvb::showFailure(*outcome);
        return;
    }
    gvb::Query* q = outcome->query();
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    gvb::cons::fillCodes(*Tabla, *q, totals, gvb::cons::CodeCells::AsReturned);
    difere->setText(gvb::rep::money(comige_ - totals.sum(1)));
    if (mode == gvb::rep::kPrint) {
        gvb::report::Report report;
        gvb::cons::buildReport(report, gvb::rep::PrintHeader::of(d, {}), d.formato,
                               {merata2->text() + QStringLiteral(" ") + nombre->text(), QStringLiteral("Nombre"), desde_,
                                hasta_});
        gvb::report::preview(report.layout(printed), gvb::report::PreviewWindow::Maximized, this);
    }
    q->Close();
}

void TfrmRPRecG21::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    if (Tabla->text(QStringLiteral("tipo"), row) != gvb::cons::kSubBank) return;   // an agency opens nothing
    gvb::cons::LevelInput in;
    in.code = Tabla->text(QStringLiteral("codigo"), row);
    in.name = Tabla->text(QStringLiteral("nombre"), row);
    in.fecha = desde_;
    in.fecha2 = hasta_;
    in.comige = Tabla->Cells(QStringLiteral("comision"), row).AsDecimal();
    // The next level, with the same owner as this one (the top-level report).
    QWidget* owner = parentWidget() ? parentWidget() : static_cast<QWidget*>(this);
    gvb::rep::openLevel<TfrmRPRecG21>(owner, [&](TfrmRPRecG21& f) { f.setInput(in); });
}

void TfrmRPRecG21::ReportexFecha1Click() { gvb::cons::openSystems(*Tabla, desde_, hasta_); }

void TfrmRPRecG21::TablaKeyDown(int key) {
    if (key == Qt::Key_F4) gvb::cons::openMonths(*Tabla);
}

void TfrmRPRecG21::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = gvb::cons::kTituloNivel;
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
