#include "sales/Cuamaqui.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"
#include "sales/VentasGene11T.h"

Tfrmcuamaqui* frmcuamaqui = nullptr;

namespace {

const gvb::sales::DeviceListTexts kCuamaquiTexts{QStringLiteral(".:: Reporte de Ventas x Maquinitas ::."),
                                                 QStringLiteral("TOTAL DE MAQUINITAS:"),
                                                 QStringLiteral("Reporte de Ventas x Maquinitas"),
                                                 QStringLiteral("Ventas x Maquinita "),
                                                 QStringLiteral("A2:B"),
                                                 false,
                                                 60,
                                                 true};

// Every device row with the gross sales of its whole agency: devices of one agency repeat them.
QString cuamaquiFrom(const TfrmData& d, const QString& b, const QString& from, const QString& to) {
    return QStringLiteral("SELECT ") + (b.isEmpty() ? QString() : QStringLiteral("b,")) +
           QStringLiteral("c,n,s,IFNULL(v,0) as ve,t from (SELECT") + (b.isEmpty() ? QStringLiteral(" ") : b + QStringLiteral(" as b,")) +
           QStringLiteral("cod_agencia as c,serial as s,cualnombre(cod_agencia) as n,estado as t from seriales_maq) as A LEFT JOIN") +
           QStringLiteral(" (SELECT cod_agencia,sum(brutas) as v from historico_ganancias WHERE fecha>=") + d.Q(from) +
           QStringLiteral(" and fecha<=") + d.Q(to) + QStringLiteral(" GROUP by cod_agencia) as B ON (A.c=B.cod_agencia)");
}

// One sub-bank's own agencies; the agency is the listed one (A.c), so a device of an agency without
// sales stays.
QString cuamaquiOne(const TfrmData& d, const QString& code) {
    return QStringLiteral(" where cualbanca(c)=") + d.Q(code);
}

}  // namespace

const gvb::sales::DeviceListTexts& Tfrmcuamaqui::listTexts() { return kCuamaquiTexts; }

Tfrmcuamaqui::Tfrmcuamaqui(QWidget* parent) : DeviceSalesList(kCuamaquiTexts, parent) {
    setObjectName(QStringLiteral("frmcuamaqui"));
    on(Lista, &gvb::ui::Grid::CellDblClick, [this](int, int row) { ListaCellDblClick(row); });
}

Tfrmcuamaqui::~Tfrmcuamaqui() {
    if (frmcuamaqui == this) frmcuamaqui = nullptr;
}

QString Tfrmcuamaqui::oneReceiverText() const { return receiver.code(); }

QString Tfrmcuamaqui::runStatement(const TfrmData& d, bool all, const QString& code) const {
    const QString b = all ? QStringLiteral(" cualbanca(cod_agencia)") : QStringLiteral(" cod_agencia");
    return cuamaquiFrom(d, b, fec1, fec2) + (all ? QString() : cuamaquiOne(d, code)) +
           QStringLiteral(" order by ve,c,s");
}

QString Tfrmcuamaqui::printStatement(const TfrmData& d, bool all, const QString& code, const QString& order) const {
    if (all)
        return cuamaquiFrom(d, QStringLiteral(" cualbanca(cod_agencia)"), fec1, fec2) + QStringLiteral(" order by") +
               order + QStringLiteral(",c,s");
    // One sub-bank's print has no receiver column: "Receptor" orders by the agency code.
    const QString by = order == QStringLiteral(" b ") ? QStringLiteral(" c ") : order;
    return cuamaquiFrom(d, QString(), fec1, fec2) + cuamaquiOne(d, code) + QStringLiteral(" order by") + by +
           QStringLiteral(",c,s");
}

void Tfrmcuamaqui::ListaCellDblClick(int row) {
    if (row < 0 || row >= Lista->RowCount()) return;
    gvb::rep::AgencyRangeInput in;
    in.agency = Lista->text(QStringLiteral("c"), row);
    in.agencyName = Lista->text(QStringLiteral("n"), row);
    in.fecha = fecha->Date();
    in.fecha2 = fecha2->Date();
    in.subBank = Lista->text(QStringLiteral("b"), row);
    TfrmVentasGene11T& f = gvb::ui::single<TfrmVentasGene11T>();
    f.setInput(in);
    f.ShowModal();
}
