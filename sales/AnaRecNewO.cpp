#include "sales/AnaRecNewO.h"

#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "sales/AnaRecNewV.h"

#include <QLabel>

TfrmAnaRecNewO* frmAnaRecNewO = nullptr;

TfrmAnaRecNewO::TfrmAnaRecNewO(QWidget* parent) : TAnaRecDetalle(parent) {
    setCaption(QStringLiteral(".:: Analisis Rentabilidad Receptor x Operadora ::."));
    layOut();
}

TfrmAnaRecNewO::~TfrmAnaRecNewO() {
    if (frmAnaRecNewO == this) frmAnaRecNewO = nullptr;
}

void TfrmAnaRecNewO::TablaCellDblClick(int col, int row) {
    if (col != 2 || row < 0 || row >= Tabla->RowCount()) return;
    auto& v = gvb::ui::single<TfrmAnaRecNewV>();
    v.setRange(desde_, hasta_);
    v.xrece->setText(xrece->text());
    v.xope->setText(Tabla->text(QStringLiteral("c0"), row));
    v.xven->setText(Tabla->text(QStringLiteral("c1"), row));
    v.ShowModal();
}
