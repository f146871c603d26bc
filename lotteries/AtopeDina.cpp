#include "lotteries/AtopeDina.h"

#include "core/Data.h"
#include "lotteries/LimitLists.h"
#include "lotteries/LotterySelector.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <stdexcept>

TfrmAtopeDina* frmAtopeDina = nullptr;

gvb::lotset::Variant TfrmAtopeDina::choices() {
    using gvb::lotset::SetKind;
    const QString select = QStringLiteral("SELECT * FROM loterias_banca2 WHERE  signo_lot");
    auto ofKind = [&select](const char* kind) { return gvb::lotset::lotteriesOfKind(select, QString::fromLatin1(kind)); };
    // The hidden entries describe each checklist's condition; the statements quote their values
    // through the data module when they run.
    gvb::lotset::Variant v;
    v.comma = gvb::lotset::CommaRule::AfterThreeCharacterIds;
    v.entries = gvb::lotset::EntryStyle::UpperCode;
    v.choices = {
        {QStringLiteral("MULTIPLES S/SIGNO"), QStringLiteral(" signo_lot='NO'"), SetKind::Lotteries, {}, ofKind("NO"), {}},
        {QStringLiteral("MULTIPLES C/SIGNO"), QStringLiteral(" signo_lot='SI'"), SetKind::Lotteries, {}, ofKind("SI"), {}},
        {QStringLiteral("MULTIPLES ANIMALES"), QStringLiteral(" signo_lot NOT IN ('si','no','PE')"), SetKind::Lotteries,
         {}, gvb::lotset::animalLotteries(select), {}},
        {QStringLiteral("MULTIPLES 4 CIFRAS"), QStringLiteral(" signo_lot='PE'"), SetKind::Lotteries, {}, ofKind("PE"), {}},
    };
    return v;
}

QString TfrmAtopeDina::percentProblem(const QString& typed) {
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    if (!whole.match(typed).hasMatch()) return u'\'' + typed + QStringLiteral("' no es un número entero válido");
    if (typed.toInt() > 100) return QStringLiteral("No debe ser mayor a 100");
    return {};
}

TfrmAtopeDina::TfrmAtopeDina(QWidget* parent)
    : SetEditor(parent, QStringLiteral("frmAtopeDina"), QStringLiteral(":: Cargar Topes Dinamicos ::."), choices()) {
    using gvb::ui::named;
    resize(440, 520);

    QHBoxLayout* filter = filterRow();

    cnumero = named(new QLineEdit(this), QStringLiteral("cnumero"));
    cnumero->setMaxLength(4);
    cMonto = new QLineEdit(this);
    QHBoxLayout* amount = gvb::limits::percentRow(this, cMonto, 3);
    cMonto->installEventFilter(this);
    auto* minutes = new QHBoxLayout;
    minutes->addWidget(new QLabel(QStringLiteral("Minutos:"), this));
    minutes->addWidget(cnumero);
    minutes->addStretch(1);
    QGroupBox* applies = gvb::limits::appliesTo(this, receptores, agencias);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(filter);
    outer->addWidget(listado, 1);
    outer->addLayout(minutes);
    outer->addLayout(amount);
    outer->addWidget(applies);
    outer->addLayout(buttons.layout());
}

TfrmAtopeDina::~TfrmAtopeDina() {
    if (frmAtopeDina == this) frmAtopeDina = nullptr;
}

void TfrmAtopeDina::FormShow() {
    selector->reset();
    receptores->setChecked(true);
    cnumero->clear();
    cMonto->clear();
    selector->refill();
}

bool TfrmAtopeDina::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cMonto && event->type() == QEvent::FocusOut) cMontoExit();
    return TForm::eventFilter(watched, event);
}

void TfrmAtopeDina::cMontoExit() {
    if (cMonto->text().isEmpty()) return;   // "Aceptar" asks for it
    const QString problem = percentProblem(cMonto->text());
    if (problem.isEmpty()) return;
    ShowMessage(problem);
    cMonto->clear();
}

void TfrmAtopeDina::cmdAgregarClick() {
    TfrmData& d = data();
    if (cMonto->text().isEmpty()) {
        ShowMessage(QStringLiteral("Ingrese un % del Tope!!!!"));
        return;
    }
    if (cnumero->text().isEmpty()) {
        ShowMessage(QStringLiteral("Ingrese Los Minutos!!!!"));
        return;
    }
    // A percentage typed without leaving its box has not been checked yet.
    if (const QString problem = percentProblem(cMonto->text()); !problem.isEmpty()) {
        ShowMessage(problem);
        cMonto->clear();
        return;
    }
    const std::optional<QString> ids = selector->collect();
    if (!ids) return;
    const QString kind = receptores->isChecked() ? QStringLiteral("RM") : QStringLiteral("AM");
    const QString receiver = gvb::limits::receiverArgument(receptor->text());
    const QString minutes = cnumero->text();
    const QString percent = cMonto->text();
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_top_dina_agre"), {receiver, *ids, minutes, kind, percent});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.Query1->Close();
    ShowMessage(QStringLiteral("Proceso Terminado"));
    d.audit(QStringLiteral("Agrego Topes Dinamicos Para-->  Banca: ") + receiver + QStringLiteral(",  Loteria: ") + *ids +
            QStringLiteral(",  Minutos: ") + minutes + QStringLiteral(",  % : ") + percent +
            QStringLiteral(",  Tipo: ") + kind);
    setModalResult(gvb::ui::mrOk);
}
