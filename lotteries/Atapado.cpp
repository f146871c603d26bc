#include "lotteries/Atapado.h"

#include "core/Data.h"
#include "lotteries/LimitLists.h"
#include "lotteries/LotterySelector.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

TfrmAtapado* frmAtapado = nullptr;

namespace {

const QString kAtapadoNoNumber = QStringLiteral("Ingrese un Nro!!!!");
const QString kAtapadoNoPercent = QStringLiteral("Ingrese un % a Tapar!!!!");
// The percentage by the amount rule, as the server reads it: the tope's two decimals, no sign (the
// server refuses more than 99).
constexpr gvb::amount::Rule kAtapadoPercent{.integers = 3, .places = 2};

}  // namespace

gvb::lotset::Variant TfrmAtapado::choices() {
    using gvb::lotset::SetKind;
    const QString select = QStringLiteral("SELECT * FROM loterias_banca2  where signo_lot");
    auto ofKind = [&select](const char* kind) { return gvb::lotset::lotteriesOfKind(select, QString::fromLatin1(kind)); };
    // The hidden entries only describe each checklist's filter; the statements quote their values
    // through the data module when they run.
    gvb::lotset::Variant v;
    v.comma = gvb::lotset::CommaRule::AfterThreeCharacterIds;
    v.entries = gvb::lotset::EntryStyle::UpperCode;
    v.fixedKeepsChecklist = true;
    v.choices = {
        {QStringLiteral("TODAS S/SIGNO"), QString(), SetKind::Fixed, QStringLiteral("TN"), {}, {}},
        {QStringLiteral("TODAS C/SIGNO"), QString(), SetKind::Fixed, QStringLiteral("TS"), {}, {}},
        {QStringLiteral("MULTIPLES S/SIGNO"), QStringLiteral(" where signo_lot='NO'"), SetKind::Lotteries, {},
         ofKind("NO"), {}},
        {QStringLiteral("MULTIPLES C/SIGNO"), QStringLiteral(" where signo_lot='SI'"), SetKind::Lotteries, {},
         ofKind("SI"), {}},
        {QStringLiteral("MULTIPLES ANIMALES"), QStringLiteral(" where signo_lot NOT IN ('si','no','PE')"),
         SetKind::Lotteries, {}, gvb::lotset::animalLotteries(select), {}},
        {QStringLiteral("MULTIPLES 4 CIFRAS"), QStringLiteral(" where signo_lot='PE'"), SetKind::Lotteries, {},
         ofKind("PE"), {}},
    };
    return v;
}

