#include "lotteries/Agetopegru1.h"

#include "core/Data.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "lotteries/Agetopegru.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmAgetopegru1* frmAgetopegru1 = nullptr;

TfrmAgetopegru1::TfrmAgetopegru1(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAgetopegru1"));
    setCaption(QStringLiteral(".:: Cargar las Agencias a los Grupos ::."));
    resize(520, 520);

    grupo = named(new QLabel(this), QStringLiteral("grupo"));
    grupo->setAlignment(Qt::AlignCenter);
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    auto* top = new QFormLayout();
    top->addRow(QStringLiteral("Receptor:"), xbr);
    listado = named(new gvb::ui::CheckList(this), QStringLiteral("listado"));

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(grupo);
    outer->addLayout(top);
    outer->addWidget(listado, 1);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

TfrmAgetopegru1::~TfrmAgetopegru1() {
    if (frmAgetopegru1 == this) frmAgetopegru1 = nullptr;
}

QString TfrmAgetopegru1::codeOf(const QString& line) { return TfrmData::mino(line); }

void TfrmAgetopegru1::FormShow() {
    TfrmData& d = data();
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
    xbr->setText(cLoteriar->text());
    Rellenar();
}

void TfrmAgetopegru1::Rellenar() {
    TfrmData& d = data();
    listado->setEnabled(true);
    listado->clear();
    QString sql = QStringLiteral("SELECT codigo_age,concat(nombre_age,") + d.Q(" * ") +
                  QStringLiteral(",codigo_ban) as nombre_age FROM agencias_banca");
    // Every agency of the receiver's whole sub-tree, members of the group or not.
    if (cLoteriar->text() != gvb::scope::kAllReceivers)
        sql += QStringLiteral("  where esmiag(codigo_age,") + d.Q(TfrmData::mino(cLoteriar->text())) +
               QStringLiteral(")=") + d.Q("SI");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql + QStringLiteral(" order by codigo_ban,codigo_age"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    QStringList items;
    for (gvb::Query& q = *r.query(); !q.Eof(); q.Next())
        items << (q.FieldByName(QStringLiteral("codigo_age")).AsString() + QStringLiteral("  ") +
                  q.FieldByName(QStringLiteral("nombre_age")).AsString())
                     .toUpper();
    d.Query1->Close();
    listado->setItems(items);
}

void TfrmAgetopegru1::xbrClick() {
    const auto a = gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 12, 80, gvb::limits::receiverExtraRow(data())});
    if (a.chosen()) Rellenar();
}

void TfrmAgetopegru1::cmdAgregarClick() {
    const QStringList lines = listado->Items();
    QString codes;
    for (int i : listado->checkedIndexes()) {
        const QString code = codeOf(lines.value(i));
        // The server reads a "0" before a one-character code back as that code.
        codes += (code.size() == 1 ? QStringLiteral("0") + code : code) + QLatin1Char('$');
    }
    if (codes.isEmpty()) {
        ShowMessage(QStringLiteral("Debe seleccionar al menos una Agencia"));
        return;
    }
    gvb::limits::changeMembers(data(), TfrmData::mino(grupo->text()), codes, QStringLiteral("A"));
    Close();
}
