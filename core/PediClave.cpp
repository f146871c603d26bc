#include "core/PediClave.h"

#include "core/Data.h"
#include "core/Menu.h"
#include "core/Program.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmPediClave* frmPediClave = nullptr;

TfrmPediClave::TfrmPediClave(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmPediClave"));
    setCaption(QStringLiteral(".:: Clave ::."));
    // Always on top, with neither system menu nor close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* box = new QVBoxLayout(this);
    Panel1 = gvb::ui::named(new QFrame(this), QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    QPalette red = Panel1->palette();
    red.setColor(QPalette::Window, QColor(170, 20, 20));
    red.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(red);
    auto* fields = new QFormLayout(Panel1);
    cCla = gvb::ui::named(new QLineEdit(Panel1), QStringLiteral("cCla"));
    cCla->setEchoMode(QLineEdit::Password);
    cCla->setMinimumWidth(200);
    xus = gvb::ui::named(new QLabel(Panel1), QStringLiteral("xus"));
    QFont bold = xus->font();
    bold.setBold(true);
    xus->setFont(bold);
    auto* claveLabel = new QLabel(QStringLiteral("Clave :"), Panel1);
    auto* usuaLabel = new QLabel(QStringLiteral("Usua :"), Panel1);
    claveLabel->setFont(bold);
    usuaLabel->setFont(bold);
    fields->addRow(claveLabel, cCla);
    fields->addRow(usuaLabel, xus);
    box->addWidget(Panel1);

    bsSkinButton1 = gvb::ui::named(new QPushButton(QStringLiteral("Aceptar"), this), QStringLiteral("bsSkinButton1"));
    cmdCerrar = gvb::ui::named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("cmdCerrar"));
    bsSkinButton1->setDefault(true);
    box->addLayout(gvb::ui::buttonRow({bsSkinButton1, cmdCerrar}));
    box->setSizeConstraint(QLayout::SetFixedSize);

    on(bsSkinButton1, &QPushButton::clicked, [this] { bsSkinButton1Click(); });
    on(cmdCerrar, &QPushButton::clicked, [this] { cmdCerrarClick(); });
}

void TfrmPediClave::FormShow() {
    if (frmMenu) frmMenu->pideclave->stop();
    cierra = false;
    cCla->clear();
    xus->setText(frmData ? frmData->cheuser2 : QString());
    cCla->setFocus();
}

void TfrmPediClave::bsSkinButton1Click() {
    // No second attempt: a wrong password ends the program at once.
    if (!frmData || cCla->text() != frmData->lacla) gvb::EndProgram(0);
    cierra = true;
    cCla->clear();
    if (frmMenu) frmMenu->pideclave->start();   // a full new interval
    Close();
}

void TfrmPediClave::cmdCerrarClick() { gvb::EndProgram(0); }

void TfrmPediClave::done(int r) {
    if (!cierra) return;
    TForm::done(r);
}
