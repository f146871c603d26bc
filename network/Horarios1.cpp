/*
 * Lists one agency user's recorded operations for one day: time, operation text and device id. The
 * caller sets the labels and shows the form. FormShow clears the list and defers startFill to the
 * event loop, which runs statement on a query thread under the wait form and fills Lista in the
 * callback. busy_ and the disabled export button keep Excel off until the read ends, whether it
 * succeeds or fails.
 */
#include "network/Horarios1.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/WaitForm.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

// Global instance pointer; the destructor resets it only while it still names this form.
TfrmHorarios1* frmHorarios1 = nullptr;

TfrmHorarios1::TfrmHorarios1(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmHorarios1"));
    setCaption(QStringLiteral(".:: Operaciones Detalladas ::."));
    resize(560, 480);

    agenciaNombre = named(new QLabel(this), QStringLiteral("agenciaNombre"));
    Horarios1 = named(new QLabel(this), QStringLiteral("Horarios1"));
    usuarioAgencia = named(new QLabel(this), QStringLiteral("usuarioAgencia"));
    // The hidden labels carry the user and the agency code, used by the query and the export name.
    usuarioAgencia->hide();
    agencia = named(new QLabel(this), QStringLiteral("agencia"));
    agencia->hide();
    auto* top = new QGridLayout();
    top->addWidget(new QLabel(QStringLiteral("Agencia :"), this), 0, 0);
    top->addWidget(agenciaNombre, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 1, 0);
    top->addWidget(Horarios1, 1, 1);
    top->setColumnStretch(1, 1);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("hora"), QStringLiteral("Hora"), ColumnKind::Text, 80},
        {QStringLiteral("operacion"), QStringLiteral("Operacion"), ColumnKind::Text, 240},
        {QStringLiteral("desde"), QStringLiteral("Id. Equipo"), ColumnKind::Text, 160},
    });
    Lista->setRowSelect(true);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdExcel = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("cmdExcel"), [this] { cmdExcelClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());
}

TfrmHorarios1::~TfrmHorarios1() {
    if (frmHorarios1 == this) frmHorarios1 = nullptr;
}

// Selects the day's rows for the agency code, the first word of the "code name" text ("0012
// Centro" gives 0012), and the user, ordered by time and then id.
QString TfrmHorarios1::statement(const TfrmData& d, const QString& agency, const QString& user, const QString& day) {
    const QString date = d.Q(TfrmData::lafecha(day));
    // A range on fecha, so the index on (agency, user, fecha) serves the day.
    return QStringLiteral("select time(fecha) as hora,age_hor_c(id) as operacion,codigo as desde from age_horarios "
                          "where fecha>=") +
           date + QStringLiteral(" and fecha<date_add(") + date + QStringLiteral(",interval 1 day)") +
           QStringLiteral(" and cod_agencia=") + d.Q(agency.section(QLatin1Char(' '), 0, 0)) +
           QStringLiteral(" and usuario=") + d.Q(user) + QStringLiteral(" order by fecha,id");
}

// Each showing empties the list and disables the export until the read ends.
void TfrmHorarios1::FormShow() {
    Lista->ClearRows();
    busy_ = true;
    cmdExcel->setEnabled(false);
    // The day is read once the form is up: the wait form then stands over it.
    QTimer::singleShot(0, this, [this] { gvb::ui::guarded([this] { startFill(); }); });
}

void TfrmHorarios1::startFill() {
    TfrmData& d = data();
    QPointer<TfrmHorarios1> self(this);
    TfrmWait* wait = gvb::RunQueryWithWait(
        QStringLiteral("Descargando Data a Tabla"), d.connectParams(),
        statement(d, agenciaNombre->text(), usuarioAgencia->text(), Horarios1->text()).toStdString(),
        [self](std::vector<gvb::db::ResultSet>& results) {
            // A form closed meanwhile is left alone.
            if (!self) return;
            self->busy_ = false;
            self->cmdExcel->setEnabled(true);
            // An empty result leaves the list blank without a message.
            if (results.empty()) return;
            const gvb::db::ResultSet& rs = results.front();
            const int hora = rs.columnIndex("hora"), operacion = rs.columnIndex("operacion"),
                      desde = rs.columnIndex("desde");
            // A missing column or a null value becomes an empty cell.
            auto cell = [](const gvb::db::Row& row, int c) {
                return c < 0 || !row[c] ? QString() : QString::fromStdString(*row[c]);
            };
            gvb::ui::GridUpdate update(self->Lista);
            for (const auto& row : rs.rows) {
                const int r = self->Lista->AddRow();
                self->Lista->Cells(QStringLiteral("hora"), r) = cell(row, hora);
                self->Lista->Cells(QStringLiteral("operacion"), r) = cell(row, operacion);
                self->Lista->Cells(QStringLiteral("desde"), r) = cell(row, desde);
            }
        },
        [self](const QString& message) {
            if (self) {
                self->busy_ = false;
                self->cmdExcel->setEnabled(true);
            }
            ShowError(message);
        });
    // Kept above the list while it loads.
    wait->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Shown, raised and activated after the flag change, because changing a window flag hides a
    // visible widget.
    wait->show();
    wait->raise();
    wait->activateWindow();
}

// Refused while the read runs; exports Lista under a title followed by the agency code and a
// space, e.g. "0012 ".
void TfrmHorarios1::cmdExcelClick() {
    if (busy_) return;
    namespace xl = gvb::xl;
    xl::ExportOptions o;
    o.title = QStringLiteral("Horarios x Taquilla Ag ");
    o.beforeDate = agencia->text() + QStringLiteral(" ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("C2:C")};   // the device's serial stays text
    o.askPlace = false;                         // the working directory, as the file name says
    o.openAfterwards = false;
    xl::ExportToExcel(*Lista, o);
}

void TfrmHorarios1::cmdCerrarClick() { Close(); }
