/*
 * Builds the lost-connection notice with two buttons that close it with mrRetry or mrAbort, and a
 * hidden abandono label in which "Abandonar" also leaves "X". FormShow empties abandono at every
 * showing, so the "X" of an earlier showing is never read as this one's answer.
 */
#include "core/Mensaje2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMensaje2* frmMensaje2 = nullptr;

TfrmMensaje2::TfrmMensaje2(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmMensaje2"));
    // No caption and no system buttons; stays above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    auto* box = new QVBoxLayout(this);
    Label1 = gvb::ui::named(new QLabel(QStringLiteral("Se ha perdido la conexion de Internet. Revise y reintente...."), this),
                            QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumSize(380, 60);
    box->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    Reintentar = gvb::ui::named(new QPushButton(QStringLiteral("Reintentar"), this), QStringLiteral("Reintentar"));
    Abandonar = gvb::ui::named(new QPushButton(QStringLiteral("Abandonar"), this), QStringLiteral("Abandonar"));
    buttons->addStretch();
    buttons->addWidget(Reintentar);
    buttons->addWidget(Abandonar);
    buttons->addStretch();
    box->addLayout(buttons);
    abandono = gvb::ui::named(new QLabel(this), QStringLiteral("abandono"));
    abandono->hide();
    // "Reintentar" leaves abandono empty, as FormShow set it, so the caller tries again.
    on(Reintentar, &QPushButton::clicked, [this] { setModalResult(gvb::ui::mrRetry); });
    on(Abandonar, &QPushButton::clicked, [this] {
        abandono->setText(QStringLiteral("X"));
        setModalResult(gvb::ui::mrAbort);
    });
}

void TfrmMensaje2::FormShow() { abandono->clear(); }
