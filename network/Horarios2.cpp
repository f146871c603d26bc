/*
 * Shows one agency user's hours over a month, one grid row per day with its weekday name and
 * quarter-hour slot cells painted from b_age_horario. The caller (TfrmHorario, F4) fills the
 * hidden labels. FormShow sets the month and year choices from those labels and defers startFill,
 * which reads on a query thread while setBusy holds the commands off. Later month or year changes,
 * and Imprimir, reread in the foreground through refill. A double click opens TfrmHorarios1 for
 * the chosen day.
 */
#include "network/Horarios2.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/WaitForm.h"
#include "network/Horarios1.h"
#include "network/HoursGrid.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

TfrmHorarios2* frmHorarios2 = nullptr;

namespace {

// Grid index of the first slot column, after dia and nom_dia.
constexpr int kHorarios2FirstSlot = 2;

QString horarios2Cell(const gvb::db::Row& row, int column) {
    if (column < 0 || column >= static_cast<int>(row.size()) || !row[column]) return {};
    return QString::fromStdString(*row[column]);
}

// Names the weekday of the nom_dia value, read from its first ten characters as yyyy-MM-dd; a
// datetime "2024-03-05 00:00:00" is cut to "2024-03-05".
QString horarios2DayName(const QString& date) {
    return TfrmData::Dianombre(QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd")));
}

}  // namespace

TfrmHorarios2::TfrmHorarios2(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmHorarios2"));
    setCaption(QStringLiteral(".:: Horarios x Dias ::."));
    resize(1000, 620);

    // Hidden labels carry the caller's month, year, user, receiver and agency code.
    auto hidden = [this](const char* name) {
        auto* l = named(new QLabel(this), QString::fromLatin1(name));
        l->hide();
        return l;
    };
    mes = hidden("mes");
    ano = hidden("ano");
    usuario = hidden("usuario");
    xrece = hidden("xrece");
    agencia = hidden("agencia");
    xagencia = named(new QLabel(this), QStringLiteral("xagencia"));
    xfecha = named(new QLabel(this), QStringLiteral("xfecha"));
    xhoras = named(new QLabel(this), QStringLiteral("xhoras"));

    meses = named(new QComboBox(this), QStringLiteral("meses"));
    // The empty first entry makes a month's index equal its number: Enero 1, Diciembre 12.
    meses->addItems({QString(), QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                     QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"), QStringLiteral("Julio"),
                     QStringLiteral("Agosto"), QStringLiteral("Septiembre"), QStringLiteral("Octubre"),
                     QStringLiteral("Novienbre"), QStringLiteral("Diciembre")});
    anos = named(new QComboBox(this), QStringLiteral("anos"));
    // The year list is editable, up to four characters, so a year outside the offered range can be
    // typed.
    anos->setEditable(true);
    anos->lineEdit()->setMaxLength(4);

    auto* top = new QGridLayout();
    top->addWidget(new QLabel(QStringLiteral("Agencia :"), this), 0, 0);
    top->addWidget(xagencia, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 0, 2);
    top->addWidget(xfecha, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Hora Inicio :"), this), 0, 4);
    top->addWidget(xhoras, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Mes :"), this), 1, 0);
    top->addWidget(meses, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Año :"), this), 1, 2);
    top->addWidget(anos, 1, 3);
    top->setColumnStretch(6, 1);

    std::vector<gvb::ui::GridColumn> columns{
        {QStringLiteral("dia"), QStringLiteral("Dia"), ColumnKind::Text, 40},
        {QStringLiteral("nom_dia"), QStringLiteral("Nom_Dia"), ColumnKind::Text, 90},
    };
    gvb::hours::addSlotColumns(columns);
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns(columns);
    Tabla->setRowSelect(true);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdExcel = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("cmdExcel"), [this] { cmdExcelClick(); });
    cmdImprimir = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdImprimir"), [this] { cmdImprimirClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    // Month and year changes reread the month: picking from a list fires activated, a typed year
    // fires editingFinished, and anosChange skips a year equal to the stored one so the two
    // signals do not read twice.
    on(meses, &QComboBox::activated, [this] { mesesChange(); });
    on(anos, &QComboBox::activated, [this] { anosChange(); });
    on(anos->lineEdit(), &QLineEdit::editingFinished, [this] { anosChange(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this] { TablaDblClick(); });
}

TfrmHorarios2::~TfrmHorarios2() {
    if (frmHorarios2 == this) frmHorarios2 = nullptr;
}

// Pads a month to two digits: "3" gives "03", "12" stays, an empty text gives "00", and a
// non-number of two or more characters is returned unchanged.
QString TfrmHorarios2::twoDigitMonth(const QString& month) {
    bool ok = false;
    const int m = month.toInt(&ok);
    if (ok && m > 9) return month;
    return month.size() < 2 ? month.rightJustified(2, QLatin1Char('0')) : month;
}

// One row per dias row whose built date passes the last_day comparison, with b_age_horario for the
// agency, user, date and start hour. For year 2024, month "3" and dia 5 the date is
// date(concat(2024, 03, lpad(5,2,0))), the fifth of March; nom_dia returns that date, which fill
// turns into a weekday name.
QString TfrmHorarios2::statement(const TfrmData& d, const QString& year, const QString& month, const QString& agency,
                                 const QString& user, const QString& startChoice) {
    const QString y = d.Q(year), m = d.Q(twoDigitMonth(month)), z = d.Q("0");
    const QString day = QStringLiteral("date(concat(") + y + QStringLiteral(",") + m + QStringLiteral(",lpad(dia,2,") +
                        z + QStringLiteral(")))");
    return QStringLiteral("select dia ,") + day + QStringLiteral(" as nom_dia,") + QStringLiteral("b_age_horario(") +
           d.Q(agency) + QStringLiteral(", ") + d.Q(user) + QStringLiteral(",") + day + QStringLiteral(", ") +
           d.Q(gvb::hours::startHour(startChoice)) + QStringLiteral(") as horas") + QStringLiteral(" from dias where ") +
           day + QStringLiteral("<=") + QStringLiteral("last_day(") + day + QStringLiteral(")") +
           QStringLiteral(" order by dia");
}

// Takes the agency code from xagencia's first word and the month and year from the hidden labels,
// which mesesChange and anosChange keep in step with the combos.
QString TfrmHorarios2::currentStatement() const {
    return statement(data(), ano->text(), mes->text(), xagencia->text().section(QLatin1Char(' '), 0, 0),
                     usuario->text(), xhoras->text());
}

// Disables or enables the month and year choices, the grid and the buttons together with busy_.
void TfrmHorarios2::setBusy(bool on) {
    busy_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{meses, anos, Tabla, cmdExcel, cmdImprimir, cmdCerrar})
        w->setEnabled(!on);
}

void TfrmHorarios2::FormShow() {
    TfrmData& d = data();
    Tabla->ClearRows();
    {
        // Signals from both combos are blocked while they are set, so these changes do not start a
        // read.
        const QSignalBlocker blockMonths(meses), blockYears(anos);
        bool ok = false;
        const int m = mes->text().toInt(&ok);
        // The month text indexes the list: "3" selects Marzo, and a non-number or a value above 12
        // falls back to the empty entry.
        meses->setCurrentIndex(ok && m >= 0 && m < meses->count() ? m : 0);
        anos->clear();
        // Years run from five before the business year up to it, e.g. 2019 to 2024; without a
        // valid business date the current year is used. The caller's year is then shown as edit
        // text even when it is not in the list.
        const int thisYear = d.SDate().isValid() ? d.SDate().year() : QDate::currentDate().year();
        for (int y = thisYear - 5; y <= thisYear; ++y) anos->addItem(QString::number(y));
        anos->setEditText(ano->text());
    }
    // The month is read once the form is up: the wait form then stands over it.
    setBusy(true);
    QTimer::singleShot(0, this, [this] { gvb::ui::guarded([this] { startFill(); }); });
}

void TfrmHorarios2::startFill() {
    TfrmData& d = data();
    QPointer<TfrmHorarios2> self(this);
    gvb::RunQueryWithWait(
        QStringLiteral("Descargando Data a Tabla"), d.connectParams(), currentStatement().toStdString(),
        [self](std::vector<gvb::db::ResultSet>& results) {
            if (!self) return;
            self->setBusy(false);
            // The wait form is hidden before fill may show its no-data message.
            if (frmWait) frmWait->hide();
            self->fill(results.empty() ? gvb::db::ResultSet{} : results.front());
        },
        [self](const QString& message) {
            if (self) self->setBusy(false);
            ShowError(message);
        });
}

// Clears the grid and writes one row per day: the day number, the weekday name from nom_dia and
// the slots painted from horas at kHorarios2FirstSlot; the captions follow xhoras.
bool TfrmHorarios2::fill(const gvb::db::ResultSet& rs) {
    Tabla->ClearRows();
    if (rs.rows.empty()) {
        ShowMessage(QStringLiteral("No existen Datos!!!"));
        return false;
    }
    const int dia = rs.columnIndex("dia"), nomDia = rs.columnIndex("nom_dia"), horas = rs.columnIndex("horas");
    {
        gvb::ui::GridUpdate update(Tabla);
        for (const auto& row : rs.rows) {
            const int r = Tabla->AddRow();
            Tabla->Cells(QStringLiteral("dia"), r) = horarios2Cell(row, dia);
            Tabla->Cells(QStringLiteral("nom_dia"), r) = horarios2DayName(horarios2Cell(row, nomDia));
            gvb::hours::paintSlots(*Tabla, r, kHorarios2FirstSlot, horarios2Cell(row, horas));
        }
    }
    gvb::hours::captionSlots(*Tabla, kHorarios2FirstSlot, xhoras->text());
    return true;
}

// Reads the month in the foreground and sets *ok only on success. It fills the grid and returns a
// copy of the rows taken before Query is closed, so the print can use them. On failure the grid is
// cleared and the failure shown.
gvb::db::ResultSet TfrmHorarios2::refill(bool* ok) {
    TfrmData& d = data();
    *ok = false;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, currentStatement());
    if (!r) {
        Tabla->ClearRows();
        gvb::showFailure(r);
        return {};
    }
    gvb::db::ResultSet rows = r.query()->resultSet();
    d.Query->Close();
    *ok = true;
    fill(rows);
    return rows;
}

// Stores the month number from the list index, so the empty entry stores "0", then rereads.
void TfrmHorarios2::mesesChange() {
    if (busy_) return;
    mes->setText(QString::number(meses->currentIndex()));
    bool ok = false;
    refill(&ok);
}

void TfrmHorarios2::anosChange() {
    if (busy_ || anos->currentText() == ano->text()) return;
    ano->setText(anos->currentText());
    bool ok = false;
    refill(&ok);
}

// Opens the day's operations for the selected day, passing the date as dd/mm/yyyy: day "5", month
// "3" and year "2024" give "05/03/2024".
void TfrmHorarios2::TablaDblClick() {
    if (busy_) return;
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& o = gvb::ui::single<TfrmHorarios1>();
    o.agenciaNombre->setText(xagencia->text());
    o.agencia->setText(agencia->text());
    o.usuarioAgencia->setText(usuario->text());
    o.Horarios1->setText(Tabla->text(QStringLiteral("dia"), row).rightJustified(2, QLatin1Char('0')) +
                         QStringLiteral("/") + twoDigitMonth(mes->text()) + QStringLiteral("/") + ano->text());
    o.ShowModal();
}

// Same page layout as the daily list, with agency, taquilla user, month, year and date in the
// header and day, weekday name and slot cells in the detail band; the weekday is computed from
// nom_dia at print time.
void TfrmHorarios2::buildReport(gvb::report::Report& r, const QString& bankName, const QString& issueDate,
                                const QString& receiver, const QString& user, const QString& agencyUser,
                                const QString& date, const QString& agency, const QString& month, const QString& year,
                                const QString& startChoice) {
    constexpr double kSlotsAt = 60, kSlotWidth = 4.1;
    auto& ph = gvb::hours::printTop(r, QStringLiteral("Horarios x Dias"), QStringLiteral(".:: Horarios x Dias ::."), 37,
                                    bankName, issueDate, receiver, 22, user);
    ph.label(0, 18, 22, QStringLiteral("Agencia :")).bold();
    ph.label(22, 18, 112, agency);
    ph.label(190, 18, 32, QStringLiteral("Usua.Taquilla:")).bold();
    ph.label(222, 18, 37, agencyUser);
    ph.label(0, 23, 22, QStringLiteral("Mes :")).bold();
    ph.label(22, 23, 40, month);
    ph.label(70, 23, 12, QStringLiteral("Año :")).bold();
    ph.label(82, 23, 20, year);
    ph.label(190, 23, 32, QStringLiteral("Fecha :")).bold();
    ph.label(222, 23, 37, date);
    ph.label(0, 30, 14, QStringLiteral("Dia")).bold();
    ph.label(14, 30, 40, QStringLiteral("Nom_Dia")).bold();
    gvb::hours::printCaptions(ph, kSlotsAt, 30, kSlotWidth, startChoice);
    ph.line(0, 35.5, 259);
    auto& dt = r.detail(5);
    dt.field(0, 0.5, 14, QStringLiteral("dia"));
    dt.computed(14, 0.5, 40, [](const gvb::report::Row& row) { return horarios2DayName(row.text("nom_dia")); });
    gvb::hours::printSlots(dt, kSlotsAt, 0.5, kSlotWidth, 4, QStringLiteral("horas"));
}

void TfrmHorarios2::cmdImprimirClick() {
    if (busy_) return;
    TfrmData& d = data();
    bool ok = false;
    // refill also redraws the grid, so the screen matches the preview; a failed read stops here.
    const gvb::db::ResultSet rows = refill(&ok);
    if (!ok) return;
    gvb::report::Report report;
    buildReport(report, d.NombreBanca, d.SDate().toString(QStringLiteral("dd/MM/yyyy")), xrece->text(), d.cheuser2,
                usuario->text(), xfecha->text(), xagencia->text(), meses->currentText(), anos->currentText(),
                xhoras->text());
    gvb::report::preview(report.layout(gvb::report::DataSet::fromResult(rows)), gvb::report::PreviewWindow::Maximized,
                         this);
}

// Exports the grid under a title followed by the agency code, with slot column options from
// slotWorkbook.
void TfrmHorarios2::cmdExcelClick() {
    namespace xl = gvb::xl;
    xl::ExportOptions o;
    o.title = QStringLiteral("Horarios_Taquilla Ag ");
    o.beforeDate = agencia->text() + QStringLiteral(" ");
    o.businessDate = data().SDate();
    gvb::hours::slotWorkbook(o, kHorarios2FirstSlot);
    xl::ExportToExcel(*Tabla, o);
}

void TfrmHorarios2::cmdCerrarClick() { Close(); }
