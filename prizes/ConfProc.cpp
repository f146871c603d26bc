/*
 * Builds a yes/no dialog around a list that the caller fills: a title label, ListBox1, a question
 * and two buttons. Each button sets Si before setting the modal result, so after ShowModal returns
 * the caller can read the answer from Si. FormShow resets Si to false on each showing, so a dialog
 * closed without either button reads as "no".
 */
#include "prizes/ConfProc.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConfProc* frmConfProc = nullptr;

TfrmConfProc::TfrmConfProc(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmConfProc"));
    setCaption(QStringLiteral("Proceso de Cierre"));
    auto* box = new QVBoxLayout(this);
    Panel1 = gvb::ui::named(new QLabel(QStringLiteral("Las siguientes loterias no poseen premiación alguna:"), this),
                            QStringLiteral("Panel1"));
    box->addWidget(Panel1);
    ListBox1 = gvb::ui::named(new QListWidget(this), QStringLiteral("ListBox1"));
    box->addWidget(ListBox1);
    Label1 = gvb::ui::named(new QLabel(QStringLiteral("¿Esta Seguro de que desea continuar con el proceso?"), this),
                            QStringLiteral("Label1"));
    box->addWidget(Label1);
    cmdContinuar = gvb::ui::named(new QPushButton(QStringLiteral("Continuar Proceso"), this),
                                  QStringLiteral("cmdContinuar"));
    cmdCerrar = gvb::ui::named(new QPushButton(QStringLiteral("Cancelar Proceso"), this), QStringLiteral("cmdCerrar"));
    box->addLayout(gvb::ui::buttonRow({cmdContinuar, cmdCerrar}));
    // "Continuar Proceso" records yes and ends the modal loop with mrOk.
    on(cmdContinuar, &QPushButton::clicked, [this] {
        Si = true;
        setModalResult(gvb::ui::mrOk);
    });
    // "Cancelar Proceso" records no and ends it with mrCancel.
    on(cmdCerrar, &QPushButton::clicked, [this] {
        Si = false;
        setModalResult(gvb::ui::mrCancel);
    });
}

TfrmConfProc::~TfrmConfProc() {
    if (frmConfProc == this) frmConfProc = nullptr;
}

// Without this reset, a "yes" left over from an earlier showing would survive a window closed by
// other means.
void TfrmConfProc::FormShow() { Si = false; }
