#include "core/Usuba.h"

#include "core/Data.h"
#include "core/RPTListas.h"
#include "core/usura.h"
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

TfrmUsuba* frmUsuba = nullptr;

namespace {

template <typename T>
T& instance(T* global, const char* name) {
    if (global) return *global;
    if (T* f = gvb::ui::form<T>()) return *f;
    throw std::logic_error(std::string(name) + " is not registered");
}

}  // namespace

TfrmUsuba::TfrmUsuba(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::GridColumn;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUsuba"));
    setCaption(QStringLiteral("Usuarios Banca"));
    resize(760, 460);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    const char* headers[] = {"Nombre Usuario", "Usuario", "Clave", "Banca", "Estado", "nivel_ban",
                             "dia_con", "dia_cargo", "telefono", "configura", "dias_cla", "usu_lote"};
    for (int c = 0; c < 12; ++c) {
        GridColumn col(QString::fromLatin1(headers[c]));
        col.visible = c <= 4 && c != 2;
        col.width = c == 0 ? 260 : 120;
        Lista->AddColumn(col);
    }

    auto* buttons = new QHBoxLayout();
    auto button = [&](const char* text, const char* name) {
        auto* b = named(new QPushButton(QString::fromUtf8(text), this), QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdAgregar = button("Agregar", "cmdAgregar");
    cmdModificar = button("Modificar", "cmdModificar");
    cmdEliminar = button("Eliminar", "cmdEliminar");
    buttons->addStretch(1);
    cmdCerrar = button("Cerrar", "cmdCerrar");

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons);

    on(cmdAgregar, &QPushButton::clicked, [this] { cmdAgregarClick(); });
    on(cmdModificar, &QPushButton::clicked, [this] { cmdModificarClick(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
    on(cmdEliminar, &QPushButton::clicked, [this] { cmdEliminarClick(); });
    on(cmdCerrar, &QPushButton::clicked, [this] { Close(); });
}

TfrmUsuba::~TfrmUsuba() {
    if (frmUsuba == this) frmUsuba = nullptr;
}

void TfrmUsuba::FormShow() { Rellenar(); }

void TfrmUsuba::Rellenar() {
    if (!frmData) throw std::logic_error("TfrmUsuba: there is no data module");
    TfrmData& d = *frmData;
    Lista->ClearRows();
    gvb::Query* q = d.Query1;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(QStringLiteral("SELECT nombre_user,usuario_ban,codigo_ban,estado_user,nivel_ban,dia_con,dia_cargo,"
                              "telefono,configura,dias_cla,usu_lote FROM usuarios_banca WHERE codigo_ban=") +
               d.Q(d.BDBANCA));
    if (!d.Ejecutar(q)) {
        if (d.refused()) ShowMessage(d.errorMessage());
        else d.showLostConnection();
        return;
    }
    const char* fields[] = {"nombre_user", "usuario_ban", nullptr, "codigo_ban", "estado_user", "nivel_ban",
                            "dia_con", "dia_cargo", "telefono", "configura", "dias_cla", "usu_lote"};
    Lista->BeginUpdate();
    for (q->First(); !q->Eof(); q->Next()) {
        const int r = Lista->AddRow();
        for (int c = 0; c < 12; ++c)
            if (fields[c]) Lista->Cells(c, r) = q->FieldByName(QString::fromLatin1(fields[c])).AsString();
    }
    Lista->EndUpdate();
    q->Close();
    Lista->Sort(0, Qt::AscendingOrder);
}

void TfrmUsuba::cmdAgregarClick() {
    TfrmData& d = *frmData;
    Tfrmusura& e = instance(frmusura, "Tfrmusura");
    e.Edit2->setEnabled(true);
    for (QLineEdit* w : {e.Edit1, e.Edit2, e.Edit3, e.Edit4, e.Edit6, e.Edit8}) w->clear();
    e.dias_c->setText(QStringLiteral("999"));
    e.Edit7->setText(QStringLiteral("999"));
    e.Edit5->setText(d.BDBANCA);
    e.xconfi->setText(QStringLiteral("0"));
    e.xconfimo->setText(QStringLiteral("0"));
    e.xxl->clear();
    e.Edit17->setText(QStringLiteral("180"));
    e.ShowModal();
    Rellenar();
}

void TfrmUsuba::cmdModificarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    Tfrmusura& e = instance(frmusura, "Tfrmusura");
    auto cell = [&](int c) { return Lista->text(c, r); };
    e.Edit1->setText(cell(0));
    e.Edit2->setText(cell(1));
    e.Edit2->setEnabled(false);
    e.Edit3->clear();
    e.Edit4->setText(cell(4));
    e.Edit5->setText(cell(3));
    e.Edit6->setText(cell(5));
    e.dias_c->setText(cell(6));
    e.Edit7->setText(cell(7));
    e.Edit8->setText(cell(8));
    const QString configura = cell(9);
    e.xconfi->setText(configura.left(1));
    e.xconfimo->setText(configura.mid(1, 1));
    e.xxl->setText(cell(11));
    e.Edit17->setText(cell(10));
    e.ShowModal();
    Rellenar();
}

void TfrmUsuba::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    if (r < 0) return;
    TfrmData& d = *frmData;
    const QString nombre = Lista->text(0, r), usuario = Lista->text(1, r), banca = Lista->text(3, r);
    gvb::Query* q = d.Query1;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(QStringLiteral("CALL dusuban(") + d.Q(banca) + QLatin1Char(',') + d.Q(usuario) + QLatin1Char(',') +
               d.Q(d.cheuser2) + QLatin1Char(',') + d.Q(d.BDBANCA) + QLatin1Char(',') + d.Q(d.BDID) +
               QLatin1Char(')'));
    if (d.Llamar(q)) {
        q->Close();
        instance(frmRPTListas, "TfrmRPTListas")
            .elmiron(QStringLiteral("Elimino el Usuario de Banca: ") + nombre + QStringLiteral("  Usuario: ") +
                     usuario + QStringLiteral("  Banca: ") + banca);
    } else if (d.refused()) {
        ShowMessage(d.errorMessage());
    } else {
        d.showLostConnection();
    }
    Rellenar();
}
