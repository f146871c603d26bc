#include "sales/Entrada.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Rights.h"
#include "core/base/Scope.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"
#include "sales/RPRece2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEntrada* frmEntrada = nullptr;

using gvb::ui::ColumnKind;

namespace {
constexpr int kSystemsRight = 87;   // also "RESUMEN DE VENTA"
constexpr int kWeekRight = 67;      // also "Resumen Gerencial"
const QString kSystemsMask = QStringLiteral("###,###,##0.00");
}  // namespace

TfrmEntrada::TfrmEntrada(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmEntrada"));
    setCaption(QStringLiteral(".:: Informacion Sistema ::."));
    // No close box: "Continuar" is the way on.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 620);
    auto* heading = new QLabel(QStringLiteral("* CONTROLES DEL SISTEMA *"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabla->SetColumns({
        {"fecha", "Fecha", ColumnKind::Date, 80},
        {"cuento", "Premiadas", ColumnKind::Integer, 70},
        {"total", "Total Lot.", ColumnKind::Integer, 70},
        {"diferencia", "Diferencia", ColumnKind::Integer, 70},
    });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });

    Panel2 = named(new QWidget(this), QStringLiteral("Panel2"));
    Tabla1 = named(new gvb::ui::Grid(Panel2), QStringLiteral("Tabla1"));
    Tabla1->SetColumns({
        {"sistema", "Sistema", ColumnKind::Text, 110},
        {"ventas", "Ventas", ColumnKind::Money, 90, kSystemsMask},
        {"comision", "Comision", ColumnKind::Money, 90, kSystemsMask},
        {"premios", "Premios", ColumnKind::Money, 90, kSystemsMask},
        {"utilidad", "Utilidad", ColumnKind::Money, 90, kSystemsMask},
        {"banca", "Banca", ColumnKind::Money, 90, kSystemsMask},
        {"receptor", "Receptor", ColumnKind::Money, 90, kSystemsMask},
    });
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(Tabla1);

    Panel4 = named(new QWidget(this), QStringLiteral("Panel4"));
    cLoteriar = named(new QLabel(Panel4), QStringLiteral("cLoteriar"));
    auto* p4 = new QHBoxLayout(Panel4);
    p4->addWidget(cLoteriar);

    Panel3 = named(new QWidget(this), QStringLiteral("Panel3"));
    Tabla2 = named(new gvb::ui::Grid(Panel3), QStringLiteral("Tabla2"));
    Tabla2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabla2->SetColumns({
        {"fecha", "Fecha", ColumnKind::Date, 80},
        {"pendiente", "Pendiente", ColumnKind::Money, 95},
        {"vb", "V.Brutas", ColumnKind::Money, 95},
        {"por", "%", ColumnKind::Money, 85},
        {"premios", "Premios", ColumnKind::Money, 95},
        {"util_dia", "Util_Dia", ColumnKind::Money, 95},
        {"ajustes", "Ajustes", ColumnKind::Money, 85},
        {"pagos", "Pagos", ColumnKind::Money, 85},
        {"saldo", "Saldo", ColumnKind::Money, 95},
    });
    on(Tabla2, &gvb::ui::Grid::CellDblClick, [this](int, int row) { Tabla2CellDblClick(row); });
    xn = named(new QLabel(Panel3), QStringLiteral("xn"));
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->addWidget(Tabla2, 1);
    // The sales' total stands under its column.
    auto* total = new gvb::ui::ColumnTotals(Tabla2, Panel3);
    total->caption(0, new QLabel(QStringLiteral("Total  :")));
    total->place(0, QStringLiteral("vb"), xn);
    p3->addWidget(total);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Continuar"), QStringLiteral("cmdAgregar"), [this] { Close(); });
    cmdAgregar->setDefault(true);   // Enter goes on, as the only way on

    auto* top = new QHBoxLayout;
    top->addWidget(Tabla, 1);
    top->addWidget(Panel2, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addLayout(top, 1);
    outer->addWidget(Panel4);
    outer->addWidget(Panel3, 1);
    outer->addLayout(buttons.layout());
}

TfrmEntrada::~TfrmEntrada() {
    if (frmEntrada == this) frmEntrada = nullptr;
}

void TfrmEntrada::FormShow() {
    TfrmData& d = data();
    Panel2->setVisible(gvb::rights::granted(d.Nivel, kSystemsRight));
    const bool week = gvb::rights::granted(d.Nivel, kWeekRight);
    Panel3->setVisible(week);
    Panel4->setVisible(week);
    // The statements read the server's day (hoy()); after a lost server the rest is not tried again.
    if (!fillPremiation()) return;
    if (Panel2->isVisibleTo(this) && !fillSystems()) return;
    if (week) fillWeek();
}

bool TfrmEntrada::fillPremiation() {
    TfrmData& d = data();
    Tabla->ClearRows();
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("select fecha,count(*) as cuento, (select count(*)  from loterias_banca2 where lote_dia(codigo_lot,fecha)=1) "
                       "as total  from historico_banca where fecha between  date_sub(hoy(), interval 7 day) and hoy()  group by fecha"));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("diferencia"), row) =
            q.FieldByName(QStringLiteral("total")).AsLargeInt() - q.FieldByName(QStringLiteral("cuento")).AsLargeInt();
    });
    return true;
}

