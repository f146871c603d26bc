#include "lotteries/pmodificar3.h"

#include "core/Data.h"
#include "lotteries/Porcentajes3.h"
#include "lotteries/ValueFamily.h"
#include "platform/AmountBox.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

Tfrmpmodificar3* frmpmodificar3 = nullptr;

namespace {

TfrmData& pmodificar3Data() {
    if (!frmData) throw std::logic_error("Tfrmpmodificar3: there is no data module");
    return *frmData;
}

const gvb::Decimal kPmodificar3NoCap = gvb::Decimal::fromInt(9999999);

}  // namespace

Tfrmpmodificar3::Tfrmpmodificar3(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmpmodificar3"));

    agencia = named(new QLabel(this), QStringLiteral("agencia"));
    loteria = named(new QLabel(this), QStringLiteral("loteria"));
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    cLoteria->hide();
    // The maxima are DECIMAL(14,4); at a sub-bank's console whole numbers (FormShow sets the rule).
    B = named(new gvb::ui::AmountBox(this, QStringLiteral("Tope de Triples"), {.integers = 10, .places = 4}),
              QStringLiteral("B"));
    C = named(new gvb::ui::AmountBox(this, QStringLiteral("Tope de Terminales"), {.integers = 10, .places = 4}),
              QStringLiteral("C"));
    B->setMaxLength(18);
    C->setMaxLength(18);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 0, 0);
    grid->addWidget(agencia, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Loteria:"), this), 1, 0);
    grid->addWidget(loteria, 1, 1);
    grid->addWidget(cLoteria, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tope de Triples:"), this), 2, 0);
    grid->addWidget(B, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tope de Terminales:"), this), 3, 0);
    grid->addWidget(C, 3, 1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons.layout());
}

Tfrmpmodificar3::~Tfrmpmodificar3() {
    if (frmpmodificar3 == this) frmpmodificar3 = nullptr;
}

void Tfrmpmodificar3::FormShow() {
    TfrmData& d = pmodificar3Data();
    const int places = d.Tipo == u"R" ? 0 : 4;
    for (gvb::ui::AmountBox* box : {B, C}) box->setRule({.integers = 10, .places = places});
    cLoteria->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * FROM LisLot"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    for (q.First(); !q.Eof(); q.Next()) cLoteria->addItem(q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper());
    q.Close();
    cLoteria->setCurrentIndex(cLoteria->count() > 0 ? 0 : -1);
}

void Tfrmpmodificar3::cmdAgregarClick() {
    TfrmData& d = pmodificar3Data();
    const bool adding = !cLoteria->isHidden();
    // Each missing entry is named, in the order of the form.
    QStringList missing;
    if (cLoteria->currentText().isEmpty()) missing << QStringLiteral("Elija una Lotería!!!!");
    if (B->text().isEmpty()) missing << QStringLiteral("Ingrese Valor Tope Triple!!!!");
    if (C->text().isEmpty()) missing << QStringLiteral("Ingrese Valor Tope Terminal!!!!");
    for (const QString& m : missing) ShowMessage(m);
    if (!missing.isEmpty()) {
        cLoteria->setFocus();
        return;
    }
    const QString lottery = adding ? cLoteria->currentText() : loteria->text();
    // Read by the amount rule before anything is sent: a refusal names the box and leaves it focused.
    const std::optional<gvb::Decimal> triple = B->take();
    if (!triple) return;
    const std::optional<gvb::Decimal> terminal = C->take();
    if (!terminal) return;
    if (d.Tipo == u"R") {
        // The sub-bank's own caps compare whole numbers.
        gvb::Query* q = d.Query1;
        q->Close();
        q->SQL.Clear();
        q->SQL.Add(QStringLiteral("SELECT * FROM MaxRec WHERE codigo_ban=") + d.Q(d.BDBANCA));
        if (!q->run()) {
            const gvb::db::Error e = q->lastError();
            q->Close();
            gvb::showFailure(gvb::Outcome(gvb::Outcome::Kind::Failed, q, e));
            return;
        }
        gvb::Decimal capTriple = kPmodificar3NoCap, capTerminal = kPmodificar3NoCap;
        if (!q->Eof()) {
            capTriple = q->FieldByName(QStringLiteral("tope_tri")).AsDecimal();
            capTerminal = q->FieldByName(QStringLiteral("tope_ter")).AsDecimal();
        }
        q->Close();
        if (capTriple > gvb::Decimal() && *triple >= capTriple) {
            ShowMessage(QStringLiteral("Tope Triples ha sobrepasado el limite establecido!!!"));
            return;
        }
        if (capTerminal > gvb::Decimal() && *terminal >= capTerminal) {
            ShowMessage(QStringLiteral("Tope Terminales ha sobrepasado el limite establecido!!!"));
            return;
        }
    }
    const QString group = TfrmPorcentajes3::grupo();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("maxi_grup_uno"),
                                  {group, lottery, B->amountText(), C->amountText()});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(QStringLiteral("Modificar Maximos Grupo a : ") + group + u' ' + lottery + QStringLiteral("   ") +
            QStringLiteral(" Tri:") + B->text() + QStringLiteral(" Ter:") + C->text());
    setModalResult(gvb::ui::mrOk);
}
