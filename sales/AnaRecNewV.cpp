#include "sales/AnaRecNewV.h"

#include "platform/Controls.h"

#include <QGridLayout>
#include <QLabel>

TfrmAnaRecNewV* frmAnaRecNewV = nullptr;

TfrmAnaRecNewV::TfrmAnaRecNewV(QWidget* parent) : TAnaRecDetalle(parent) {
    setCaption(QStringLiteral(".:: Analisis Rentabilidad Receptor x Ventas ::."));
    xven = gvb::ui::named(new QLabel(this), QStringLiteral("xven"));
    layOut([this](QGridLayout& head, int row) {
        head.addWidget(new QLabel(QStringLiteral("Producto: "), this), row, 0);
        head.addWidget(xven, row, 1, 1, 3);
    });
}

TfrmAnaRecNewV::~TfrmAnaRecNewV() {
    if (frmAnaRecNewV == this) frmAnaRecNewV = nullptr;
}

QString TfrmAnaRecNewV::producto() const { return xven->text(); }