bool TfrmEntrada::fillSystems() {
    TfrmData& d = data();
    Tabla1->ClearRows();
    const QString home = d.Q(kHomeSystem), any = d.Q("cualquiera");
    QString sql;
    if (d.BDBANCA != gvb::scope::kHeadOfficeCode) {
        const QString own = d.Q(d.BDBANCA);
        sql = QStringLiteral("select ") + home +
              QStringLiteral(" as Sistema,vb as Ventas,por as Comision,premios as Premios,vb-por-premios as Utilidad,"
                             "util_dia as Banca,vb-por-premios-util_dia as Receptor from historico_pendiente_rec where "
                             "fecha=DATE_SUB(hoy(), INTERVAL 1 DAY) AND cod_agencia=") +
              own + QStringLiteral(" union select cualajuste(id_sistema,") + any +
              QStringLiteral(") as Sistema,ventas as Ventas,comision as Comision,premios as premios,utilidad as utilidad,"
                             "utilidad_total as Banca,utilidad-utilidad_total as Receptor from historico_sistemas_rec where "
                             "fecha=DATE_SUB(hoy(), INTERVAL 1 DAY) AND cod_agencia=") +
              own;
    } else {
        const QString first = d.Q("");
        sql = QStringLiteral("select ") + home +
              QStringLiteral(" as Sistema,sum(vb) as Ventas,sum(por) as Comision,sum(premios) as Premios,"
                             "sum(vb)-sum(por)-sum(premios) as Utilidad,sum(util_dia) as Banca,"
                             "sum(vb)-sum(por)-sum(premios)-sum(util_dia) as Receptor from historico_pendiente_rec where "
                             "fecha=DATE_SUB(hoy(), INTERVAL 1 DAY) AND cod_padre=") +
              first + QStringLiteral(" union select cualajuste(id_sistema,") + any +
              QStringLiteral(") as Sistema,sum(ventas) as Ventas,sum(comision) as Comision,sum(premios) as premios,"
                             "sum(utilidad) as utilidad,sum(utilidad_total) as Banca,sum(utilidad)-sum(utilidad_total) as "
                             "Receptor from historico_sistemas_rec where fecha=DATE_SUB(hoy(), INTERVAL 1 DAY) AND cod_padre=") +
              first + QStringLiteral(" group by id_sistema");
    }
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::fillGrid(*Tabla1, *r.query());
    return true;
}

bool TfrmEntrada::fillWeek() {
    TfrmData& d = data();
    cLoteriar->setText(d.BDBANCA + u' ' + d.NombreBanca);
    for (int c = 1; c < Tabla2->ColumnCount(); ++c) Tabla2->Columns(c).setFormat(d.formato);
    Tabla2->ClearRows();
    xn->clear();
    const QString sql =
        gvb::scope::isSubBankConsole(d)
            ? QStringLiteral("select fecha,cod_agencia,") + gvb::rep::markedOutOfRange(d.Q(d.NombreBanca)) +
                  QStringLiteral(" AS nombre,pendiente,vb,por,premios,util_dia,") + gvb::rep::kSubBankDayCharges +
                  QStringLiteral(
                      " as ajustes,pagos,saldo from historico_pendiente_rec where fecha between "
                      "date_sub(hoy(), interval 1 week) and hoy() and cod_agencia=") +
                  d.Q(d.BDBANCA)
            : QStringLiteral(
                  "select fecha,cod_agencia,sum(pendiente) as pendiente,sum(vb) as vb,sum(por) as por,sum(premios) as "
                  "premios,sum(util_dia) as util_dia,sum") +
                  gvb::rep::kSubBankDayCharges +
                  QStringLiteral(
                      " as ajustes,sum(pagos) as pagos,sum(saldo) as saldo "
                      "from historico_pendiente_rec where fecha between date_sub(hoy(), interval 1 week) and hoy() and "
                      "cod_padre=") +
                  d.Q("") + QStringLiteral(" group by fecha");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, sql);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    if (q.Eof()) {
        q.Close();
        ShowMessage(gvb::rep::kNoExistenDatos);
        return true;
    }
    // A sub-bank console's own name, marked while its code is set aside.
    if (q.hasField(QStringLiteral("nombre")))
        cLoteriar->setText(d.BDBANCA + u' ' + q.FieldByName(QStringLiteral("nombre")).AsString());
    gvb::Decimal vb;
    gvb::fillGrid(*Tabla2, q, [&](int) { vb += q.FieldByName(QStringLiteral("vb")).AsDecimal(); });
    xn->setText(gvb::rep::money(vb));
    return true;
}

void TfrmEntrada::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::openWith(gvb::rep::kDayResultsClass, gvb::rep::DayResultsInput{Tabla->Cells(QStringLiteral("fecha"), row).AsDate()});
}

void TfrmEntrada::Tabla2CellDblClick(int row) {
    if (row < 0 || row >= Tabla2->RowCount()) return;
    TfrmData& d = data();
    const QDate day = Tabla2->Cells(QStringLiteral("fecha"), row).AsDate();
    if (!gvb::scope::isSubBankConsole(d)) {
        auto& g = gvb::ui::single<TfrmRPRece2>();
        g.setInput({QStringLiteral("X"), day, day});
        g.ShowModal();
        return;
    }
    gvb::rep::openFinalSummary({gvb::rep::kSubBankDays, d.BDBANCA, QString(), day, day});
}
