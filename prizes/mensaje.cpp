#include "prizes/mensaje.h"

#include "platform/FormRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tfrmmensaje* frmmensaje = nullptr;

Tfrmmensaje::Tfrmmensaje(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmmensaje"));
    // No caption and no title-bar buttons; above every other window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    auto* box = new QVBoxLayout(this);
    Label1 = gvb::ui::named(new QLabel(QStringLiteral("PROCESO FINALIZO CORRECTAMENTE"), this), QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumSize(320, 50);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    Label1->setFont(big);
    box->addWidget(Label1);
    conservadosTexto = gvb::ui::named(new QLabel(this), QStringLiteral("conservadosTexto"));
    conservadosTexto->setAlignment(Qt::AlignCenter);
    box->addWidget(conservadosTexto);
    Ok = gvb::ui::named(new QPushButton(QStringLiteral("Ok"), this), QStringLiteral("Ok"));
    box->addLayout(gvb::ui::buttonRow({Ok}));
    Timer1 = gvb::ui::named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    on(Timer1, &QTimer::timeout, [this] {
        raise();
        activateWindow();
    });
    on(Ok, &QPushButton::clicked, [this] { setModalResult(gvb::ui::mrOk); });
}

Tfrmmensaje::~Tfrmmensaje() {
    if (frmmensaje == this) frmmensaje = nullptr;
}

void Tfrmmensaje::showAfterLoad(int kept) {
    auto& notice = gvb::ui::single<Tfrmmensaje>();
    notice.conservados = kept;
    notice.ShowModal();
}

void Tfrmmensaje::FormShow() {
    // Paid prizes whose line no longer wins after a corrected result stay paid; say how many.
    conservadosTexto->setText(QStringLiteral("Premios pagados conservados: ") + QString::number(conservados));
    conservadosTexto->setVisible(conservados > 0);
    Timer1->start();
}

void Tfrmmensaje::FormClose() { Timer1->stop(); }
