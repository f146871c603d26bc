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
    frmData->audit(text);
}
