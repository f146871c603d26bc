/*
 * Lists, for one date, the agency users under hours control, narrowed by receiver and group, each
 * with quarter-hour slot cells painted from b_age_horario from the chosen start hour. FormShow
 * resets the choices, and statement turns them into the SQL. Procesar runs that SQL on a query
 * thread and Imprimir runs it in the foreground, and in both cases fill then puts the rows on
 * Tabla. While a thread runs, busy_ and setBusy hold the commands off. Filter boxes narrow the
 * grid, and F4 or a double click open TfrmHorarios2 or TfrmHorarios1, seeded from the selected
 * row.
 */
#include "network/Horario.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Pickers.h"
#include "core/QueryThread.h"
#include "core/WaitForm.h"
#include "core/base/Scope.h"
#include "network/Horarios1.h"
#include "network/Horarios2.h"
#include "network/HoursGrid.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <stdexcept>

TfrmHorario* frmHorario = nullptr;

namespace {

const QString kHorarioTitle = QStringLiteral(".:: Control de Horarios ::.");
const QString kHorarioWait = QStringLiteral("Descargando Data a Tabla");
// Grid index of the first slot column: the fixed columns banca, codage, nomage and usua take
// indexes 0 to 3, and addSlotColumns appends the slots after them.
constexpr int kHorarioFirstSlot = 4;

// Reads one result cell as text, giving an empty string for a negative or out-of-range column
// index and for a null value, so a column the result lacks leaves the grid cell blank.
QString horarioCell(const gvb::db::Row& row, int column) {
    if (column < 0 || column >= static_cast<int>(row.size()) || !row[column]) return {};
    return QString::fromStdString(*row[column]);
}

// The wait form goes before a message, so the message is not hidden behind it.
void horarioHideWait() {
    if (frmWait) frmWait->hide();
}

}  // namespace

TfrmHorario::TfrmHorario(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmHorario"));
    setCaption(kHorarioTitle);
    resize(1100, 560);

    header_ = new QWidget(this);
    fecha = named(new QDateEdit(header_), QStringLiteral("fecha"));
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fecha->setCalendarPopup(true);
    cHoras = named(new QComboBox(header_), QStringLiteral("cHoras"));
    cHoras->addItems({QStringLiteral("04:00 am"), QStringLiteral("05:00 am"), QStringLiteral("06:00 am"),
                      QStringLiteral("07:00 am"), QStringLiteral("08:00 am"), QStringLiteral("09:00 am"),
                      QStringLiteral("10:00 am")});
    xbr = named(new QPushButton(header_), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteriar = named(new QLineEdit(header_), QStringLiteral("cLoteriar"));
    // Hidden holder of the receiver as "code name"; statement reads its first word, and xbr's
    // caption mirrors it.
    cLoteriar->hide();
    cGrupo = named(new QComboBox(header_), QStringLiteral("cGrupo"));
    cGrupo->setMinimumContentsLength(24);
    cmdProcesar = named(new QPushButton(QStringLiteral("Procesar"), header_), QStringLiteral("cmdProcesar"));
    cmdProcesar->setAutoDefault(false);
    auto* top = new QGridLayout(header_);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Fecha:"), header_), 0, 0);
    top->addWidget(fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hora Inicio:"), header_), 0, 2);
    top->addWidget(cHoras, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), header_), 1, 0);
    top->addWidget(xbr, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Grupo:"), header_), 1, 2);
    top->addWidget(cGrupo, 1, 3);
    top->addWidget(cmdProcesar, 0, 4, 2, 1);
    top->setColumnStretch(5, 1);

    pp = named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = named(new QLineEdit(this), QStringLiteral("pp1"));
    pp2 = named(new QLineEdit(this), QStringLiteral("pp2"));
    auto* filters = new QHBoxLayout();
    // All three boxes are watched through eventFilter, which turns a mouse release in one of them
    // into ppClick; pp2 is wider because it filters the agency name.
    for (QLineEdit* box : {pp, pp1, pp2}) {
        box->setFixedWidth(box == pp2 ? 180 : 80);
        box->installEventFilter(this);
        filters->addWidget(box);
    }
    filters->addStretch(1);

    std::vector<gvb::ui::GridColumn> columns{
        {QStringLiteral("banca"), QStringLiteral("Receptor"), ColumnKind::Text, 80},
        {QStringLiteral("codage"), QStringLiteral("Cod_Age"), ColumnKind::Text, 80},
        {QStringLiteral("nomage"), QStringLiteral("Nom_agencia"), ColumnKind::Text, 180},
        {QStringLiteral("usua"), QStringLiteral("Usuario"), ColumnKind::Text, 100},
    };
    gvb::hours::addSlotColumns(columns);
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns(columns);
    Tabla->setRowSelect(true);

    auto* hints = new QHBoxLayout();
    hints->addWidget(new QLabel(QStringLiteral("[Doble Click]: Detallada del dia"), this));
    hints->addWidget(new QLabel(QStringLiteral("[F4]: Detallada x Mes"), this));
    hints->addStretch(1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdExcel = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("cmdExcel"), [this] { cmdExcelClick(); });
    cmdImprimir = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdImprimir"), [this] { cmdImprimirClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header_);
    outer->addLayout(filters);
    outer->addWidget(Tabla, 1);
    outer->addLayout(hints);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(cmdProcesar, &QPushButton::clicked, [this] { cmdProcesarClick(); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this] { TablaDblClick(); });
}

TfrmHorario::~TfrmHorario() {
    if (frmHorario == this) frmHorario = nullptr;
}

void TfrmHorario::FormShow() {
    TfrmData& d = data();
    clearList();
    // Every console starts with its own code: the head bank's covers every agency.
    cLoteriar->setText(d.BDBANCA + QStringLiteral(" "));
    // cLoteriar gets BDBANCA plus a space, the same "code name" shape a picked receiver has, so
    // statement's first-word cut yields BDBANCA.
    xbr->setText(cLoteriar->text());
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);

    cGrupo->clear();
    cGrupo->addItem(gvb::scope::kAllReceivers);   // "Todos "
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9,
                                    gvb::scope::groupChoices(d) + QStringLiteral(" order by grupo"));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::fillCombo(*cGrupo, *r.query(),
                       {{QStringLiteral("grupo"), QStringLiteral("descripcion")}, QStringLiteral("  "), true});
    }
    cGrupo->setCurrentIndex(0);
    fecha->setDate(d.SDate());
    cHoras->setCurrentIndex(cHoras->findText(QStringLiteral("08:00 am")));
}

