#include "prizes/Seleccion2.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSeleccion2* frmSeleccion2 = nullptr;

TfrmSeleccion2::TfrmSeleccion2(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmSeleccion2"));
    setCaption(QStringLiteral("...::: Selección de Loterías :::..."));
    resize(320, 460);
    LOTERIAS = QStringList(1001, QString());
    auto* box = new QVBoxLayout(this);
    listado = gvb::ui::named(new gvb::ui::CheckList(this), QStringLiteral("listado"));
    box->addWidget(listado, 1);
    Memo1 = gvb::ui::named(new gvb::ui::Memo(this), QStringLiteral("Memo1"));
    Memo1->hide();
    Combo = gvb::ui::named(new QComboBox(this), QStringLiteral("Combo"));
    Combo->hide();
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
}

TfrmSeleccion2::~TfrmSeleccion2() {
    if (frmSeleccion2 == this) frmSeleccion2 = nullptr;
}

void TfrmSeleccion2::FormShow() {
    TfrmData& d = data();
    listado->clear();
    Memo1->setLines({});
    Combo->clear();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("SELECT id,codigo_lot,signo_lot FROM loterias_banca2 WHERE  estado_lot=") + d.Q("A") +
            QStringLiteral(" ORDER BY posicion ASC"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    QStringList codes, signs;
    for (q.First(); !q.Eof(); q.Next()) {
        codes << q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
        signs << q.FieldByName(QStringLiteral("signo_lot")).AsString().toUpper();
        Combo->addItem(q.FieldByName(QStringLiteral("id")).AsString());
    }
    q.Close();
    listado->setItems(codes);
    Memo1->setLines(signs);
}

void TfrmSeleccion2::cmdAgregarClick() {
    if (listado->checkedIndexes().isEmpty()) {
        ShowMessage(QStringLiteral("Debe seleccionar al menos una Lotería"));
        return;
    }
    setModalResult(gvb::ui::mrOk);
}