QString TfrmAtapado::ordena(const QString& typed) {
    QString digits = typed.left(3);
    std::sort(digits.begin(), digits.end(), [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
    return digits;
}

std::optional<QString> TfrmAtapado::percentLiteral(const QString& typed) {
    const std::string plain = gvb::amount::normalized(typed.toStdString());
    if (!gvb::amount::read(typed.toStdString(), kAtapadoPercent)) return std::nullopt;
    return QString::fromStdString(plain);
}

TfrmAtapado::TfrmAtapado(QWidget* parent)
    : SetEditor(parent, QStringLiteral("frmAtapado"), QStringLiteral(".:: Nros a Tapar ::."), choices()) {
    using gvb::ui::KeyFilter;
    using gvb::ui::named;
    resize(460, 560);

    QHBoxLayout* filter = filterRow();

    // "Tapar:": four exclusive kinds, each with its own input panel.
    auto* kinds = named(new QGroupBox(QStringLiteral("Tapar:"), this), QStringLiteral("GroupBox1"));
    auto* kindRow = new QHBoxLayout;
    ch1 = named(new QCheckBox(QStringLiteral("Normal"), kinds), QStringLiteral("ch1"));
    Ch2 = named(new QCheckBox(QStringLiteral("Permuta"), kinds), QStringLiteral("Ch2"));
    Ch3 = named(new QCheckBox(QStringLiteral("Serie"), kinds), QStringLiteral("Ch3"));
    Ch4 = named(new QCheckBox(QStringLiteral("Seguidilla"), kinds), QStringLiteral("Ch4"));
    for (QCheckBox* b : {ch1, Ch2, Ch3, Ch4}) kindRow->addWidget(b);

    auto panel = [&](const char* name, std::initializer_list<std::pair<QString, QLineEdit**>> boxes,
                     std::initializer_list<int> lengths) {
        auto* p = named(new QWidget(kinds), QString::fromLatin1(name));
        auto* row = new QHBoxLayout(p);
        row->setContentsMargins(0, 0, 0, 0);
        auto length = lengths.begin();
        for (const auto& [label, box] : boxes) {
            row->addWidget(new QLabel(label, p));
            row->addWidget(*box);
            (*box)->setMaxLength(*length++);
        }
        row->addStretch(1);
        p->hide();
        return p;
    };
    cnumero = named(new QLineEdit(this), QStringLiteral("cnumero"));
    Edit2 = named(new QLineEdit(this), QStringLiteral("Edit2"));
    Edit3 = named(new QLineEdit(this), QStringLiteral("Edit3"));
    Edit4 = named(new QLineEdit(this), QStringLiteral("Edit4"));
    Edit5 = named(new QLineEdit(this), QStringLiteral("Edit5"));
    Panel1 = panel("Panel1", {{QStringLiteral("Numero:"), &cnumero}}, {4});
    Panel2 = panel("Panel2", {{QStringLiteral("Permuta : "), &Edit2}}, {3});
    Panel3 = panel("Panel3", {{QStringLiteral("Serie:"), &Edit3}}, {2});
    Panel4 = panel("Panel4", {{QStringLiteral("Seguidilla:"), &Edit4}, {QStringLiteral(" al"), &Edit5}}, {3, 3});
    auto* kindsLayout = new QVBoxLayout(kinds);
    kindsLayout->addLayout(kindRow);
    for (QWidget* p : {Panel1, Panel2, Panel3, Panel4}) kindsLayout->addWidget(p);

    // Digits and Backspace only: any other key is refused.
    auto* digits = KeyFilter::install(cnumero, KeyFilter::digits() + u'\b', KeyFilter::DropBeep);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) digits->attach(e);

    cMonto = new gvb::ui::AmountBox(this, QStringLiteral("El % a tapar"), kAtapadoPercent);
    QHBoxLayout* amount = gvb::limits::percentRow(this, cMonto, 0);
    QGroupBox* applies = gvb::limits::appliesTo(this, rb1, rb2);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(filter);
    outer->addWidget(listado, 1);
    outer->addWidget(kinds);
    outer->addLayout(amount);
    outer->addWidget(applies);
    outer->addLayout(buttons.layout());

    for (QCheckBox* b : {ch1, Ch2, Ch3, Ch4})
        on(b, &QCheckBox::toggled, [this, b](bool ticked) {
            if (ticked) kindTicked(b);
        });
}

TfrmAtapado::~TfrmAtapado() {
    if (frmAtapado == this) frmAtapado = nullptr;
}

void TfrmAtapado::FormShow() {
    for (QWidget* p : {Panel1, Panel2, Panel3, Panel4}) p->hide();
    selector->reset();
    ch1->setChecked(true);
    kindTicked(ch1);   // shows the number's panel even when "Normal" was ticked already
    rb1->setChecked(true);
    // The permutation keeps its last value.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{cnumero, Edit3, Edit4, Edit5, cMonto}) e->clear();
}

void TfrmAtapado::kindTicked(QCheckBox* box) {
    const std::pair<QCheckBox*, QWidget*> kinds[] = {{ch1, Panel1}, {Ch2, Panel2}, {Ch3, Panel3}, {Ch4, Panel4}};
    for (const auto& [b, p] : kinds) {
        if (b != box) b->setChecked(false);
        p->setVisible(b == box);
    }
}

QString TfrmAtapado::pattern() const {
    if (ch1->isChecked()) return QStringLiteral("N") + cnumero->text();
    if (Ch2->isChecked()) return QStringLiteral("P") + ordena(Edit2->text());
    if (Ch3->isChecked()) return QStringLiteral("S") + Edit3->text();
    if (Ch4->isChecked()) return QStringLiteral("H") + Edit4->text() + QStringLiteral("al") + Edit5->text();
    return {};
}

void TfrmAtapado::cmdAceptarClick() {
    TfrmData& d = data();
    if (selector->choiceIndex() < 0) {
        ShowMessage(QStringLiteral("Elija una Lotería!!!!"));
        return;
    }
    const std::optional<QString> percent = percentLiteral(cMonto->text());
    if (!percent) {
        ShowMessage(cMonto->text().trimmed().isEmpty() ? kAtapadoNoPercent : cMonto->refusal());
        return;
    }
    const bool noNumber = (!ch1->isChecked() && !Ch2->isChecked() && !Ch3->isChecked() && !Ch4->isChecked()) ||
                          (ch1->isChecked() && cnumero->text().isEmpty()) ||
                          (Ch2->isChecked() && Edit2->text().isEmpty()) ||
                          (Ch3->isChecked() && Edit3->text().isEmpty()) ||
                          (Ch4->isChecked() && (Edit4->text().isEmpty() || Edit5->text().isEmpty()));
    if (noNumber) {
        ShowMessage(kAtapadoNoNumber);
        return;
    }
    // A pasted text reaches the boxes past their key filter: only digits make a number.
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]*$"));
    for (const QLineEdit* e : {cnumero, Edit2, Edit3, Edit4, Edit5})
        if (!digitsOnly.match(e->text()).hasMatch()) {
            ShowMessage(QStringLiteral("El Numero a tapar debe tener solo digitos"));
            return;
        }
    if (Ch4->isChecked()) {
        QString problem;
        if (Edit4->text().size() != Edit5->text().size())
            problem = QStringLiteral("Tipo de Nros Diferentes!!!!");
        else if (Edit5->text().toInt() < Edit4->text().toInt())
            problem = QStringLiteral("Error en Secuencia de Nros !!!!");
        if (!problem.isEmpty()) {
            ShowMessage(problem);
            Edit4->clear();
            Edit5->clear();
            return;
        }
    }
    const std::optional<QString> set = selector->collect();
    if (!set) return;

    const QString receiver = gvb::limits::receiverArgument(Edit1->text());
    const QString numero = pattern();
    const QString kind = rb1->isChecked() ? QStringLiteral("MR") : QStringLiteral("MA");
    d.Query->Close();
    d.Query->SQL.Clear();
    d.Query->SQL.Add(QStringLiteral("CALL b_tapados(") + d.Q(receiver) + u',' + d.Q(*set) + u',' + d.Q(numero) + u',' +
                     d.Q(*percent) + u',' + d.Q(kind) + u')');
    const gvb::Outcome r = d.run(gvb::Retry::Write, d.Query);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.Query->Close();
    ShowMessage(QStringLiteral("Proceso Terminado"));
    d.audit(QStringLiteral("Tapo Numeros Para -->  Banca: ") + receiver + QStringLiteral(",  Loteria: ") + *set +
            QStringLiteral(",  Nro: ") + numero + QStringLiteral(",  Monto: ") + *percent + QStringLiteral(",  Tipo: ") +
            kind);
    setModalResult(gvb::ui::mrOk);
}
