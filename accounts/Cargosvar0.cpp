#include "accounts/Cargosvar0.h"

#include "accounts/Cargosvar.h"
#include "accounts/EntryKit.h"
#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmCargosvar0* frmCargosvar0 = nullptr;

namespace {

// The list's columns as the sheet base lays them out: text columns, "Monto", text columns.
const gvb::acc::SheetColumns kChargeList{
    {{"id", "ID", 50}, {"cod_agencia", "Codigo", 80}, {"nombre_age", "Nombre", 200}, {"banca", "Banca", 60},
     {"usuario", "Usuario", 80}},
    {{"monto", "Monto", 100}},
    {{"desc_pago", "Descripcion", 200}, {"fecha_car", "Fecha/Hora", 130}},
    "monto",
    "monto",
    "cod_agencia",
    "nombre_age"};

const QColor kRedCell(255, 0, 0);

}  // namespace

TfrmCargosvar0::TfrmCargosvar0(QWidget* parent) : SettlementSheet(parent, kChargeList) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCargosvar0"));
    setCaption(QStringLiteral("Cargos Varios (Agencias)"));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    xb = named(new QLabel(this), QStringLiteral("xb"));
    Tabla0->SetColumns({{"id", "ID", ColumnKind::Text, 50},
                        {"cod_agencia", "Codigo", ColumnKind::Text, 80},
                        {"nombre_age", "Nombre", ColumnKind::Text, 200},
                        {"banca", "Banca", ColumnKind::Text, 60},
                        {"usuario", "Usuario", ColumnKind::Text, 80},
                        {"monto", "Monto", ColumnKind::Money, 100, gvb::acc::kEntryMask},
                        {"desc_pago", "Descripcion", ColumnKind::Text, 200},
                        {"fecha_car", "Fecha/Hora", ColumnKind::Text, 130}});

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    top->addWidget(fecha);
    top->addWidget(new QLabel(QStringLiteral("Banca:"), this));
    top->addWidget(xbr, 1);
    cmdProcesar = named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("cmdProcesar"));
    top->addWidget(cmdProcesar);
    outer->addLayout(top);
    outer->addWidget(searchPanel());
    outer->addWidget(Tabla, 1);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    total->addWidget(xb);
    outer->addLayout(total);
    outer->addWidget(lastEntryPanel());
    gvb::ui::ButtonRow buttons(this);
    cmdInsertar = buttons.add(QStringLiteral("Insertar"), QStringLiteral("cmdInsertar"), [this] { cmdInsertarClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    gvb::ui::PopupMenu popup(this, Tabla);
    popup.add(QStringLiteral("Borra este cargo"), QStringLiteral("MenuItem1"), [this] { MenuItem1Click(); });

    on(cmdProcesar, &QPushButton::clicked, [this] {
        pp->clear();
        pp1->clear();
        Rellenar(gvb::rep::kList);
    });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(fecha, &QDateEdit::dateChanged, [this] { fechaCloseUp(); });
}

TfrmCargosvar0::~TfrmCargosvar0() {
    if (frmCargosvar0 == this) frmCargosvar0 = nullptr;
}

void TfrmCargosvar0::FormShow() {
    TfrmData& d = data();
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    cLoteriar->setText(d.BDBANCA + QLatin1Char(' '));
    xbr->setText(cLoteriar->text());
    pp->clear();
    pp1->clear();
    {
        const QSignalBlocker quiet(fecha);
        fecha->setDate(d.SDate());
    }
    Rellenar(gvb::rep::kList);
}

void TfrmCargosvar0::Limpiar() {
    pp->clear();
    pp1->clear();
    xb->clear();
    Tabla->ClearRows();
}

void TfrmCargosvar0::Rellenar(const QString&) {
    TfrmData& d = data();
    const bool ok = fillLastEntry(
        d,
        QStringLiteral("SELECT cod_agencia,cualnombre(cod_agencia) as nombre_age,monto,desc_pago,id,banca,usuario,fecha,"
                       "fecha_car from cargos_varios where banca=") +
            d.Q(d.BDBANCA) + QStringLiteral(" order by id desc limit 0,1"),
        {});
    if (!ok) return;
    fec1 = fecha->Date().toString(Qt::ISODate);
    Tabla->ClearRows();
    xb->clear();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("SELECT cod_agencia,cualnombre(cod_agencia) as nombre_age,monto,desc_pago,id,banca,usuario,fecha_car "
                       "from cargos_varios where fecha=") +
            d.Q(fec1) + QStringLiteral(" and Banca=") + d.Q(gvb::acc::codeOf(cLoteriar->text())));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::Decimal sum;
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("cod_agencia"), row) = q.FieldByName(QStringLiteral("cod_agencia")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("nombre_age"), row) = q.FieldByName(QStringLiteral("nombre_age")).AsString().toUpper();
        const gvb::Decimal v = q.FieldByName(QStringLiteral("monto")).AsDecimal();
        auto cell = Tabla->Cells(QStringLiteral("monto"), row);
        cell = v;
        if (v < gvb::Decimal()) cell.setColor(kRedCell);
        sum += v;
        xb->setText(QString::fromStdString(gvb::formatFloat(gvb::acc::kEntryMask.toStdString(), sum)));
    });
}

void TfrmCargosvar0::xbrClick() {
    TfrmData& d = data();
    const QString todo = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : QString();
    const auto a = gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 430, 80, todo});
    if (a.chosen()) Limpiar();
}

void TfrmCargosvar0::fechaCloseUp() {
    TfrmData& d = data();
    if (d.tipox(fecha->Date())) {
        ShowMessage(gvb::rep::kFechasMenores + gvb::rep::shortDate(d.dias));
        const QSignalBlocker quiet(fecha);
        fecha->setDate(d.SDate());
    }
    fec1 = fecha->Date().toString(Qt::ISODate);
    Limpiar();
}

void TfrmCargosvar0::cmdInsertarClick() {
    auto& e = gvb::ui::single<TfrmCargosvar>();
    e.sema->setText(QStringLiteral("0"));
    e.cLoteriar->setText(cLoteriar->text());
    e.Label15->setText(cLoteriar->text());
    e.Label4->setText(fecha->Date().toString(QStringLiteral("dd/MM/yyyy")));
    for (QLabel* l : {e.Label10, e.Label12, e.Label14}) l->clear();
    // The entry in day-list mode never answers the handshake: the list refills and finds its row again.
    openEntry(e);
    Tabla->setFocus();
}

void TfrmCargosvar0::MenuItem1Click() {
    const int row = Tabla->SelectedRow();
    if (row < 0 || row >= Tabla->RowCount()) return;
    TfrmData& d = data();
    const auto cell = [&](const char* name) { return Tabla->text(QString::fromLatin1(name), row); };
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("borracarvar"), {cell("id")});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString q = QStringLiteral("'");
    const QString gap = QStringLiteral("   ");
    d.audit(QStringLiteral("Borro Cargo Agencia  ") + q + cell("id") + q + gap + q + cell("cod_agencia") + q + gap + q +
            cell("nombre_age") + q + gap + q + cell("banca") + q);
    Rellenar(gvb::rep::kList);
}

void TfrmCargosvar0::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Cargos Varios Agencias ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
