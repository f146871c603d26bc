/*
 * Shows, prints or exports the weekly classification of agencies that the server procedure
 * bl_age_clasifica returns for one date, system, group, sub-bank and agency state. FormShow loads
 * the groups and the systems combo, sets the date and empties the grid. "Procesar" and "Imprimir"
 * both go through Rellenar, which calls the procedure once. In list mode it fills the grid,
 * colours each week label and counts the rows. In print mode it previews a report built from the
 * same result set and leaves the grid empty. Changing the sub-bank, date, system or agency state
 * runs Limpiar, and the Excel export leaves out the trailing check column.
 */
#include "sales/ClasiAge.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/ExcelExport.h"
#include "reports/GridTools.h"
#include "reports/PrintHeader.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

// Points at the live instance; the destructor clears it only when it still points at this form.
TfrmClasiAge* frmClasiAge = nullptr;

namespace {
// These four names serve both as the week column names and as the result fields read in Rellenar.
// The constructor labels them "Semana 1" to "Semana 4" from their index plus one.
const QStringList kClasiWeeks{QStringLiteral("1sem"), QStringLiteral("2sem"), QStringLiteral("3sem"),
                              QStringLiteral("4sem")};
// The check column's name; every listed row gets true in this column.
const QString kClasiCheck = QStringLiteral("che");

}  // namespace

TfrmClasiAge::TfrmClasiAge(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, [] {
          // An immediately called lambda builds the selection field by field, since it has to be
          // passed inside the member initializer list.
          gvb::rep::ReceiverSelection s;
          s.dx = 8;
          s.dy = 120;
          s.ownStart = true;
          return s;
      }()) {
    using gvb::ui::named;
    setCaption(QStringLiteral(".:: Clasificacion De Agencias ::."));
    resize(1100, 620);
    cLoteriar->hide();
    makeDates();
    // The classification uses a single date, so the second picker is hidden.
    fecha2->hide();
    cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));
    xsistema = named(new QComboBox(this), QStringLiteral("xsistema"));
    vm1 = named(new QRadioButton(QStringLiteral("Todas"), this), QStringLiteral("vm1"));
    vm2 = named(new QRadioButton(QStringLiteral("Activas"), this), QStringLiteral("vm2"));
    vm3 = named(new QRadioButton(QStringLiteral("Desactivas"), this), QStringLiteral("vm3"));
    auto* shown = new QGroupBox(QStringLiteral("Agencias a Mostrar :"), this);
    auto* shownBox = new QVBoxLayout(shown);
    for (QRadioButton* b : {vm1, vm2, vm3}) shownBox->addWidget(b);

    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { bsSkinButton1Click(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
    left->addWidget(fecha);
    left->addWidget(new QLabel(QStringLiteral("Grupo:"), this));
    left->addWidget(cGrupo);
    left->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    left->addWidget(xbr);
    left->addWidget(new QLabel(QStringLiteral("Sistema:"), this));
    left->addWidget(xsistema);
    left->addWidget(shown);
    left->addStretch(1);
    left->addLayout(buttons.layout());

    pp = named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = named(new QLineEdit(this), QStringLiteral("pp1"));
    auto* search = new QHBoxLayout;
    search->addWidget(pp);
    search->addWidget(pp1);
    search->addWidget(new QLabel(QStringLiteral(" <-- Buscar"), this));
    search->addStretch(1);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    std::vector<gvb::ui::GridColumn> columns{{"rec", "Receptor", ColumnKind::Text, 70},
                                             {"cod", "Codigo", ColumnKind::Text, 70},
                                             {"nom", "Nombre", ColumnKind::Text, 220}};
    for (int i = 0; i < kClasiWeeks.size(); ++i) {
        gvb::ui::GridColumn c(kClasiWeeks[i], QStringLiteral("Semana %1").arg(i + 1), ColumnKind::Text, 90);
        c.alignment = Qt::AlignCenter;
        columns.push_back(c);
    }
    columns.emplace_back("upg", "UPG", ColumnKind::Integer, 70, QStringLiteral("#,##0"));
    gvb::ui::GridColumn status("e", "Status", ColumnKind::Text, 50);
    status.alignment = Qt::AlignCenter;
    columns.push_back(status);
    // The check column has no header text and cannot be sorted. BitBtn1Click keeps it out of the
    // export with a last-column offset of -2.
    columns.push_back(gvb::ui::GridColumn(kClasiCheck, "", ColumnKind::CheckBox, 20, QString(), false).unsortable());
    Tabla->SetColumns(columns);
    filas = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("filas"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Registros:"), this));
    foot->addWidget(filas);
    foot->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addLayout(search);
    right->addWidget(Tabla, 1);
    right->addLayout(foot);
    auto* box = new QHBoxLayout(this);
    box->addLayout(left);
    box->addLayout(right, 1);

    // Picking another sub-bank empties the grid and the search boxes, the same as a change of
    // date, system or agency state.
    receiver.changed = [this] { Limpiar(); };
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(fecha, &QDateEdit::dateChanged, [this](const QDate&) { Limpiar(); });
    on(xsistema, &QComboBox::currentIndexChanged, [this](int) { Limpiar(); });
    for (QRadioButton* b : {vm1, vm2, vm3}) on(b, &QRadioButton::clicked, [this] { Limpiar(); });
    // Each search box filters as its text changes: pp works on column "rec" and pp1 on column
    // "cod".
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("rec")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("cod")}, gvb::rep::SearchTrigger::Change);
}

