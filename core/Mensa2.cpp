/*
 * Runs the caller's statement on the shared Query1 when the form shows and turns the outcome into
 * the modal result. FormShow sets outcome_ and starts Timer1, and the timer's tick hands outcome_
 * to setModalResult, so the form closes only after FormShow has returned. A failed statement
 * closes at once with mrAbort. Rows close it after 100 ms with mrOk. No rows leave it open behind
 * the "No existen Datos!!!" notice until the user closes it.
 */
#include "core/Mensa2.h"

#include "core/Data.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

TfrmMensa2* frmMensa2 = nullptr;

TfrmMensa2::TfrmMensa2(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmMensa2"));
    setCaption(QStringLiteral(".:: Aviso ::."));
    auto* box = new QVBoxLayout(this);
    Panel1 = gvb::ui::named(new QLabel(QStringLiteral("Un momento....ejecutando consulta......"), this),
                            QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setMinimumSize(360, 60);
    box->addWidget(Panel1);
    consulta = gvb::ui::named(new QLabel(this), QStringLiteral("consulta"));
    consulta->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(false);
    // The tick stops the timer before setting the result, so each showing sets its result only
    // once.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        setModalResult(outcome_);
    });
}

void TfrmMensa2::FormShow() {
    Timer1->stop();
    gvb::Query* q = data().Query1;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(consulta->text());
    // The statement comes from the caller: it runs again after a lost connection only if it reads.
    const gvb::Outcome r = data().run(q->readsOnly() ? gvb::Retry::Read : gvb::Retry::Write, q);
    if (!r) {
        // A failed statement is not an empty answer: say what happened, then step aside.
        gvb::showFailure(r);
        outcome_ = gvb::ui::mrAbort;
        Timer1->start(0);
        return;
    }
    if (q->RecordCount() > 0) {
        outcome_ = gvb::ui::mrOk;
        Timer1->start(100);
        return;
    }
    ShowMessage(QStringLiteral("No existen Datos!!!"));
}

// Stopping here keeps a pending tick from setting a result after the form has closed.
void TfrmMensa2::FormClose() { Timer1->stop(); }
