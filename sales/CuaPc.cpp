#include "sales/CuaPc.h"

#include "core/Data.h"
#include "platform/Grid.h"

#include <QLabel>

TfrmCuapc* frmCuapc = nullptr;

namespace {

const gvb::sales::DeviceListTexts kCuapcTexts{QStringLiteral(".:: Reporte de Ventas x Pc ::."),
                                              QStringLiteral("TOTAL DE PC:"),
                                              QStringLiteral("Reporte de Ventas x PC"),
                                              QStringLiteral("Ventas x PC "),
                                              QStringLiteral("A2:C"),
                                              true,
                                              90,
                                              false};

// The agencies with a registered computer, active, each once, joined to their gross sales of the days.
QString cuapcFrom(const TfrmData& d, const QString& b, const QString& from, const QString& to) {
    return QStringLiteral("SELECT b,c,n,IFNULL(v,0) as ve from (SELECT ") + b +
           QStringLiteral(" as b,cod_agencia as c,cualnombre(cod_agencia) as n from seriales_age where est_age(cod_agencia)=") +
           d.Q("A") + QStringLiteral(" group by cod_agencia) as A LEFT JOIN") +
           QStringLiteral(" (SELECT cod_agencia,sum(brutas) as v from historico_ganancias WHERE fecha>=") + d.Q(from) +
           QStringLiteral(" and fecha<=") + d.Q(to) + QStringLiteral(" GROUP by cod_agencia) as B ON (A.c=B.cod_agencia)");
}

// One sub-bank's own agencies; the agency is the listed one (A.c), so an agency without sales stays.
QString cuapcOne(const TfrmData& d, const QString& code) {
    return QStringLiteral(" where cualbanca(c)=") + d.Q(code);
}

}  // namespace

const gvb::sales::DeviceListTexts& TfrmCuapc::listTexts() { return kCuapcTexts; }

TfrmCuapc::TfrmCuapc(QWidget* parent) : DeviceSalesList(kCuapcTexts, parent) {
    setObjectName(QStringLiteral("frmCuapc"));
    // Codigo, Nombre and Venta sort on a click of their header; the receiver does not.
}

TfrmCuapc::~TfrmCuapc() {
    if (frmCuapc == this) frmCuapc = nullptr;
}

void TfrmCuapc::FormShow() {
    DeviceSalesList::FormShow();
    Lista->ClearRows();
    filas->clear();
}

QString TfrmCuapc::oneReceiverText() const { return receiver.text(); }

QString TfrmCuapc::runStatement(const TfrmData& d, bool all, const QString& code) const {
    const QString b = all ? QStringLiteral(" cualbanca(cod_agencia)") : QStringLiteral(" cod_agencia");
    return cuapcFrom(d, b, fec1, fec2) + (all ? QString() : cuapcOne(d, code)) + QStringLiteral(" order by ve,c");
}

QString TfrmCuapc::printStatement(const TfrmData& d, bool all, const QString& code, const QString& order) const {
    return cuapcFrom(d, QStringLiteral("cualbanca(cod_agencia)"), fec1, fec2) + (all ? QString() : cuapcOne(d, code)) +
           QStringLiteral(" order by") + order + QStringLiteral(",c");
}
