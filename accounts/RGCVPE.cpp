#include "accounts/RGCVPE.h"

#include "accounts/EntryKit.h"
#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Pickers.h"
#include "core/QueryThread.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"
#include "reports/Selections.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

// Each destructor clears its own pointer, and only while it points at the form being destroyed.
TfrmRGCVPE_A* frmRGCVPE_A = nullptr;
TfrmRGCVPE_R* frmRGCVPE_R = nullptr;

namespace {

// run colours the id cell by movement type, and the amount cell when the amount is negative.
const QColor kPaymentCell(240, 202, 166);
const QColor kChargeCell(0, 128, 0);
const QColor kNegativeCell(255, 0, 0);

// What differs between the agencies' and the sub-banks' report.
struct KindTexts {
    // Each name is used in SQL: payments and charges are table names, and name is called on
    // cod_agencia.
    QString caption, payments, charges, name, printTitle, exportTitle;
};
// Both sets are static, so the returned reference stays valid after the call.
const KindTexts& textsOf(TfrmRGCVPE::Kind k) {
    static const KindTexts agencies{QStringLiteral(".:: Reporte General Cargos Varios / Pagos Envio  Agencia ::."),
                                    QStringLiteral("pagos_envios"), QStringLiteral("cargos_varios"),
                                    QStringLiteral("cualnombre"),
                                    QStringLiteral("Reporte Gral Cargos Varios / Pagos y Envios Agencia"),
                                    QStringLiteral("Gral CarVar PagEnvio Agencia ")};
    static const KindTexts subBanks{QStringLiteral(".:: Reporte General Cargos Varios / Pagos Envios RECEPTOR ::."),
                                    QStringLiteral("pagos_envios_rec"), QStringLiteral("cargos_varios_rec"),
                                    QStringLiteral("cualnombre_rec"),
                                    QStringLiteral("Reporte Gral Cargos Varios / Pagos y Envios Receptor"),
                                    QStringLiteral("Gral CarVar PagEnvio Receptor ")};
    return k == TfrmRGCVPE::Kind::Agencies ? agencies : subBanks;
}

}  // namespace

