#include "network/SeleCobra.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmSeleCobra* frmSeleCobra = nullptr;

TfrmSeleCobra::TfrmSeleCobra(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmSeleCobra"));
    setCaption(QStringLiteral(".:: Seleccion Cobrador ::."));
    resize(420, 420);

    listado = named(new gvb::ui::CheckList(this), QStringLiteral("listado"));
    Memo1 = named(new gvb::ui::Memo(this), QStringLiteral("Memo1"));
    gru = named(new QLabel(this), QStringLiteral("gru"));
    trai = named(new QLabel(this), QStringLiteral("trai"));
    gru2 = named(new QLabel(this), QStringLiteral("gru2"));
    xx = named(new QLabel(this), QStringLiteral("xx"));
    Memo1->hide();
    for (QLabel* l : {gru, trai, gru2, xx}) l->hide();

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(listado, 1);
    outer->addLayout(buttons.layout());

    on(listado, &gvb::ui::CheckList::ClickCheck, [this](int index, bool) { listadoClickCheck(index); });
}

TfrmSeleCobra::~TfrmSeleCobra() {
    if (frmSeleCobra == this) frmSeleCobra = nullptr;
}

void TfrmSeleCobra::FormShow() {
    // Until a collector is ticked in this showing, the answer is the caller's own.
    xx->setText(gru->text());
    gru2->setText(gru->text());
    const QSignalBlocker quiet(listado);
    listado->clear();
    Memo1->setLines({});
    TfrmData& d = *frmData;
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, gvb::scope::collectorChoices(d) + QStringLiteral(" ORDER BY codigo_cob"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    QStringList codes;
    for (gvb::Query& q = *r.query(); !q.Eof(); q.Next()) {
        const QString code = q.FieldByName(QStringLiteral("codigo_cob")).AsString();
        const int i = listado->addItem(code + QLatin1Char(' ') +
                                       q.FieldByName(QStringLiteral("nombres_cob")).AsString().toUpper());
        if (QString::compare(code.trimmed(), trai->text().trimmed(), Qt::CaseInsensitive) == 0)
            listado->setChecked(i, true);
        codes << code;
    }
    d.Query->Close();
    Memo1->setLines(codes);
}

void TfrmSeleCobra::listadoClickCheck(int index) {
    if (index < 0 || index >= listado->Count()) return;
    const QSignalBlocker quiet(listado);
    listado->setAllChecked(false);
    listado->setChecked(index, true);
    xx->setText(listado->item(index)->text());
}

void TfrmSeleCobra::cmdAceptarClick() {
    gru2->setText(xx->text());
    setModalResult(gvb::ui::mrOk);
}

void TfrmSeleCobra::cmdCerrarClick() { Close(); }

void TfrmSeleCobra::reject() {
    gru2->setText(gru->text());
    TForm::reject();
}