// Selects every agency user marked horario=1, each with its b_age_horario slots for the date and
// start hour; the receiver and group choices only add narrowing conditions, and rows come ordered
// by agency code, then user.
QString TfrmHorario::statement(const TfrmData& d, const QString& receiver, const QString& group, const QDate& date,
                               const QString& startChoice) {
    QString sql = QStringLiteral("select cualbanca(codigo_age) as banca,codigo_age as codage,"
                                 "cualnombre(codigo_age) as nomage,usuario_age as usua,"
                                 "b_age_horario(codigo_age, usuario_age,") +
                  d.Q(TfrmData::lafecha(date.toString(QStringLiteral("dd/MM/yyyy")))) + QStringLiteral(",") +
                  d.Q(gvb::hours::startHour(startChoice)) + QStringLiteral(")") +
                  QStringLiteral(" as horas from usuarios_agencia where horario=") + d.Q("1");
    QString receiverCode = receiver.section(QLatin1Char(' '), 0, 0);
    if (receiverCode.isEmpty() || receiverCode == u"Todos") {
        // A sub-bank console never lists agencies outside its own sub-tree.
        receiverCode = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : QString();
    }
    if (!receiverCode.isEmpty())
        sql += QStringLiteral(" and esmiag(codigo_age,") + d.Q(receiverCode) + QStringLiteral(")=") + d.Q("SI");
    const QString groupCode = group.section(QLatin1Char(' '), 0, 0);
    if (!groupCode.isEmpty() && groupCode != u"Todos")
        sql += QStringLiteral(" and b_cualgrupo(codigo_age,") + d.Q(groupCode) + QStringLiteral(")=") + d.Q("SI");
    return sql + QStringLiteral(" order by codigo_age,usuario_age");
}

// Opens the receiver picker, which writes the choice into xbr and cLoteriar; at a sub-bank console
// BDBANCA goes to the picker as well. A new choice clears the grid, whose rows belong to the
// previous receiver.
void TfrmHorario::xbrClick() {
    TfrmData& d = data();
    const auto a = gvb::pickReceiver(
        xbr, cLoteriar, {XSQL, this, 450, 30, gvb::scope::isSubBankConsole(d) ? d.BDBANCA : QString()});
    if (a.chosen()) Tabla->ClearRows();
}

void TfrmHorario::clearList() {
    Tabla->ClearFilter();
    Tabla->ClearRows();
    for (QLineEdit* box : {pp, pp1, pp2}) box->clear();
}

// Sets busy_ and disables or enables the header (with Procesar and the receiver button), the
// filters, the grid and the bottom buttons together; the handlers test busy_ too, for events that
// still arrive.
void TfrmHorario::setBusy(bool on) {
    busy_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{header_, pp, pp1, pp2, Tabla, cmdExcel, cmdImprimir, cmdCerrar})
        w->setEnabled(!on);
}