TfrmRGCVPE::TfrmRGCVPE(QWidget* parent, Kind kind) : ReportForm(parent), kind_(kind) {
    using gvb::ui::named;
    setCaption(textsOf(kind).caption);
    makeDates();
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    cUsuario = named(new QComboBox(this), QStringLiteral("cUsuario"));
    rb1 = named(new QRadioButton(QStringLiteral("TODOS"), this), QStringLiteral("rb1"));
    rb2 = named(new QRadioButton(QStringLiteral("PAGOS / ENVIOS"), this), QStringLiteral("rb2"));
    rb3 = named(new QRadioButton(QStringLiteral("CARGOS VARIOS"), this), QStringLiteral("rb3"));
    rf1 = named(new QRadioButton(QStringLiteral("FECHA CARGO"), this), QStringLiteral("rf1"));
    rf2 = named(new QRadioButton(QStringLiteral("FECHA"), this),
                kind == Kind::Agencies ? QStringLiteral("RF2") : QStringLiteral("rf2"));
    // All five radio buttons share one parent, so without these groups Qt would make them one
    // exclusive set. The groups keep the movement choice and the date choice apart.
    auto* which = new QButtonGroup(this);
    for (QRadioButton* b : {rb1, rb2, rb3}) which->addButton(b);
    auto* dates = new QButtonGroup(this);
    for (QRadioButton* b : {rf1, rf2}) dates->addButton(b);
    textoBuscado = named(new QLineEdit(this), QStringLiteral("textoBuscado"));
    xn = named(new QLabel(this), QStringLiteral("xn"));
    xn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Slot 0 of totals shows in xn; run adds each amount to that slot.
    totals.bind({xn});

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"id", "Id", ColumnKind::Text, 60},
                       {"cod_agencia", "Cod_Agencia", ColumnKind::Text, 90},
                       {"usuario", "Usuario", ColumnKind::Text, 90},
                       {"desc_pago", "Descripcion", ColumnKind::Text, 200},
                       {"monto", "Monto ", ColumnKind::Money, 110},
                       {"fecha", "Fecha", ColumnKind::Date, 90},
                       {"fecha_car", "Fecha Cargo", ColumnKind::Date, 140},
                       {"dias", "D.F.", ColumnKind::Integer, 50},
                       {"nombre", "Nombre Age.", ColumnKind::Text, 200}});

    auto* outer = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    filters->addWidget(fecha, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    filters->addWidget(fecha2, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Receptor :"), this), 1, 0);
    filters->addWidget(xbr, 1, 1, 1, 3);
    // Agencies get a group combo; sub-banks get a level combo with the all item, then 1 to 9. The
    // other pointer stays null, and filter and FormShow check it.
    if (kind == Kind::Agencies) {
        cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));
        filters->addWidget(new QLabel(QStringLiteral("Grupo :"), this), 2, 0);
        filters->addWidget(cGrupo, 2, 1, 1, 3);
    } else {
        xnivel = named(new QComboBox(this), QStringLiteral("xnivel"));
        xnivel->addItem(gvb::scope::kAllItem);
        for (int n = 1; n <= 9; ++n) xnivel->addItem(QString::number(n));
        filters->addWidget(new QLabel(QStringLiteral("Nivel:"), this), 2, 0);
        filters->addWidget(xnivel, 2, 1);
    }
    filters->addWidget(new QLabel(QStringLiteral("Usuario:"), this), 3, 0);
    filters->addWidget(cUsuario, 3, 1, 1, 3);
    auto* kinds = new QVBoxLayout;
    for (QRadioButton* b : {rb1, rb2, rb3}) kinds->addWidget(b);
    filters->addLayout(kinds, 0, 4, 3, 1);
    auto* dateKinds = new QVBoxLayout;
    for (QRadioButton* b : {rf1, rf2}) dateKinds->addWidget(b);
    filters->addLayout(dateKinds, 0, 5, 2, 1);
    cmdProcesar = named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("cmdProcesar"));
    filters->addWidget(cmdProcesar, 0, 6);
    outer->addLayout(filters);
    auto* search = new QHBoxLayout;
    search->addWidget(textoBuscado, 1);
    busco = named(new QPushButton(QStringLiteral("Buscar"), this), QStringLiteral("busco"));
    muestro = named(new QPushButton(QStringLiteral("Todos"), this), QStringLiteral("muestro"));
    search->addWidget(busco);
    search->addWidget(muestro);
    outer->addLayout(search);
    outer->addWidget(Tabla, 1);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total  :"), this));
    total->addWidget(xn);
    outer->addLayout(total);
    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    // Procesar goes through Rellenar, which clears the search text before running.
    on(cmdProcesar, &QPushButton::clicked, [this] { Rellenar(gvb::rep::kList); });
    on(busco, &QPushButton::clicked, [this] { buscoClick(); });
    on(muestro, &QPushButton::clicked, [this] { muestroClick(); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

// Resets the filters to all movements and the entry moment, and sets the receiver to the console's
// own bank. It then reloads groups and users and sets today's dates. Only the sub-bank variant
// fills the grid right away.
void TfrmRGCVPE::FormShow() {
    TfrmData& d = data();
    Limpiar();
    textoBuscado->clear();
    rb1->setChecked(true);
    rf1->setChecked(true);
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    // The button and the hidden edit both get the bank code followed by a space; filter reads the
    // code back through codeOf.
    cLoteriar->setText(d.BDBANCA + QLatin1Char(' '));
    xbr->setText(cLoteriar->text());
    if (cGrupo) gvb::rep::fillGroups(*cGrupo, d, gvb::rep::GroupItems::CodeAndDescription);
    if (xnivel) xnivel->setCurrentIndex(0);
    cUsuario->clear();
    cUsuario->addItem(gvb::scope::kAllItem);
    // Users of the console's bank, upper-cased, follow the all item; on failure the combo holds
    // only that item.
    const gvb::Outcome u =
        d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT usuario_ban FROM usuarios_banca where codigo_ban=") +
                                                d.Q(d.BDBANCA) + QStringLiteral(" order by usuario_ban"));
    if (!u) gvb::showFailure(u);
    else gvb::fillCombo(*cUsuario, *u.query(), [](gvb::Query& q) { return q.FieldByName(QStringLiteral("usuario_ban")).AsString().toUpper(); });
    cUsuario->setCurrentIndex(0);
    datesToday();
    if (kind_ == Kind::SubBanks) Rellenar(gvb::rep::kList);
}

// f.search is filled only when search is true, so a run without search adds no LIKE, even if the
// box has text.
TfrmRGCVPE::Filter TfrmRGCVPE::filter(bool search) const {
    Filter f;
    f.kind = kind_;
    // rb2 means payments only, rb3 charges only, and anything else both.
    f.movements = rb2->isChecked() ? Movements::Payments : rb3->isChecked() ? Movements::Charges : Movements::Both;
    f.from = fecha->Date();
    f.to = fecha2->Date();
    // rf2 filters and sorts on fecha; rf1 does so on fecha_car.
    f.businessDay = rf2->isChecked();
    f.bank = gvb::acc::codeOf(cLoteriar->text());
    if (cGrupo) f.group = cGrupo->Code();
    if (xnivel) f.level = xnivel->currentText();
    f.user = cUsuario->currentText();
    if (search) f.search = textoBuscado->text();
    return f;
}

// Both branches give the same columns in the same order, as UNION ALL needs. Charges fill cuenta
// with 0 and nro_documento with ''. Every row gets tipo 1 for payments or 2 for charges, which run
// and the ordering read.
QString TfrmRGCVPE::movements(const TfrmData& d, const Filter& f, bool payments) {
    const KindTexts& t = textsOf(f.kind);
    const QString name = t.name + QStringLiteral("(cod_agencia)");
    QString s = QStringLiteral("select cod_agencia,") + name + QStringLiteral(" as nombre,fecha,monto,id,desc_pago,banca,usuario,fecha_car,");
    s += payments ? QStringLiteral("cuenta,nro_documento,tipo as tp,1 as tipo,")
                  : QStringLiteral("0 as cuenta,'' as nro_documento,tipo_car as tp,2 as tipo,");
    s += QStringLiteral("DATEDIFF(fecha_car, fecha) as dias");
    if (f.kind == Kind::SubBanks) s += QStringLiteral(",b_niv_rec(cod_agencia) as niv");
    s += QStringLiteral(" from ") + (payments ? t.payments : t.charges) + QStringLiteral(" where ");
    // The range on the entry moment or on the business day, each written so its index serves.
    const QString from = d.Q(f.from.toString(Qt::ISODate));
    // For fecha_car the end is exclusive at the next day, so the whole last day counts whatever
    // its time: a range ending on day D keeps rows before the start of D+1.
    if (f.businessDay)
        s += QStringLiteral("fecha BETWEEN ") + from + QStringLiteral(" and ") + d.Q(f.to.toString(Qt::ISODate));
    else
        s += QStringLiteral("fecha_car >= ") + from + QStringLiteral(" and fecha_car < ") +
             d.Q(f.to.addDays(1).toString(Qt::ISODate));
    // Always limited to the bank in the receiver edit.
    s += QStringLiteral(" and banca=") + d.Q(f.bank);
    // The group test is skipped for the all item and for an empty code, which the sub-bank variant
    // always has.
    if (f.group != gvb::scope::kAllItem && !f.group.isEmpty())
        s += QStringLiteral(" and b_cualgrupo(cod_agencia,") + d.Q(f.group) + QStringLiteral(")=") +
             d.Q(QStringLiteral("SI"));
    // The user combo's text is compared as shown, in upper case.
    if (f.user != gvb::scope::kAllItem) s += QStringLiteral(" and usuario=") + d.Q(f.user);
    // The level is empty on the agency variant, so this test is skipped there.
    if (!f.level.isEmpty() && f.level != gvb::scope::kAllItem)
        s += QStringLiteral(" and b_niv_rec(cod_agencia)=") + d.Q(f.level);
    // The search text goes through likeLiteral and is wrapped in % on both sides, so it matches
    // anywhere in desc_pago.
    if (f.search)
        s += QStringLiteral(" and desc_pago like ") +
             d.Q(QStringLiteral("%") + gvb::likeLiteral(*f.search) + QStringLiteral("%"));
    return s;
}

// With both movements, the two SELECTs are joined by UNION ALL and wrapped as subquery m, so one
// ORDER BY applies to the whole union.
QString TfrmRGCVPE::statement(const TfrmData& d, const Filter& f) {
    QString s;
    if (f.movements == Movements::Payments)
        s = movements(d, f, true);
    else if (f.movements == Movements::Charges)
        s = movements(d, f, false);
    else
        s = movements(d, f, true) + QStringLiteral(" UNION ALL ") + movements(d, f, false);
    // By the chosen date, then payments before charges, then the order of entry.
    return QStringLiteral("select * from (") + s + QStringLiteral(") m order by ") +
           (f.businessDay ? QStringLiteral("fecha") : QStringLiteral("fecha_car")) + QStringLiteral(",tipo,id");
}

// The mode is ignored: this always lists, with the search box cleared.
void TfrmRGCVPE::Rellenar(const QString&) {
    textoBuscado->clear();
    run(false);
}

void TfrmRGCVPE::buscoClick() { run(true); }

void TfrmRGCVPE::muestroClick() {
    textoBuscado->clear();
    run(false);
}

// datesAllowed checks only the start date. SQL and lastRun are set before the query runs, so even
// a run that fails or finds nothing replaces what printing will use.
void TfrmRGCVPE::run(bool search) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    Limpiar();
    SQL = statement(d, filter(search));
    lastRun = {fecha->Date(), fecha2->Date(), cLoteriar->text(), cGrupo ? cGrupo->currentText() : QString()};
    // A null from rows stops here, leaving the grid as Limpiar cleared it.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, SQL), gvb::rep::kNoExistenDatos);
    if (!q) return;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        for (const char* c : {"cod_agencia", "usuario"})
            Tabla->Cells(QString::fromLatin1(c), row) = q->FieldByName(QString::fromLatin1(c)).AsString().toUpper();
        // tipo 1 marks a payment, as movements sets it.
        const bool payment = q->FieldByName(QStringLiteral("tipo")).AsInteger() == 1;
        Tabla->Cells(QStringLiteral("id"), row).setColor(payment ? kPaymentCell : kChargeCell);
        const gvb::Decimal amount = q->FieldByName(QStringLiteral("monto")).AsDecimal();
        auto cell = Tabla->Cells(QStringLiteral("monto"), row);
        cell = amount;
        // Only negative amounts turn red, and every amount, negative or not, goes into the total.
        if (amount < gvb::Decimal()) cell.setColor(kNegativeCell);
        totals.add(0, amount);
    });
    q->Close();
}

