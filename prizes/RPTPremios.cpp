#include "prizes/RPTPremios.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "reports/GridTools.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmRPTPremios* frmRPTPremios = nullptr;

namespace {

const QString kRptPremiosFaltanDatos = QStringLiteral("Faltan Datos!!!");

}  // namespace

TfrmRPTPremios::TfrmRPTPremios(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      xba(gvb::ui::named(new QPushButton(this), QStringLiteral("xba"))),
      cLotia(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLotia"))),
      cCodAgencia(gvb::ui::named(new QLineEdit(this), QStringLiteral("cCodAgencia"))),
      receiver(xbr, cLotia, {gvb::scope::kAllReceiversUpper, 8, 120}),
      agency(xba, cCodAgencia, {gvb::scope::kAllAgencies, gvb::scope::kAllReceiversUpper, 8, 200}) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRPTPremios"));
    setCaption(QStringLiteral(".:: Premios por Fecha ::."));
    cLotia->hide();
    cCodAgencia->hide();
    makeDates();
    produ = named(new QComboBox(this), QStringLiteral("produ"));
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    cLoteria->setEditable(true);
    cLoteria->setInsertPolicy(QComboBox::NoInsert);
    cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));

    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QGridLayout;
    int line = 0;
    auto put = [&](const char* caption, QWidget* w) {
        left->addWidget(new QLabel(QString::fromUtf8(caption), this), line, 0);
        left->addWidget(w, line++, 1);
    };
    put("Producto:", produ);
    put("Loteria:", cLoteria);
    put("Receptor:", xbr);
    put("Agencia:", xba);
    put("Grupo:", cGrupo);
    put("Desde :", fecha);
    put("Hasta :", fecha2);
    cmdProcesar = named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("cmdProcesar"));
    cmdProcesar->setAutoDefault(false);
    left->addWidget(cmdProcesar, line++, 0, 1, 2);
    left->setRowStretch(line, 1);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("BUSCAR :"), this));
    pp1 = named(new QLineEdit(this), QStringLiteral("pp1"));
    pp = named(new QLineEdit(this), QStringLiteral("pp"));
    search->addWidget(pp1);
    search->addWidget(pp);
    right->addLayout(search);
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"fecha", "Fecha", ColumnKind::Date, 75},
                       {"receptor", "Receptor", ColumnKind::Text, 70},
                       {"age", "Codigo_Agencia", ColumnKind::Text, 90},
                       {"nom", "Nombre Agencia", ColumnKind::Text, 160},
                       {"ticket", "Nro.Ticket", ColumnKind::Text, 80},
                       {"loteria", "Loteria", ColumnKind::Text, 100},
                       {"numero", "Nro.Gan", ColumnKind::Text, 60},
                       {"signo", "Signo/Figu", ColumnKind::Text, 70},
                       {"monto", "Jugado Por", ColumnKind::Money, 80, QStringLiteral("#,##0.00")},
                       {"pre", "Premio Por", ColumnKind::Money, 90, QStringLiteral("#,##0.00")},
                       {"nada", "nada", ColumnKind::Text, 10, {}, false},
                       {"fact", "Factor", ColumnKind::Number, 60},
                       {"tipo", "Tipo", ColumnKind::Integer, 40}});
    right->addWidget(Tabla, 1);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    auto* foot = new QHBoxLayout;
    totalTickets = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalTickets"));
    ticketsProcesados = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("ticketsProcesados"));
    xn = named(new QLabel(this), QStringLiteral("xn"));
    foot->addWidget(new QLabel(QStringLiteral("Total Tickets:"), this));
    foot->addWidget(totalTickets);
    foot->addWidget(new QLabel(QStringLiteral("Tickets Procesados:"), this));
    foot->addWidget(ticketsProcesados);
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    foot->addWidget(xn);
    foot->addStretch();
    outer->addLayout(foot);
    totals.bind({xn});

    gvb::ui::ButtonRow buttons(this);
    cmdExcel = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("cmdExcel"), [this] { cmdExcelClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    on(cmdProcesar, &QPushButton::clicked, [this] { cmdProcesarClick(); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(produ, &QComboBox::currentTextChanged, [this] { cLoteriaChange(); });
    on(cLoteria, &QComboBox::currentTextChanged, [this] { cLoteriaChange(); });
    on(cGrupo, &QComboBox::currentTextChanged, [this] { cLoteriaChange(); });
    on(fecha, &QDateEdit::dateChanged, [this] { fechaChange(); });
    on(fecha2, &QDateEdit::dateChanged, [this] { fecha2Change(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("receptor")}, gvb::rep::SearchTrigger::Click);
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("age")}, gvb::rep::SearchTrigger::Click);

    // A new sub-bank narrows the agency picker and puts the agency back to all; neither picker
    // empties the grid.
    receiver.changed = [this] { agency.follow(data(), receiver.text()); };
}

TfrmRPTPremios::~TfrmRPTPremios() {
    if (frmRPTPremios == this) frmRPTPremios = nullptr;
}

void TfrmRPTPremios::FormShow() {
    TfrmData& d = data();
    loading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    datesToday();
    // The lottery list first: without it the form cannot run, and the other choices stay.
    if (!gvb::rep::fillCatalogue(*cLoteria, d, gvb::rep::Catalogue::Lotteries, gvb::scope::kAllLotteriesListed)) return;
    receiver.reset(d);
    agency.follow(d, receiver.text());
    gvb::rep::fillGroups(*cGrupo, d, gvb::rep::GroupItems::Code);
    gvb::rep::fillCatalogue(*produ, d, gvb::rep::Catalogue::Products, gvb::scope::kAllItem);
}

void TfrmRPTPremios::Limpiar() {
    ReportForm::Limpiar();
    ticketsProcesados->setText(QStringLiteral("0"));
    totalTickets->setText(QStringLiteral("0"));
}

void TfrmRPTPremios::cmdProcesarClick() {
    Limpiar();
    Rellenar(gvb::rep::kList);
}

void TfrmRPTPremios::cLoteriaChange() {
    if (!loading_) Limpiar();
}

void TfrmRPTPremios::fechaChange() {
    if (loading_) return;
    Limpiar();
    datesAllowed(fecha->Date());
}

void TfrmRPTPremios::fecha2Change() {
    if (!loading_) Limpiar();
}

void TfrmRPTPremios::Rellenar(const QString&) {
    TfrmData& d = data();
    Tabla->ClearRows();
    const QString lottery = cLoteria->currentText().trimmed().toUpper();
    if (lottery.isEmpty()) {
        ShowMessage(kRptPremiosFaltanDatos);
        return;
    }
    if (!datesAllowed(fecha->Date())) return;
    const QString group = cGrupo->currentIndex() > 0 ? cGrupo->Code() : gvb::scope::kAllItem;
    const QString product = produ->currentIndex() > 0 ? produ->currentText().toUpper() : gvb::scope::kAllItem;
    const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query, QStringLiteral("bl_premios_fecha"),
                                  {product, lottery, receiver.code(), agency.code(), group,
                                   TfrmData::lafecha(gvb::rep::shortDate(fecha->Date())),
                                   TfrmData::lafecha(gvb::rep::shortDate(fecha2->Date())), QStringLiteral("orden"),
                                   gvb::identity::bank(d), gvb::identity::cheuser(d), gvb::identity::token(d)});
    if (r && r.query()) totalTickets->setText(QString::number(r.query()->RecordCount()));
    gvb::Query* q = rows(r, gvb::rep::kNoExistenDatos);
    if (!q) return;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("fecha"), row) = q->FieldByName(QStringLiteral("fecha")).AsDate();
        Tabla->Cells(QStringLiteral("fact"), row) = q->FieldByName(QStringLiteral("fact")).AsDecimal().toDouble();
        totals.add(0, q->FieldByName(QStringLiteral("pre")).AsDecimal());
        ticketsProcesados->setText(QString::number(row));
        ticketsProcesados->repaint();
        if (afterRow) afterRow(row);
    });
    ticketsProcesados->setText(QString::number(Tabla->RowCount()));
}

void TfrmRPTPremios::xbrClick() { receiver.pick(this); }
void TfrmRPTPremios::xbaClick() { agency.pick(this); }

void TfrmRPTPremios::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::TicketDetailInput in;
    in.codigo = Tabla->text(QStringLiteral("age"), row);
    in.fecha = Tabla->Cells(QStringLiteral("fecha"), row).value().toDate();
    in.ticket = Tabla->text(QStringLiteral("ticket"), row);
    in.bandera = QStringLiteral("N");
    gvb::rep::openTicketDetail(in);
}

void TfrmRPTPremios::cmdExcelClick() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte de Premios ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    // "Fecha" to "Factor", the hidden "nada" included; "Tipo" stays out.
    o.headerLast = o.cellLast = Tabla->ColumnOf(QStringLiteral("fact"));
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
