#include "lotteries/RifaGene.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "lotteries/RifaCarga.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmRifaGene* frmRifaGene = nullptr;

TfrmRifaGene::TfrmRifaGene(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRifaGene"));
    setCaption(QStringLiteral(".:: Cuadro General de Rifas ::."));
    resize(960, 420);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {QStringLiteral("desc"), QStringLiteral("Rifa"), ColumnKind::Text, 180},
        {QStringLiteral("fecha1"), QStringLiteral("Fecha Inicio"), ColumnKind::Date, 90},
        {QStringLiteral("fecha2"), QStringLiteral("Fecha Fin"), ColumnKind::Date, 90},
        {QStringLiteral("signo"), QStringLiteral("Signo"), ColumnKind::Text, 50},
        {QStringLiteral("nro_boletos"), QStringLiteral("Nro Boletos"), ColumnKind::Integer, 80},
        {QStringLiteral("valor"), QStringLiteral("Valor"), ColumnKind::Money, 90},
        {QStringLiteral("apartar"), QStringLiteral("Aparta con"), ColumnKind::Money, 90},
        {QStringLiteral("estado"), QStringLiteral("Estado"), ColumnKind::Text, 50},
        {QStringLiteral("tipo"), QStringLiteral("Tipo"), ColumnKind::Text, 50},
        {QStringLiteral("detalle"), QStringLiteral("Detalle"), ColumnKind::Text, 200},
        {QStringLiteral("id"), QStringLiteral("id"), ColumnKind::Integer, 10, {}, false},
    });

    gvb::ui::ButtonRow buttons(this);
    cmdInsertar = buttons.add(QStringLiteral("Insertar"), QStringLiteral("cmdInsertar"), [this] { cmdInsertarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

TfrmRifaGene::~TfrmRifaGene() {
    if (frmRifaGene == this) frmRifaGene = nullptr;
}

void TfrmRifaGene::FormShow() { Rellenar(); }

void TfrmRifaGene::Rellenar() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, QStringLiteral("select * from rifa_desc"));
    if (!r) {
        Tabla->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Tabla, q, [&](int row) {
        for (const char* column : {"desc", "signo", "estado", "tipo", "detalle"}) {
            const QString name = QString::fromLatin1(column);
            Tabla->Cells(name, row) = q.FieldByName(name).AsString().toUpper();
        }
    });
}

void TfrmRifaGene::cmdInsertarClick() {
    gvb::ui::single<TfrmRifaCarga>().ShowModal();
    Rellenar();
}

void TfrmRifaGene::cmdCerrarClick() { Close(); }