void TfrmRGCVPE::xbrClick() {
    TfrmData& d = data();
    // The console's own bank is handed to the picker only on a sub-bank console; otherwise the
    // picker gets an empty string.
    const QString own = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : QString();
    gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 8, 80, own});
}

void TfrmRGCVPE::cmdReporteClick() {
    TfrmData& d = data();
    // The statement of the last "Procesar" or "Buscar", whatever the screen shows now; none yet: no rows.
    if (SQL.isEmpty()) {
        ShowMessage(gvb::rep::kNoExistenDatos);
        return;
    }
    // The query runs again, so the print shows the server's rows as they are now, under the
    // choices kept in lastRun.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, SQL), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    q->Close();
    const auto time = gvb::rep::serverTime(d);
    // Without the server time nothing prints.
    if (!time) return;
    gvb::report::Report rep;
    // The header names the choices of the statement printed, not those on screen now.
    buildReport(rep, {textsOf(kind_).printTitle, d.NombreBanca, *time, lastRun.receiver, lastRun.group, d.cheuser2,
                      d.SDate(), lastRun.from, lastRun.to, kind_ == Kind::Agencies, d.formato});
    gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

// Static access to a kind's print title.
QString TfrmRGCVPE::printTitle(Kind kind) { return textsOf(kind).printTitle; }

// The header comes from PrintHeader with the dates, the user and a receiver filter, plus the group
// filter for agencies only. Its height sets the page header band, which also carries the page
// number at the right.
void TfrmRGCVPE::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.title = t.title;
    gvb::rep::PrintHeader h;
    h.title = t.title;
    h.bankName = t.bankName;
    h.issued = t.issued;
    h.time = t.time;
    h.user = t.user;
    h.from = t.from;
    h.to = t.to;
    h.filters.emplace_back(QStringLiteral("Receptor:"), t.receiver);
    if (t.withGroup) h.filters.emplace_back(QStringLiteral("Grupor:"), t.group);
    r.pageHeader(gvb::rep::addPrintHeader(r, h)).pageNumber(150, 10, 46, QStringLiteral("Pagina : %1")).right();
    struct Col {
        double x, w;
        const char* head;
        const char* field;
    };
    // Each column ends short of the next; names too long for theirs are cut with "…".
    const Col cols[] = {{0, 17, "Cod. Age.", "cod_agencia"}, {18, 18, "Usuario", "usuario"},
                        {37, 41, "Decripcion", "desc_pago"},  {79, 22, "Monto", "monto"},
                        {104, 18, "Fecha", "fecha"},           {123, 26, "Fecha Cargo", "fecha_car"},
                        {150, 9, "D.F.", "dias"},              {161, 35, "Agencia", "nombre"}};
    auto& heads = r.columnHeader(6);
    auto& det = r.detail(5);
    // Each column's head and field share x and width. monto and dias are right-aligned in both,
    // the two dates get their formats, and the rest elide.
    for (const Col& c : cols) {
        auto& head = heads.label(c.x, 0, c.w, QString::fromLatin1(c.head)).bold();
        auto& e = det.field(c.x, 0, c.w, QString::fromLatin1(c.field));
        const QString field = QString::fromLatin1(c.field);
        if (field == QStringLiteral("monto")) {
            head.right();
            // Amounts use the mask passed in, which cmdReporteClick takes from the console's
            // format.
            e.mask(t.mask).right();
        } else if (field == QStringLiteral("fecha")) {
            e.dateFormat(QStringLiteral("dd/MM/yyyy"));
        } else if (field == QStringLiteral("fecha_car")) {
            e.dateFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
        } else if (field == QStringLiteral("dias")) {
            head.right();
            e.right();
        } else {
            e.elide();
        }
    }
    // The total's box at x 69, width 32, ends at 101, the same right edge as the Monto column (79
    // plus 22).
    auto& s = r.summary(8);
    s.label(37, 1, 30, QStringLiteral("Totales:")).bold();
    s.sum(69, 1, 32, QStringLiteral("monto")).mask(t.mask).right().bold();
}

// Exports the grid as the last run left it; columns B and C, from row 2 on, are given as text
// ranges.
void TfrmRGCVPE::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = textsOf(kind_).exportTitle;
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("B2:C")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}

// Each variant only fixes the Kind and its object name.
TfrmRGCVPE_A::TfrmRGCVPE_A(QWidget* parent) : TfrmRGCVPE(parent, Kind::Agencies) {
    setObjectName(QStringLiteral("frmRGCVPE_A"));
}
TfrmRGCVPE_A::~TfrmRGCVPE_A() {
    if (frmRGCVPE_A == this) frmRGCVPE_A = nullptr;
}

TfrmRGCVPE_R::TfrmRGCVPE_R(QWidget* parent) : TfrmRGCVPE(parent, Kind::SubBanks) {
    setObjectName(QStringLiteral("frmRGCVPE_R"));
}
TfrmRGCVPE_R::~TfrmRGCVPE_R() {
    if (frmRGCVPE_R == this) frmRGCVPE_R = nullptr;
}
