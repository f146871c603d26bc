#include "network/LisGrp.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "network/Grupos.h"
#include "network/GruposE.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLisGrp* frmLisGrp = nullptr;

TfrmLisGrp::TfrmLisGrp(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmLisGrp"));
    setCaption(QStringLiteral("Grupos"));
    resize(620, 420);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {QStringLiteral("grupo"), QStringLiteral("Grupo"), ColumnKind::Text, 90},
        {QStringLiteral("descripcion"), QStringLiteral("Descripción"), ColumnKind::Text, 320},
        {QStringLiteral("cobra"), QStringLiteral("Cobra"), ColumnKind::Text, 70},
        {QStringLiteral("x"), QString(), ColumnKind::Text, 40, {}, false},
    });

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdModificar =
        buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
}

TfrmLisGrp::~TfrmLisGrp() {
    if (frmLisGrp == this) frmLisGrp = nullptr;
}

void TfrmLisGrp::FormShow() { Rellenar(); }

void TfrmLisGrp::Rellenar() {
    TfrmData& d = *frmData;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, gvb::scope::groupList(d));
    if (!r) {
        Tabla->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("cobra"), row) =
            q.FieldByName(QStringLiteral("cobra")).AsString() == u"1" ? QStringLiteral("Si") : QStringLiteral("No");
        Tabla->Cells(QStringLiteral("x"), row) = QString();
    });
}

void TfrmLisGrp::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmGrupos>();
    e.traigo->clear();
    e.cLoteriar->clear();
    e.cgrupo->clear();
    e.cdesc->clear();
    e.viejo->clear();
    e.Mision->setText(QStringLiteral("1"));
    e.ShowModal();
    Rellenar();
}

void TfrmLisGrp::cmdModificarClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    const QString code = Tabla->text(QStringLiteral("grupo"), row);
    auto& e = gvb::ui::single<TfrmGrupos>();
    e.traigo->setText(QStringLiteral("X"));
    e.cgrupo->setText(code);
    e.cdesc->setText(Tabla->text(QStringLiteral("descripcion"), row));
    e.Mision->setText(QStringLiteral("2"));
    e.viejo->setText(code);
    e.ShowModal();
    Rellenar();
}

void TfrmLisGrp::cmdEliminarClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    const QString code = Tabla->text(QStringLiteral("grupo"), row);
    auto& e = gvb::ui::single<TfrmGruposE>();
    e.Label1->setText(code);
    e.ComboBox1->clear();
    for (int r = 0; r < Tabla->RowCount(); ++r)
        if (r != row) e.ComboBox1->addItem(Tabla->text(QStringLiteral("grupo"), r));
    e.ComboBox1->setCurrentIndex(e.ComboBox1->count() > 0 ? 0 : -1);
    e.ShowModal();
    if (!e.Si) return;
    TfrmData& d = *frmData;
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("DropGrp"), {code, e.ComboBox1->currentText()});
    if (!r) gvb::showFailure(r);
    Rellenar();
}
