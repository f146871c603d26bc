/*
 * Builds an always-on-top wait notice with two centred labels over the progress bar B. The form
 * itself never sets B's range or value.
 */
#include "prizes/EjePre.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmEjePre* frmEjePre = nullptr;

TfrmEjePre::TfrmEjePre(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmEjePre"));
    setCaption(QStringLiteral("Ejecutando Premiación"));
    // Stay-on-top keeps the notice in front of the other windows while it is shown.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* box = new QVBoxLayout(this);
    Label1 = gvb::ui::named(new QLabel(QStringLiteral("Ejecutando Proceso de Premiación..."), this), QStringLiteral("Label1"));
    Label2 = gvb::ui::named(new QLabel(QStringLiteral("Por Favor Espere un Momento...."), this), QStringLiteral("Label2"));
    B = gvb::ui::named(new QProgressBar(this), QStringLiteral("B"));
    for (QLabel* l : {Label1, Label2}) l->setAlignment(Qt::AlignCenter);
    box->addWidget(Label1);
    box->addWidget(Label2);
    box->addWidget(B);
}

TfrmEjePre::~TfrmEjePre() {
    if (frmEjePre == this) frmEjePre = nullptr;
}