TfrmClasiAge::~TfrmClasiAge() {
    if (frmClasiAge == this) frmClasiAge = nullptr;
}

std::optional<QColor> TfrmClasiAge::labelColour(const QString& label) {
    // Matches labels exactly. For example, "Bajas" gives RGB 255,0,255, but "bajas" or "Bajas "
    // gives nullopt, and that cell keeps its own colour.
    static const std::pair<const char*, QColor> colours[] = {
        {"Cero Venta", QColor(255, 255, 255)}, {"Muy Bajas", QColor(255, 0, 0)}, {"Bajas", QColor(255, 0, 255)},
        {"Medias", QColor(0, 128, 128)},       {"Buenas", QColor(128, 128, 0)},  {"Muy Buenas", QColor(0, 255, 0)}};
    for (const auto& [text, colour] : colours)
        if (label == QLatin1String(text)) return colour;   // exact: case and blanks count
    return std::nullopt;
}

void TfrmClasiAge::FormShow() {
    TfrmData& d = data();
    // Each show starts from "Todas", whatever state was chosen before.
    vm1->setChecked(true);
    receiver.reset(d);
    gvb::rep::fillGroups(*cGrupo, d, gvb::rep::GroupItems::Code);
    xsistema->clear();
    // The home system and the other systems of cargos_concepto, as the classification reads them.
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query9,
        QStringLiteral("SELECT ") + d.Q(QStringLiteral("Todos")) + QStringLiteral(" UNION SELECT ") +
            d.Q(QStringLiteral("1.Loterias")) + QStringLiteral(" UNION SELECT CONCAT(id,") + d.Q(QStringLiteral(".")) +
            QStringLiteral(",nombre)  FROM cargos_concepto WHERE es_sist=1 AND id>2;"));
    if (r) gvb::fillCombo(*xsistema, *r.query(), [](gvb::Query& q) { return q.FieldByName(QStringLiteral("todos")).AsString().toUpper(); });
    else gvb::showFailure(r);
    // Selects the union's first row as the starting system.
    xsistema->setCurrentIndex(0);
    fecha->setDate(d.SDate());
    // Empties the grid and the search boxes left over from any earlier showing.
    Limpiar();
}

void TfrmClasiAge::Limpiar() {
    pp->clear();
    pp1->clear();
    filas->setText(QStringLiteral("0"));
    Tabla->ClearRows();
}

void TfrmClasiAge::xbrClick() { receiver.pick(this); }

// Returns the checked radio button's caption, "Activas" or "Desactivas". If neither is checked it
// falls back to "Todas", and that caption is what the procedure receives.
QString TfrmClasiAge::agencias() const {
    if (vm2->isChecked()) return vm2->text();
    if (vm3->isChecked()) return vm3->text();
    return vm1->text();
}

