/*
 * A fixed-size dialog listing style names with "Cambiar" and "Cerrar" buttons. Each showing
 * refills the list from gvb::ui::availableStyles. "Cambiar" applies the selected style (except the
 * first row), passes the name to TfrmData::Color with "G", then closes.
 */
#include "core/AStyle.h"

#include "core/Data.h"
#include "platform/Style.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmAStyle* frmAStyle = nullptr;

TfrmAStyle::TfrmAStyle(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmAStyle"));
    setCaption(QStringLiteral(".:: Cambiar Estilo ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* box = new QVBoxLayout(this);
    ListBox1 = gvb::ui::named(new QListWidget(this), QStringLiteral("ListBox1"));
    ListBox1->setMinimumSize(240, 200);
    box->addWidget(ListBox1);
    cmdAgregar = gvb::ui::named(new QPushButton(QStringLiteral("Cambiar"), this), QStringLiteral("cmdAgregar"));
    cmdCerrar = gvb::ui::named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("cmdCerrar"));
    box->addLayout(gvb::ui::buttonRow({cmdAgregar, cmdCerrar}));
    // SetFixedSize makes the dialog take its layout's size and keeps the user from resizing it.
    box->setSizeConstraint(QLayout::SetFixedSize);

    on(cmdAgregar, &QPushButton::clicked, [this] { cmdAgregarClick(); });
    on(cmdCerrar, &QPushButton::clicked, [this] { Close(); });
}

void TfrmAStyle::FormShow() {
    // Clearing first keeps repeated showings from appending the styles again.
    ListBox1->clear();
    ListBox1->addItems(gvb::ui::availableStyles());
}

void TfrmAStyle::cmdAgregarClick() {
    const int index = ListBox1->currentRow();
    // A row can be current without being selected, so both are checked. The exception leaves the
    // dialog open with nothing applied.
    if (index < 0 || index >= ListBox1->count() || !ListBox1->currentItem()->isSelected())
        throw std::out_of_range("Índice de lista fuera de límites (" + std::to_string(index) + ")");
    const QString name = ListBox1->item(index)->text();
    // Row 0 is not applied, but its name is still recorded below.
    if (index != 0) gvb::ui::applyStyle(name);
    TfrmData::Color(name, QStringLiteral("G"));
    Close();
}
