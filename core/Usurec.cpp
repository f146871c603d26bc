#include "core/Usurec.h"

#include "core/Data.h"
#include "core/RPTListas.h"
#include "core/Rights.h"
#include "core/Usuredit.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmUsurec* frmUsurec = nullptr;

namespace {

TfrmUsuredit& editor() {
    if (frmUsuredit) return *frmUsuredit;
    if (auto* f = gvb::ui::form<TfrmUsuredit>()) return *f;
    throw std::logic_error("TfrmUsuredit is not registered");
}

// The list's columns (the password is never read).
const QString kSelect = QStringLiteral(
    "SELECT nombre_user,usuario_ban,codigo_ban,estado_user,nivel_ban,dia_con,dia_cargo,telefono,configura,dias_cla,"
    "cualnombre_rec(codigo_ban) as nom_rec FROM usuarios_banca WHERE ");

}  // namespace

TfrmUsurec::TfrmUsurec(QWidget* parent) : TForm(parent) {
    using gvb::ui::GridColumn;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUsurec"));
    setCaption(QStringLiteral(".:: Usuarios de Receptores ::."));
    resize(820, 480);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    const char* headers[] = {"Nombre Usuario", "Usuario", "Clave", "Banca", "Estado", "Nivel",
                             "Dias", "Dias Cargo", "telefono", "nom_rec", "configura", "dias_cla"};
    for (int c = 0; c < 12; ++c) {
        GridColumn col(QString::fromLatin1(headers[c]));
        col.visible = c != 2 && c != 5 && c < 8;
        col.width = c == 0 ? 240 : 100;
        Lista->AddColumn(col);
    }

    Edit1 = named(new QLineEdit(this), QStringLiteral("Edit1"));
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(Edit1);
    auto button = [&](const char* text, const char* name) {
        auto* b = named(new QPushButton(QString::fromUtf8(text), this), QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdBuscar = button("Buscar", "cmdBuscar");
    cmdTodos = button("Todos", "cmdTodos");
    buttons->addStretch(1);
    cmdAgregar = button("Agregar", "cmdAgregar");
    cmdModificar = button("Modificar", "cmdModificar");
    cmdEliminar = button("Eliminar", "cmdEliminar");
    cmdCerrar = button("Cerrar", "cmdCerrar");

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons);

    on(Edit1, &QLineEdit::returnPressed, [this] { cmdBuscarClick(); });
    on(cmdBuscar, &QPushButton::clicked, [this] { cmdBuscarClick(); });
    on(cmdTodos, &QPushButton::clicked, [this] { cmdTodosClick(); });
    on(cmdAgregar, &QPushButton::clicked, [this] { cmdAgregarClick(); });
    on(cmdModificar, &QPushButton::clicked, [this] { cmdModificarClick(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { ListaCellDblClick(); });
    on(cmdEliminar, &QPushButton::clicked, [this] { cmdEliminarClick(); });
    on(cmdCerrar, &QPushButton::clicked, [this] { Close(); });
}

TfrmUsurec::~TfrmUsurec() {
    if (frmUsurec == this) frmUsurec = nullptr;
}

void TfrmUsurec::FormShow() {
    editor().vi->clear();
    Rellenar();
}

void TfrmUsurec::Rellenar() {
    if (!frmData) throw std::logic_error("TfrmUsurec: there is no data module");
    const TfrmData& d = *frmData;
    if (d.BDBANCA == u"0001")
        fill(QStringLiteral("codigo_ban<>") + d.Q("0001"));
    else
        fill(QStringLiteral("codigo_ban=") + d.Q(d.BDBANCA) + QStringLiteral(" or EsMiRec(codigo_ban,") +
             d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI"));
}

void TfrmUsurec::cmdBuscarClick() {
    const TfrmData& d = *frmData;
    const QString x = d.Q(Edit1->text() + QLatin1Char('%'));
    const QString like = QStringLiteral(" and (nombre_user like ") + x + QStringLiteral(" or usuario_ban like ") + x +
                         QStringLiteral(" or codigo_ban like ") + x + QLatin1Char(')');
    if (d.BDBANCA == u"0001")
        fill(QStringLiteral("codigo_ban<>") + d.Q("0001") + like);
    else
        fill(QStringLiteral("EsMiRec(codigo_ban,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI") + like);
}

void TfrmUsurec::cmdTodosClick() {
    Edit1->clear();
    Rellenar();
}

// Runs the list's statement once (a failure throws to the error box and leaves the grid as it was).
void TfrmUsurec::fill(const QString& where) {
    gvb::Query* q = frmData->Query1;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(kSelect + where);
    q->Open();
    Lista->ClearRows();
    Lista->BeginUpdate();
    for (q->First(); !q->Eof(); q->Next()) {
        const int r = Lista->AddRow();
        auto f = [&](const char* name) { return q->FieldByName(QString::fromLatin1(name)).AsString(); };
        Lista->Cells(0, r) = f("nombre_user");
        Lista->Cells(1, r) = f("usuario_ban");
        Lista->Cells(3, r) = f("codigo_ban");
        Lista->Cells(4, r) = f("estado_user");
        Lista->Cells(5, r) = f("nivel_ban");
        Lista->Cells(6, r) = f("dia_con");
        Lista->Cells(7, r) = f("dia_cargo");
        Lista->Cells(8, r) = f("telefono");
        Lista->Cells(9, r) = f("nom_rec");
        Lista->Cells(10, r) = f("configura").left(1);
        Lista->Cells(11, r) = f("dias_cla");
    }
    Lista->EndUpdate();
    q->Close();
    Lista->Sort(0, Qt::AscendingOrder);
}

void TfrmUsurec::cmdAgregarClick() {
    const TfrmData& d = *frmData;
    TfrmUsuredit& e = editor();
    for (QLineEdit* w : {e.Edit1, e.Edit2, e.Edit3, e.Edit5, e.Edit10}) w->clear();
    e.Edit4->setText(QStringLiteral("A"));
    // The operator's own rights, but never his super-user flag (98 to 100 start at "0").
    QString nivel = d.Nivel.left(gvb::rights::kLastRight);
    nivel = nivel.leftJustified(gvb::rights::kLastRight, QLatin1Char('0')) + QStringLiteral("000");
    e.Edit6->setText(nivel);
    e.Edit7->setText(QStringLiteral("999"));
    e.Edit9->setText(QStringLiteral("999"));
    e.xconfi->setText(QStringLiteral("0"));
    e.Edit17->setText(QStringLiteral("180"));
    e.ShowModal();
    Rellenar();
}

void TfrmUsurec::cmdModificarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    TfrmUsuredit& e = editor();
    auto cell = [&](int c) { return Lista->text(c, r); };
    e.Edit1->setText(cell(0));
    e.Edit2->setText(cell(1));
    e.Edit3->clear();
    e.Edit4->setText(cell(4));
    e.Edit5->setText(cell(3) + QLatin1Char(' ') + cell(9));
    e.Edit6->setText(cell(5));
    e.Edit7->setText(cell(6));
    e.Edit9->setText(cell(7));
    e.Edit10->setText(cell(8));
    e.xconfi->setText(cell(10));
    e.Edit17->setText(cell(11));
    e.ShowModal();
    Rellenar();
}

void TfrmUsurec::ListaCellDblClick() {
    if (Lista->SelectedRow() < 0) return;
    Edit1->clear();
    cmdModificarClick();
}

void TfrmUsurec::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    const TfrmData& d = *frmData;
    const QString nombre = Lista->text(0, r), usuario = Lista->text(1, r), banca = Lista->text(3, r);
    gvb::Query* q = d.Query1;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(QStringLiteral("CALL dusuban(") + d.Q(banca) + QLatin1Char(',') + d.Q(usuario) + QLatin1Char(',') +
               d.Q(d.cheuser2) + QLatin1Char(',') + d.Q(d.BDBANCA) + QLatin1Char(',') + d.Q(d.BDID) +
               QLatin1Char(')'));
    q->ExecSQL();   // a refusal or failure throws to the error box: nothing is audited
    q->Close();
    TfrmRPTListas* audit = frmRPTListas ? frmRPTListas : gvb::ui::form<TfrmRPTListas>();
    if (!audit) throw std::logic_error("TfrmRPTListas is not registered");
    audit->elmiron(QStringLiteral("Elimino el Usuario de Receptor: ") + nombre + QStringLiteral("  Usuario: ") +
                   usuario + QStringLiteral("  Receptor: ") + banca);
    Rellenar();
}