void TfrmClasiAge::Rellenar(const QString& mode) {
    TfrmData& d = data();
    // Clears the search boxes first, so no earlier filter text stays over the new rows.
    pp->clear();
    pp1->clear();
    if (!datesAllowed(fecha->Date())) return;   // nothing called, the rows stay
    Tabla->ClearRows();
    const gvb::Outcome r =
        d.call(gvb::Retry::Read, d.Query1, QStringLiteral("bl_age_clasifica"),
               {TfrmData::lafecha(gvb::rep::shortDate(fecha->Date())), xsistema->currentText(), receiver.code(),
                cGrupo->currentText(), agencias(), gvb::identity::cheuser(d), gvb::identity::bank(d),
                gvb::identity::token(d)});
    if (!r) {
        filas->setText(QStringLiteral("0"));
        gvb::showFailure(r);   // a lost connection is said so, never shown as an empty list
        return;
    }
    gvb::Query& q = *r.query();
    // The print branch reads the same result set, and the grid, already cleared above, stays
    // empty. The row count in the header comes from the printed rows.
    if (mode == gvb::rep::kPrint) {
        const auto printed = gvb::report::DataSet::fromResult(q.resultSet());
        gvb::report::Report report;
        // cLoteriar holds the sub-bank as "code name", and that is what appears beside
        // "Receptor:".
        buildReport(report, gvb::rep::PrintHeader::of(d, {}), cLoteriar->text(), cGrupo->currentText(), fecha->Date(),
                    printed.rowCount());
        gvb::report::preview(report.layout(printed), gvb::report::PreviewWindow::Maximized, this);
        q.Close();
        filas->setText(QStringLiteral("0"));
        return;
    }
    // Counts rows inside the fill callback, so filas shows exactly the rows added to the grid.
    int listed = 0;
    gvb::fillGrid(*Tabla, q, [&](int row) {
        // Code and name columns are uppercased, but week labels are stored exactly as returned,
        // because labelColour matches them exactly.
        Tabla->Cells(QStringLiteral("rec"), row) = q.FieldByName(QStringLiteral("rec")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("cod"), row) = q.FieldByName(QStringLiteral("cod")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("nom"), row) = q.FieldByName(QStringLiteral("nom")).AsString().toUpper();
        for (const QString& w : kClasiWeeks) {
            const QString label = q.FieldByName(w).AsString();
            Tabla->Cells(w, row) = label;
            if (const auto colour = labelColour(label)) Tabla->Cells(w, row).setColor(*colour);
        }
        Tabla->Cells(QStringLiteral("upg"), row) = q.FieldByName(QStringLiteral("upg")).AsInteger();
        Tabla->Cells(QStringLiteral("e"), row) = q.FieldByName(QStringLiteral("e")).AsString();
        Tabla->Cells(kClasiCheck, row) = true;
        ++listed;
    });
    q.Close();
    filas->setText(QString::number(listed));
}

void TfrmClasiAge::buildReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& receptor,
                               const QString& grupo, const QDate& fecha, qint64 count) {
    // The header is taken by value, so setting the title, date and filters never changes the
    // caller's copy.
    auto& h = session;
    h.title = QStringLiteral("Clasificacion de Agencias");
    h.from = fecha;
    h.filters = {{QStringLiteral("Receptor:"), receptor},
                 {QStringLiteral("Grupo :"), grupo},
                 {QStringLiteral("Registros : "), gvb::rep::count(count)}};
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;
    gvb::rep::addPrintHeader(r, h);
    // Each column starts where the one before it ends: 0+16=16, 16+18=34, 34+50=84, and so on up
    // to 180+16=196. That 196 is the length of the header rule and of the summary rule.
    const double xs[] = {0, 16, 34, 84, 104, 124, 144, 164, 180};
    const double ws[] = {16, 18, 50, 20, 20, 20, 20, 16, 16};
    // The head and field arrays run parallel to xs and ws by index, and both loops below assume
    // exactly nine entries.
    const char* heads[] = {"Receptor", "Cod_Age", "Nombre", "Semana 1", "Semana 2", "Semana 3", "Semana 4", "UPG", "Status"};
    const char* fields[] = {"rec", "cod", "nom", "1sem", "2sem", "3sem", "4sem", "upg", "e"};
    auto& ch = r.columnHeader(7);
    for (int i = 0; i < 9; ++i) {
        auto& e = ch.label(xs[i], 0, ws[i], QString::fromLatin1(heads[i])).bold();
        // Indexes 3 and up (the four weeks, UPG and Status) are right-aligned, in the header and
        // in the detail band alike.
        if (i >= 3) e.right();
    }
    ch.line(0, 6, 196);
    auto& dt = r.detail(5);
    for (int i = 0; i < 9; ++i) {
        auto& e = dt.field(xs[i], 0, ws[i], QString::fromLatin1(fields[i]));
        if (i >= 3)
            e.right();
        else
            e.left();
    }
    r.summary(4).line(0, 0, 196);
}

void TfrmClasiAge::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Clasificacion de Agencias ");
    o.businessDate = data().SDate();
    // Marks the range A2:B, the sub-bank and code columns from row 2 on, as text ranges.
    o.textRanges = {QStringLiteral("A2:B")};
    o.headerLast = o.cellLast = -2;   // the hidden check column stays out
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
