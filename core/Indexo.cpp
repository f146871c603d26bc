/*
 * A small wait window that builds the registered forms shortly after it is shown, then closes
 * itself. FormShow starts a one-shot use of Timer1, whose handler stops it and calls Button2Click.
 * Button2Click runs forms::createByFactory, keeps its failures, and closes through a guard's
 * destructor, so the window closes even when creation throws. Escape is swallowed so the user
 * cannot close it early. The destructor clears the global only when it points at this window.
 */
#include "core/Indexo.h"

#include "core/FormCatalogue.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmIndexo* frmIndexo = nullptr;

TfrmIndexo::TfrmIndexo(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmIndexo"));
    setCaption(QStringLiteral(".:: Creacion de Temporales ::."));
    // A title bar with no close or system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(420, 110);

    auto* layout = new QVBoxLayout(this);
    Panel2 = named(new QLabel(QStringLiteral("Ordenando Archivos...Espere un Momento..."), this), QStringLiteral("Panel2"));
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    QFont bold = Panel2->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    Panel2->setFont(bold);
    layout->addWidget(Panel2);
    Button1 = named(new QPushButton(this), QStringLiteral("Button1"));
    Button2 = named(new QPushButton(this), QStringLiteral("Button2"));
    // Both buttons stay hidden; they are only clicked from code.
    Button1->hide();
    Button2->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    on(Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    on(Button2, &QPushButton::clicked, [this] { Button2Click(); });
}

TfrmIndexo::~TfrmIndexo() {
    if (frmIndexo == this) frmIndexo = nullptr;
}

void TfrmIndexo::FormShow() { Timer1->start(); }

void TfrmIndexo::Timer1Timer() {
    // Stopped before anything else, so the creation runs once.
    Timer1->stop();
    Button2Click();
}

void TfrmIndexo::Button2Click() {
    // However the creation goes, the factory closes afterwards.
    struct CloseAfter {
        TfrmIndexo* f;
        ~CloseAfter() { f->Button1Click(); }
    } closeAfter{this};

    // Stored before the guard closes the window, so failures() reads the result after close.
    failures_ = gvb::forms::createByFactory();
}

void TfrmIndexo::Button1Click() { Close(); }

void TfrmIndexo::keyPressEvent(QKeyEvent* e) {
    // Nothing the user types closes the factory before it has done its work.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    TForm::keyPressEvent(e);
}