void TfrmHorario::cmdProcesarClick() {
    // A second Procesar while a read is pending is ignored.
    if (busy_) return;
    TfrmData& d = data();
    clearList();
    // The SQL is taken from the current choices before setBusy disables the header.
    const QString sql = statement(d, cLoteriar->text(), cGrupo->currentText(), fecha->date(), cHoras->currentText());
    setBusy(true);
    // The callbacks hold a QPointer, so if the form is destroyed before the thread finishes they
    // leave it alone; an error is still shown.
    QPointer<TfrmHorario> self(this);
    gvb::RunQueryWithWait(
        kHorarioWait, d.connectParams(), sql.toStdString(),
        [self](std::vector<gvb::db::ResultSet>& results) {
            if (!self) return;
            self->setBusy(false);
            // The wait form is hidden before fill, which may show "No existen Datos!!!".
            horarioHideWait();
            // A thread that returned no result set is filled as an empty one, which leads to the
            // no-data message.
            self->fill(results.empty() ? gvb::db::ResultSet{} : results.front());
        },
        [self](const QString& message) {
            if (self) self->setBusy(false);
            ShowError(message);
        });
}

// Clears grid and filters, then writes one row per result row: the fixed cells by column name,
// usua upper-cased, and paintSlots colouring the slot cells from the horas text from
// kHorarioFirstSlot on. The braces end the GridUpdate before captionSlots renames the slot headers
// after the current start hour.
bool TfrmHorario::fill(const gvb::db::ResultSet& rs) {
    clearList();
    if (rs.rows.empty()) {
        ShowMessage(QStringLiteral("No existen Datos!!!"));
        return false;
    }
    const int banca = rs.columnIndex("banca"), codage = rs.columnIndex("codage"), nomage = rs.columnIndex("nomage"),
              usua = rs.columnIndex("usua"), horas = rs.columnIndex("horas");
    {
        gvb::ui::GridUpdate update(Tabla);
        for (const auto& row : rs.rows) {
            const int r = Tabla->AddRow();
            Tabla->Cells(QStringLiteral("banca"), r) = horarioCell(row, banca);
            Tabla->Cells(QStringLiteral("codage"), r) = horarioCell(row, codage);
            Tabla->Cells(QStringLiteral("nomage"), r) = horarioCell(row, nomage);
            Tabla->Cells(QStringLiteral("usua"), r) = horarioCell(row, usua).toUpper();
            gvb::hours::paintSlots(*Tabla, r, kHorarioFirstSlot, horarioCell(row, horas));
        }
    }
    gvb::hours::captionSlots(*Tabla, kHorarioFirstSlot, cHoras->currentText());
    return true;
}

// A mouse release in pp, pp1 or pp2 applies that box's filter through guarded; the event is still
// passed on to TForm either way.
bool TfrmHorario::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (QLineEdit* box : {pp, pp1, pp2})
            if (watched == box) gvb::ui::guarded([&] { ppClick(box); });
    return TForm::eventFilter(watched, event);
}

void TfrmHorario::ppClick(QLineEdit* box) {
    // pp filters banca, pp1 codage and pp2 nomage; the box text is upper-cased first, so typing
    // "ag" searches "AG".
    const QString column = box == pp    ? QStringLiteral("banca")
                           : box == pp1 ? QStringLiteral("codage")
                                        : QStringLiteral("nomage");
    Tabla->FilterRows(box->text().toUpper(), {Tabla->ColumnOf(column)});
}

// F4 opens the month view for the selected row; a row with an empty Receptor cell is refused like
// no selection at all.
void TfrmHorario::TablaKeyDown(int key) {
    if (key != Qt::Key_F4 || busy_) return;
    const int row = Tabla->SelectedRow();
    if (row < 0 || Tabla->text(QStringLiteral("banca"), row).isEmpty()) {
        ShowMessage(QStringLiteral("Debe selecionar un Codigo..."));
        return;
    }
    const QDate day = fecha->date();
    auto& m = gvb::ui::single<TfrmHorarios2>();
    // The month goes over as a plain number, March as "3"; TfrmHorarios2 pads it with
    // twoDigitMonth where it needs two digits.
    m.mes->setText(QString::number(day.month()));
    m.ano->setText(QString::number(day.year()));
    m.usuario->setText(Tabla->text(QStringLiteral("usua"), row));
    m.xrece->setText(cLoteriar->text());
    m.xagencia->setText(Tabla->text(QStringLiteral("codage"), row) + QStringLiteral(" ") +
                        Tabla->text(QStringLiteral("nomage"), row));
    m.agencia->setText(Tabla->text(QStringLiteral("codage"), row));
    m.xfecha->setText(day.toString(QStringLiteral("dd/MM/yyyy")));
    m.xhoras->setText(cHoras->currentText());
    m.ShowModal();
}

