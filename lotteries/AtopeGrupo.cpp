#include "lotteries/AtopeGrupo.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "lotteries/LotterySelector.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmAtopeGrupo* frmAtopeGrupo = nullptr;

namespace {

// Every lottery in catalogue order, with no filter: the selector's checklist alone.
gvb::lotset::Variant atopeGrupoLotteries() {
    gvb::lotset::Variant v;
    v.comma = gvb::lotset::CommaRule::AfterThreeCharacterIds;
    v.entries = gvb::lotset::EntryStyle::UpperCode;
    v.choices = {{QString(), QString(), gvb::lotset::SetKind::Lotteries, {},
                  [](const gvb::lotset::Quote&) { return QStringLiteral("SELECT * FROM loterias_banca2 order by posicion"); },
                  {}}};
    return v;
}

}  // namespace

TfrmAtopeGrupo::TfrmAtopeGrupo(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAtopeGrupo"));
    setCaption(QStringLiteral(".:: Cargar Topes de Grupo ::."));
    resize(420, 560);

    grupo = named(new QLineEdit(this), QStringLiteral("grupo"));
    grupo->setMaxLength(6);
    grupo->hide();
    selector = new gvb::lotset::Selector(this, atopeGrupoLotteries());
    selector->cLoteria->hide();
    listado = selector->listado;
    Combo = selector->Combo;

    auto* box = named(new QGroupBox(this), QStringLiteral("GroupBox1"));
    auto* fields = new QFormLayout(box);
    auto edit = [&](const char* name, const QString& label, int length) {
        auto* e = named(new QLineEdit(box), QString::fromLatin1(name));
        e->setMaxLength(length);
        fields->addRow(label, e);
        return e;
    };
    // The limits are DECIMAL(14,2): twelve whole digits, two decimals, grouped thousands allowed.
    auto amount = [&](const char* name, const QString& label, const QString& field) {
        auto* e = named(new gvb::ui::AmountBox(box, field, {.integers = 12, .places = 2}), QString::fromLatin1(name));
        e->setMaxLength(18);
        fields->addRow(label, e);
        return e;
    };
    ter_dis = amount("ter_dis", QStringLiteral("Terminales Disponible por :"), QStringLiteral("El tope de terminales"));
    tri_dis = amount("tri_dis", QStringLiteral("Triples Disponible por :"), QStringLiteral("El tope de triples"));
    xminutos = edit("xminutos", QStringLiteral("Minutos:"), 6);
    xveces = edit("xveces", QStringLiteral("Veces Triple :"), 2);
    xvecester = edit("xvecester", QStringLiteral("Veces Terminal :"), 2);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(listado, 1);
    outer->addWidget(box);
    outer->addLayout(buttons.layout());
}

TfrmAtopeGrupo::~TfrmAtopeGrupo() {
    if (frmAtopeGrupo == this) frmAtopeGrupo = nullptr;
}

void TfrmAtopeGrupo::FormShow() {
    // "Veces Terminal :" keeps its text from the last use.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{ter_dis, tri_dis, xveces, xminutos}) e->clear();
    selector->reset();
    selector->refill();
}

void TfrmAtopeGrupo::cmdAgregarClick() {
    TfrmData& d = data();
    const std::optional<QString> ids = selector->collect();
    if (!ids) return;
    // Both limits are asked for: an empty box (what a typed "abc" leaves) is named, as is a text the
    // amount rule refuses, and nothing is sent.
    for (gvb::ui::AmountBox* box : {ter_dis, tri_dis})
        if (!box->take()) return;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_tope_grupo_mod"),
                                  {grupo->text(), *ids, QStringLiteral("G"), ter_dis->amountText(), tri_dis->amountText(),
                                   xminutos->text(), xveces->text(), xvecester->text(), QStringLiteral("A"),
                                   gvb::identity::cheuser(d), gvb::identity::bank(d), gvb::identity::token(d)});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.Query1->Close();
    ShowMessage(QStringLiteral("Proceso Terminado"));
    setModalResult(gvb::ui::mrOk);
}
