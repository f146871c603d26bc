#include "lotteries/pmodificar3.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "lotteries/Porcentajes3.h"
#include "lotteries/ValueFamily.h"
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

constexpr qint64 kPmodificar3NoCap = 9999999;

std::optional<qint64> pmodificar3Whole(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

Tfrmpmodificar3::Tfrmpmodificar3(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmpmodificar3"));

    agencia = named(new QLabel(this), QStringLiteral("agencia"));
    loteria = named(new QLabel(this), QStringLiteral("loteria"));
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    cLoteria->hide();
    B = named(new QLineEdit(this), QStringLiteral("B"));
    C = named(new QLineEdit(this), QStringLiteral("C"));
    B->setMaxLength(6);
    C->setMaxLength(6);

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
    cLoteria->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * FROM LisLot"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillCombo(*cLoteria, *r.query(), {{QStringLiteral("codigo_lot")}, {}, true});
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
    if (d.Tipo == u"R") {
        // The sub-bank's own caps compare whole numbers; a value that is none is asked for again.
        const std::optional<qint64> triple = pmodificar3Whole(B->text());
        if (!triple) {
            ShowMessage(QStringLiteral("Ingrese Valor Tope Triple!!!!"));
            B->setFocus();
            return;
        }
        const std::optional<qint64> terminal = pmodificar3Whole(C->text());
        if (!terminal) {
            ShowMessage(QStringLiteral("Ingrese Valor Tope Terminal!!!!"));
            C->setFocus();
            return;
        }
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
        qint64 capTriple = kPmodificar3NoCap, capTerminal = kPmodificar3NoCap;
        if (!q->Eof()) {
            capTriple = q->FieldByName(QStringLiteral("tope_tri")).AsLargeInt();
            capTerminal = q->FieldByName(QStringLiteral("tope_ter")).AsLargeInt();
        }
        q->Close();
        if (capTriple > 0 && *triple >= capTriple) {
            ShowMessage(QStringLiteral("Tope Triples ha sobrepasado el limite establecido!!!"));
            return;
        }
        if (capTerminal > 0 && *terminal >= capTerminal) {
            ShowMessage(QStringLiteral("Tope Terminales ha sobrepasado el limite establecido!!!"));
            return;
        }
    }
    const QString group = TfrmPorcentajes3::grupo();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("maxi_grup_uno"),
                                  {group, lottery, gvb::valores::pointForComma(B->text()),
                                   gvb::valores::pointForComma(C->text())});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(QStringLiteral("Modificar Maximos Grupo a : ") + group + u' ' + lottery + QStringLiteral("   ") +
            QStringLiteral(" Tri:") + B->text() + QStringLiteral(" Ter:") + C->text());
    setModalResult(gvb::ui::mrOk);
}
