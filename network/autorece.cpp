#include "network/autorece.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/GridFill.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmautorece* frmautorece = nullptr;

Tfrmautorece::Tfrmautorece(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmautorece"));
    setCaption(QStringLiteral(".:: Autorizar Receptores ::."));
    resize(520, 480);

    autorece = named(new QLineEdit(this), QStringLiteral("autorece"));
    autorece->setMaxLength(40);
    // Identifiers are sent as they are shown: upper-cased.
    on(autorece, &QLineEdit::textEdited, [this](const QString& text) {
        if (text == text.toUpper()) return;
        const int at = autorece->cursorPosition();
        autorece->setText(text.toUpper());
        autorece->setCursorPosition(at);
    });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Codigo :"), this));
    top->addWidget(autorece, 1);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {QStringLiteral("codigo_ban"), QStringLiteral("Codigo"), ColumnKind::Text, 90},
        {QStringLiteral("nombre_ban"), QStringLiteral("Nombre"), ColumnKind::Text, 300},
        {QStringLiteral("che"), QString(), ColumnKind::CheckBox, 40},
    });

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Autorizar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

Tfrmautorece::~Tfrmautorece() {
    if (frmautorece == this) frmautorece = nullptr;
}

void Tfrmautorece::FormShow() {
    TfrmData& d = data();
    autorece->clear();
    Tabla->ClearRows();
    QString sql = QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca where ");
    if (d.Tipo != u"R")
        sql += QStringLiteral("estado_ban=") + d.Q("A") + QStringLiteral(" and codigo_ban<>") + d.Q("0001");
    else
        sql += QStringLiteral("(estado_ban=") + d.Q("A") + QStringLiteral(" and codigo_ban=") + d.Q(d.BDBANCA) +
               QStringLiteral(") or EsMiRec(codigo_ban,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, sql);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("codigo_ban"), row) = q.FieldByName(QStringLiteral("codigo_ban")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("nombre_ban"), row) = q.FieldByName(QStringLiteral("nombre_ban")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("che"), row) = false;
    });
}

void Tfrmautorece::cmdAgregarClick() {
    TfrmData& d = data();
    const QString user = gvb::identity::cheuser(d);
    const QString ident = autorece->text();
    int n = 1;
    for (int row = 0; row < Tabla->RowCount(); ++row) {
        if (!Tabla->Cells(QStringLiteral("che"), row).AsBoolean()) continue;
        const QString code = Tabla->text(QStringLiteral("codigo_ban"), row);
        const QString seq = n == 1 ? QStringLiteral("A") : QString::number(n);
        const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query1, QStringLiteral("b_rec_aut"),
                                          {code, ident, user, seq, gvb::identity::kIp}, QStringLiteral("paso"));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        if (r.value(QStringLiteral("paso")) == u"0") {
            ShowMessage(QStringLiteral("Codigo Invalido..."));
            return;
        }
        d.audit(QStringLiteral("Registro el Receptor: ") + code + QStringLiteral(" para el Equipo: ") + ident);
        ++n;
    }
    ShowMessage(n > 1 ? QStringLiteral("Codigos Registrados...") : QStringLiteral("No Selecciono Receptor"));
    Close();
}

void Tfrmautorece::cmdCerrarClick() { Close(); }
