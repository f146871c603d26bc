/*
 * Shows a fixed-size notice that the connection is lost, with one button that closes it. The
 * notice appears when the data module it is attached to emits lostConnection, and it listens to
 * only one module at a time.
 */
#include "core/No_conexion.h"

#include "core/Data.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNo_conexion* frmNo_conexion = nullptr;

TfrmNo_conexion::TfrmNo_conexion(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmNo_conexion"));
    setCaption(QStringLiteral(".:: Aviso ::."));
    // Fixed border, no system buttons: "Cerrar" is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* box = new QVBoxLayout(this);
    Panel1 = gvb::ui::named(new QLabel(QStringLiteral("No Existe Comunicacion.... Revise su conexion a Internet"), this),
                            QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setMinimumSize(380, 70);
    QFont f = Panel1->font();
    f.setBold(true);
    Panel1->setFont(f);
    box->addWidget(Panel1);
    Button1 = gvb::ui::named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("Button1"));
    box->addWidget(Button1, 0, Qt::AlignHCenter);
    box->setSizeConstraint(QLayout::SetFixedSize);
    on(Button1, &QPushButton::clicked, [this] { Close(); });

    // If no data module exists yet, nothing listens until attach() is called.
    if (frmData) attach(frmData);
}

void TfrmNo_conexion::attach(TfrmData* data) {
    // The previous link is dropped first, so only one module's signal reaches Avisar().
    disconnect(link_);
    if (data) link_ = connect(data, &TfrmData::lostConnection, this, [this] { Avisar(); });
}

void TfrmNo_conexion::Avisar() {
    // A second request while the notice is visible or being shown does nothing.
    if (isVisible() || showing()) return;
    ShowModal();   // returns at once when the notice is already in its modal call
}
