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
    normal = named(new QCheckBox(QStringLiteral("Normal"), kinds), QStringLiteral("normal"));
    permuta = named(new QCheckBox(QStringLiteral("Permuta"), kinds), QStringLiteral("permuta"));
    serie = named(new QCheckBox(QStringLiteral("Serie"), kinds), QStringLiteral("serie"));
    seguidilla = named(new QCheckBox(QStringLiteral("Seguidilla"), kinds), QStringLiteral("seguidilla"));
    for (QCheckBox* b : {normal, permuta, serie, seguidilla}) kindRow->addWidget(b);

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
    numeroPermuta = named(new QLineEdit(this), QStringLiteral("numeroPermuta"));
    numeroSerie = named(new QLineEdit(this), QStringLiteral("numeroSerie"));
    seguidillaDesde = named(new QLineEdit(this), QStringLiteral("seguidillaDesde"));
    seguidillaHasta = named(new QLineEdit(this), QStringLiteral("seguidillaHasta"));
    panelNormal = panel("panelNormal", {{QStringLiteral("Numero:"), &cnumero}}, {4});
    panelPermuta = panel("panelPermuta", {{QStringLiteral("Permuta : "), &numeroPermuta}}, {3});
    panelSerie = panel("panelSerie", {{QStringLiteral("Serie:"), &numeroSerie}}, {2});
    panelSeguidilla = panel("panelSeguidilla",
                            {{QStringLiteral("Seguidilla:"), &seguidillaDesde}, {QStringLiteral(" al"), &seguidillaHasta}},
                            {3, 3});
    auto* kindsLayout = new QVBoxLayout(kinds);
    kindsLayout->addLayout(kindRow);
    for (QWidget* p : {panelNormal, panelPermuta, panelSerie, panelSeguidilla}) kindsLayout->addWidget(p);

    // Digits and Backspace only: any other key is refused.
    auto* digits = KeyFilter::install(cnumero, KeyFilter::digits() + u'\b', KeyFilter::DropBeep);
    for (QLineEdit* e : {receptor, numeroPermuta, numeroSerie, seguidillaDesde, seguidillaHasta}) digits->attach(e);

    cMonto = new gvb::ui::AmountBox(this, QStringLiteral("El % a tapar"), kAtapadoPercent);
    QHBoxLayout* amount = gvb::limits::percentRow(this, cMonto, 0);
    QGroupBox* applies = gvb::limits::appliesTo(this, receptores, agencias);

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

    for (QCheckBox* b : {normal, permuta, serie, seguidilla})
        on(b, &QCheckBox::toggled, [this, b](bool ticked) {
            if (ticked) kindTicked(b);
        });
}

TfrmAtapado::~TfrmAtapado() {
    if (frmAtapado == this) frmAtapado = nullptr;
}

void TfrmAtapado::FormShow() {
    for (QWidget* p : {panelNormal, panelPermuta, panelSerie, panelSeguidilla}) p->hide();
    selector->reset();
    normal->setChecked(true);
    kindTicked(normal);   // shows the number's panel even when "Normal" was ticked already
    receptores->setChecked(true);
    // The permutation keeps its last value.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{cnumero, numeroSerie, seguidillaDesde, seguidillaHasta, cMonto})
        e->clear();
}

void TfrmAtapado::kindTicked(QCheckBox* box) {
    const std::pair<QCheckBox*, QWidget*> kinds[] = {{normal, panelNormal},
                                                     {permuta, panelPermuta},
                                                     {serie, panelSerie},
                                                     {seguidilla, panelSeguidilla}};
    for (const auto& [b, p] : kinds) {
        if (b != box) b->setChecked(false);
        p->setVisible(b == box);
    }
}

QString TfrmAtapado::pattern() const {
    if (normal->isChecked()) return QStringLiteral("N") + cnumero->text();
    if (permuta->isChecked()) return QStringLiteral("P") + ordena(numeroPermuta->text());
    if (serie->isChecked()) return QStringLiteral("S") + numeroSerie->text();
    if (seguidilla->isChecked())
        return QStringLiteral("H") + seguidillaDesde->text() + QStringLiteral("al") + seguidillaHasta->text();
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
    const bool noNumber =
        (!normal->isChecked() && !permuta->isChecked() && !serie->isChecked() && !seguidilla->isChecked()) ||
        (normal->isChecked() && cnumero->text().isEmpty()) || (permuta->isChecked() && numeroPermuta->text().isEmpty()) ||
        (serie->isChecked() && numeroSerie->text().isEmpty()) ||
        (seguidilla->isChecked() && (seguidillaDesde->text().isEmpty() || seguidillaHasta->text().isEmpty()));
    if (noNumber) {
        ShowMessage(kAtapadoNoNumber);
        return;
    }
    // A pasted text reaches the boxes past their key filter: only digits make a number.
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]*$"));
    for (const QLineEdit* e : {cnumero, numeroPermuta, numeroSerie, seguidillaDesde, seguidillaHasta})
        if (!digitsOnly.match(e->text()).hasMatch()) {
            ShowMessage(QStringLiteral("El Numero a tapar debe tener solo digitos"));
            return;
        }
    if (seguidilla->isChecked()) {
        QString problem;
        if (seguidillaDesde->text().size() != seguidillaHasta->text().size())
            problem = QStringLiteral("Tipo de Nros Diferentes!!!!");
        else if (seguidillaHasta->text().toInt() < seguidillaDesde->text().toInt())
            problem = QStringLiteral("Error en Secuencia de Nros !!!!");
        if (!problem.isEmpty()) {
            ShowMessage(problem);
            seguidillaDesde->clear();
            seguidillaHasta->clear();
            return;
        }
    }
    const std::optional<QString> set = selector->collect();
    if (!set) return;

    const QString receiver = gvb::limits::receiverArgument(receptor->text());
    const QString numero = pattern();
    const QString kind = receptores->isChecked() ? QStringLiteral("MR") : QStringLiteral("MA");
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
