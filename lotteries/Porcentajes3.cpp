#include "lotteries/Porcentajes3.h"

#include "core/Data.h"
#include "lotteries/pmodificar3.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmPorcentajes3* frmPorcentajes3 = nullptr;

namespace {

// Codes compare as the database does: upper and lower case alike, trailing blanks ignored.
bool porcentajes3SameCode(QString a, QString b) {
    while (a.endsWith(u' ')) a.chop(1);
    while (b.endsWith(u' ')) b.chop(1);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString& TfrmPorcentajes3::grupo() {
    static QString current;
    return current;
}

TfrmPorcentajes3::TfrmPorcentajes3(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmPorcentajes3"));
    setCaption(QStringLiteral("...::: Maximos por Grupo :::..."));
    resize(600, 520);

    Codigo = named(new QLabel(this), QStringLiteral("Codigo"));
    Nombre = named(new QLabel(this), QStringLiteral("Nombre"));
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Codigo:"), this));
    head->addWidget(Codigo);
    head->addSpacing(24);
    head->addWidget(Nombre);
    head->addStretch();

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({{QStringLiteral("Loteria"), QStringLiteral("Lotería"), ColumnKind::Text, 150},
                       {QStringLiteral("XD"), QStringLiteral("Tope_Triple"), ColumnKind::Integer, 100},
                       {QStringLiteral("XE"), QStringLiteral("Tope_Terminal"), ColumnKind::Integer, 100}});
    Tabla->setRowSelect(true);
    on(Tabla, &gvb::ui::Grid::CellClick, [this] { TablaClick(); });

    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    Label8 = buttons.add(new QLabel(this), QStringLiteral("Label8"));
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [] {});
    cmdVaciar = buttons.add(QStringLiteral("Vaciar"), QStringLiteral("cmdVaciar"), [] {});
    Pmodificar = buttons.add(QStringLiteral("Modificar"), QStringLiteral("Pmodificar"), [this] { PmodificarClick(); });
    bsSkinButton1 = buttons.add(QStringLiteral("Mod. Todas"), QStringLiteral("bsSkinButton1"), [] {});
    bsSkinButton2 = buttons.add(QStringLiteral("Copiar De.."), QStringLiteral("bsSkinButton2"), [this] { bsSkinButton2Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    for (QPushButton* b : {cmdAgregar, cmdEliminar, cmdVaciar, cmdCerrar}) b->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

TfrmPorcentajes3::~TfrmPorcentajes3() {
    if (frmPorcentajes3 == this) frmPorcentajes3 = nullptr;
}

void TfrmPorcentajes3::FormShow() { Pmodificar->setEnabled(false); }

void TfrmPorcentajes3::TablaClick() { Pmodificar->setEnabled(true); }

void TfrmPorcentajes3::Rellenar(const QString& group) {
    TfrmData& d = data();
    grupo() = group;
    // One creation attempt per fill: when the server creates nothing the list stays empty.
    for (bool mayCreate = true;; mayCreate = false) {
        Tabla->ClearRows();
        const gvb::Outcome r =
            d.select(gvb::Retry::Read, d.Query1, QStringLiteral("select * from maximo_grupo where codigo_Age=") + d.Q(group));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        gvb::Query& q = *r.query();
        if (!q.Eof()) {
            gvb::ui::GridUpdate update(Tabla);
            for (q.First(); !q.Eof(); q.Next()) {
                const int row = Tabla->AddRow();
                Tabla->Cells(QStringLiteral("Loteria"), row) = q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
                Tabla->Cells(QStringLiteral("XD"), row) = q.FieldByName(QStringLiteral("Tope_Tri")).AsLargeInt();
                Tabla->Cells(QStringLiteral("XE"), row) = q.FieldByName(QStringLiteral("Tope_Ter")).AsLargeInt();
            }
            q.Close();
            return;
        }
        q.Close();
        if (!mayCreate) return;
        const gvb::Outcome c = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("maxi_grup_crea"), {group});
        if (!c) {
            gvb::showFailure(c);
            return;
        }
    }
}

bool TfrmPorcentajes3::requireGroup() {
    if (!grupo().isEmpty()) return true;
    ShowMessage(QStringLiteral("Para realizar la siguiente acción se recomienda: \r- Ingresar Un Código de Agencia"));
    return false;
}

void TfrmPorcentajes3::PmodificarClick() {
    if (!requireGroup()) return;
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& e = gvb::ui::single<Tfrmpmodificar3>();
    e.agencia->setText(grupo());
    e.loteria->setText(Tabla->text(QStringLiteral("Loteria"), row));
    e.cLoteria->hide();
    e.B->setText(Tabla->text(QStringLiteral("XD"), row));
    e.C->setText(Tabla->text(QStringLiteral("XE"), row));
    e.setCaption(QStringLiteral("...::: Modificar Maximos Grupo :::..."));
    e.ShowModal();
    Pmodificar->setEnabled(false);
    Rellenar(grupo());
}

void TfrmPorcentajes3::cmdAgregarClick() {
    if (!requireGroup()) return;
    auto& e = gvb::ui::single<Tfrmpmodificar3>();
    e.agencia->setText(grupo());
    e.cLoteria->show();
    e.setCaption(QStringLiteral("...::: Agregar Maximos a Grupo :::..."));
    e.ShowModal();
}

void TfrmPorcentajes3::bsSkinButton2Click() {
    TfrmData& d = data();
    const QString source =
        InputBox(QStringLiteral("Copiar desde otro grupo"), QStringLiteral("Codigo del Grupo"), QString(), 20)
            .value_or(QString())
            .left(20);
    const QString current = grupo();
    if (source.isEmpty() || porcentajes3SameCode(source, current)) return;
    Tabla->ClearRows();
    const gvb::Outcome s =
        d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT * FROM maximo_grupo WHERE codigo_Age=") + d.Q(source));
    if (!s) {
        gvb::showFailure(s);
        return;
    }
    const bool none = s.query()->Eof();
    s.query()->Close();
    if (none) {
        ShowMessage(QStringLiteral("No Existen Datos para Copiar"));
        return;
    }
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, QStringLiteral("maxi_grup_copiar"), {current, source});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // Recorded once the copy happened.
    d.audit(QStringLiteral("Modificar Topes: Se copiaron valores del Grupo -> ") + source + QStringLiteral(" para -> ") +
            current);
    Rellenar(current);
}
