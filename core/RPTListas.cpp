#include "core/RPTListas.h"

#include "core/Data.h"

#include <stdexcept>

TfrmRPTListas* frmRPTListas = nullptr;

TfrmRPTListas::TfrmRPTListas(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmRPTListas"));
    setCaption(QStringLiteral("Consulta de Jugadas General"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void TfrmRPTListas::elmiron(const QString& text) {
    if (!frmData) throw std::logic_error("elmiron: there is no data module");
    TfrmData& d = *frmData;
    gvb::Query* q = d.Query1;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(QStringLiteral("CALL aud(") + d.Q(QString()) + QLatin1Char(',') + d.Q(d.BDBANCA) + QLatin1Char(',') +
               d.Q(d.cheuser2) + QLatin1Char(',') + d.Q(text) + QLatin1Char(')'));
    q->ExecSQL();
}
