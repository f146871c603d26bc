#include "core/WaitForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <numbers>

TfrmWait* frmWait = nullptr;

namespace {

quint32 tickCount() {
    using namespace std::chrono;
    return static_cast<quint32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Rounds to the nearest integer, halves to even.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

TfrmWait::TfrmWait(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmWait"));
    setCaption(QStringLiteral("Cargando..."));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(364, 151);

    // Panel1 fills nothing of its own, so the ring the form paints shows through it.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(0, 151 - 115, 364, 115);

    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setAutoFillBackground(true);
    QFont bold = Panel2->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    Panel2->setFont(bold);
    Panel2->setGeometry(0, 0, 364, 41);

    lblMessage = new QLabel(QStringLiteral("Cargando..."), Panel1);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setGeometry(2, 84, 360, 24);

    Label1 = new QLabel(QStringLiteral("Archivos Procesados :"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 150, 18);
    Label1->hide();
    nrofile = new QLabel(Panel1);
    nrofile->setObjectName(QStringLiteral("nrofile"));
    nrofile->setGeometry(160, 8, 80, 18);
    nrofile->hide();
    pnlProgress = new QFrame(Panel1);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    pnlProgress->setStyleSheet(QStringLiteral("background-color: red;"));
    pnlProgress->setGeometry(8, 30, 0, 10);
    pnlProgress->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] { UpdateAnimation(); });
}

TfrmWait::~TfrmWait() {
    if (frmWait == this) frmWait = nullptr;
}

void TfrmWait::UpdateAnimation() { UpdateAnimationAt(tickCount()); }

void TfrmWait::UpdateAnimationAt(quint32 now) {
    if (static_cast<quint32>(now - FLastUpdate) < 100) return;
    FLastUpdate = now;
    FRotationAngle = (FRotationAngle + 15) % 360;
    if (!isVisible()) return;
    repaint();
    // Paint and timers keep going during a long task on this thread; clicks and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmWait::PaintSpinner(QPainter& canvas, int cx, int angle, int radius, int cy) {
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 12; ++i) {
        const int g = roundEven((1.0 - i / 12.0) * 255.0);
        const QColor c(g, g, g);
        canvas.setPen(c);
        canvas.setBrush(c);
        const double a = (angle + i * 30) * std::numbers::pi / 180.0;
        const int x = cx + roundEven(std::cos(a) * radius);
        const int y = cy + roundEven(std::sin(a) * radius);
        canvas.drawEllipse(QRectF(x - 3, y - 3, 6, 6));
    }
    canvas.restore();
}

void TfrmWait::paintEvent(QPaintEvent* e) {
    TForm::paintEvent(e);
    QPainter p(this);
    PaintSpinner(p, width() / 2, FRotationAngle, 30, height() / 2);
}

void TfrmWait::showEvent(QShowEvent* e) {
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    TForm::showEvent(e);
    Timer1->start();
}

void TfrmWait::hideEvent(QHideEvent* e) {
    Timer1->stop();
    TForm::hideEvent(e);
}

// The window goes away when its task ends, not when the user asks.
void TfrmWait::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    TForm::keyPressEvent(e);
}

void TfrmWait::closeEvent(QCloseEvent* e) {
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}