// Double click opens the day's operations for the selected row; the date label is dd/MM/yyyy, the
// day text TfrmHorarios1::statement reads.
void TfrmHorario::TablaDblClick() {
    if (busy_) return;
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& o = gvb::ui::single<TfrmHorarios1>();
    o.agenciaNombre->setText(Tabla->text(QStringLiteral("codage"), row) + QStringLiteral(" ") +
                             Tabla->text(QStringLiteral("nomage"), row));
    o.agencia->setText(Tabla->text(QStringLiteral("codage"), row));
    o.usuarioAgencia->setText(Tabla->text(QStringLiteral("usua"), row));
    o.Horarios1->setText(fecha->date().toString(QStringLiteral("dd/MM/yyyy")));
    o.ShowModal();
}

// Describes the print: printTop's page header plus group and date labels, a column header with
// slot captions from kSlotsAt onward, and a detail band of agency code, upper-cased user and slot
// cells drawn from horas. Captions and cells share kSlotsAt and kSlotWidth so they line up.
void TfrmHorario::buildReport(gvb::report::Report& r, const QString& bankName, const QString& issueDate,
                              const QString& receiver, const QString& user, const QString& group, const QString& date,
                              const QString& startChoice) {
    constexpr double kSlotsAt = 60, kSlotWidth = 4.1;
    auto& ph = gvb::hours::printTop(r, QStringLiteral("Control de Horarios"), QStringLiteral(".:: Control de Horarios  ::."),
                                    32, bankName, issueDate, receiver, 20, user);
    ph.label(0, 18, 20, QStringLiteral("Grupo:")).bold();
    ph.label(20, 18, 114, group);
    ph.label(190, 18, 32, QStringLiteral("Fecha :")).bold();
    ph.label(222, 18, 37, date);
    ph.label(0, 25, 22, QStringLiteral("Cod_Agen.")).bold();
    ph.label(22, 25, 36, QStringLiteral("Usuario")).bold();
    gvb::hours::printCaptions(ph, kSlotsAt, 25, kSlotWidth, startChoice);
    ph.line(0, 30.5, 259);
    auto& dt = r.detail(5);
    dt.field(0, 0.5, 22, QStringLiteral("codage"));
    dt.field(22, 0.5, 36, QStringLiteral("usua")).upper();
    gvb::hours::printSlots(dt, kSlotsAt, 0.5, kSlotWidth, 4, QStringLiteral("horas"));
}

// Runs the statement in the foreground rather than on a thread, refreshes the grid from the same
// rows and previews them, so print and screen come from one read.
void TfrmHorario::cmdImprimirClick() {
    if (busy_) return;
    TfrmData& d = data();
    const QString sql = statement(d, cLoteriar->text(), cGrupo->currentText(), fecha->date(), cHoras->currentText());
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, sql);
    if (!r) {
        clearList();
        gvb::showFailure(r);
        return;
    }
    // The result set is copied out before Query is closed, and both fill and the report use that
    // copy.
    const gvb::db::ResultSet rows = r.query()->resultSet();
    d.Query->Close();
    fill(rows);
    gvb::report::Report report;
    buildReport(report, d.NombreBanca, d.SDate().toString(QStringLiteral("dd/MM/yyyy")), cLoteriar->text(), d.cheuser2,
                cGrupo->currentText(), fecha->date().toString(QStringLiteral("dd/MM/yyyy")), cHoras->currentText());
    gvb::report::preview(report.layout(gvb::report::DataSet::fromResult(rows)), gvb::report::PreviewWindow::Maximized,
                         this);
}

void TfrmHorario::cmdExcelClick() {
    if (busy_) return;
    if (Tabla->RowCount() == 0) {
        ShowMessage(QStringLiteral("No hay informacion para exportar..."));
        return;
    }
    // The worker only sleeps half a second while the wait form shows; the export itself runs in
    // the finished callback, after the form is re-enabled.
    setBusy(true);
    QPointer<TfrmHorario> self(this);
    gvb::RunWithWait(
        QStringLiteral("Exportando a Excel"), [] { QThread::msleep(500); },
        [self] {
            if (!self) return;
            self->setBusy(false);
            namespace xl = gvb::xl;
            xl::ExportOptions o;
            o.title = QStringLiteral("Reporte de Horarios General ");
            o.businessDate = self->data().SDate();
            // slotWorkbook adjusts the export options for the slot columns starting at
            // kHorarioFirstSlot.
            gvb::hours::slotWorkbook(o, kHorarioFirstSlot);
            horarioHideWait();
            xl::ExportToExcel(*self->Tabla, o);
        },
        [self](const QString& message) {
            if (self) self->setBusy(false);
            ShowError(message);
        });
}

void TfrmHorario::cmdCerrarClick() { Close(); }
