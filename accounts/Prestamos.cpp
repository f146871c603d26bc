/*
 * Lists loans for agencies or for sub-banks through one class. The Kind fixed at construction
 * decides whether an agency picker exists, which codes go to the server ("age"/"rec", "AE"/"RE",
 * "AA"/"RA", "AM"/"RM") and which creation form opens. Rellenar calls bl_prestamos with the picked
 * sub-bank, agency and status, then either fills the grid and its totals or hands the same rows to
 * a print preview. Away from the head office it also loads the console's bank tree from arbol_rec
 * into tree_, which notOurs reads to grey rows and to refuse changing or deleting them. Inserting,
 * editing and deleting each end by refilling the list.
 */
#include "accounts/Prestamos.h"

#include "accounts/CreaPresta.h"
#include "core/Data.h"
#include "core/DayMask.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/Style.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

// Each form's destructor resets its own pointer, and only while that pointer still points at the
// form being destroyed.
TfrmPrestamos* frmPrestamos = nullptr;
TfrmPrestamos_rece* frmPrestamos_rece = nullptr;

namespace {

// Mask for the printed amounts only; the screen uses the console's own format (d.formato) instead.
const QString kPrinted = QStringLiteral("#,##0.00");
// Modes for Rellenar. It compares only against kPrint, so any other string fills the list.
const QString kList = QStringLiteral("0");
const QString kPrint = QStringLiteral("1");

}  // namespace

// The public constructor builds the agency variant; TfrmPrestamos_rece reaches the protected one
// with Kind::Receiver.
TfrmPrestamos::TfrmPrestamos(QWidget* parent) : TfrmPrestamos(parent, Kind::Agency) {}

TfrmPrestamos::TfrmPrestamos(QWidget* parent, Kind kind) : TForm(parent), kind_(kind) {
    using gvb::ui::named;
    const bool agency = kind == Kind::Agency;
    setObjectName(agency ? QStringLiteral("frmPrestamos") : QStringLiteral("frmPrestamos_rece"));
    setCaption(agency ? QStringLiteral("...::: Prestamos Agencias :::...") : QStringLiteral("...::: Prestamos Receptores :::..."));
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    // Hidden edits paired with the picker buttons; each choice object below is given its button
    // together with its edit.
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    cCodAgencia = named(new QLineEdit(this), QStringLiteral("cCodAgencia"));
    cCodAgencia->hide();
    // The sub-bank form offers "Todos" as the picker's extra row on every console.
    receiver_ = std::make_unique<gvb::rep::ReceiverChoice>(
        xbr, cLoteriar,
        gvb::rep::ReceiverSelection{gvb::scope::kAllReceivers, 68, 90, agency ? QString() : gvb::scope::kAllItem});
    // Only the agency form gets xba and agency_. On the sub-bank form both stay null, so every
    // later use checks xba or agency_ first.
    if (agency) {
        xba = named(new QPushButton(this), QStringLiteral("xba"));
        agency_ = std::make_unique<gvb::rep::AgencyChoice>(
            xba, cCodAgencia,
            gvb::rep::AgencySelection{gvb::scope::kAllAgenciesTitle, gvb::scope::kAllReceivers, 500, 90});
        // Each change of sub-bank hands its text to the agency choice; the sub-bank form sets no
        // such handler.
        receiver_->changed = [this] { agency_->follow(data(), receiver_->text()); };
    }
    // None of the three is checked until FormShow checks rb1, and Rellenar reads an unchecked set
    // as "pendiente".
    rb1 = named(new QRadioButton(QStringLiteral("Pendiente"), this), QStringLiteral("rb1"));
    rb2 = named(new QRadioButton(QStringLiteral("Cancelado"), this), QStringLiteral("rb2"));
    rb3 = named(new QRadioButton(QStringLiteral("Todos"), this), QStringLiteral("rb3"));
    BitBtn1 = named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("BitBtn1"));

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    // The column names are the keys every Cells and text call uses; "id" stays last so the export
    // can leave it out with -2.
    Tabla->SetColumns({{"cod", "Codigo", ColumnKind::Text, 70},
                       {"nombre", "Nombre", ColumnKind::Text, 180},
                       {"monto", "Monto", ColumnKind::Money, 90},
                       {"abono", "Abono", ColumnKind::Money, 80},
                       {"saldo", "Saldo", ColumnKind::Money, 90},
                       {"fecha", "Fecha", ColumnKind::Date, 80},
                       {"LMMJVSD", "LMMJVSD", ColumnKind::Text, 70},
                       {"descripcion", "Descripcion", ColumnKind::Text, 180},
                       {"receptor", "Receptor", ColumnKind::Text, 70},
                       {"cod_ban_aut", "Cod_Ban_Aut", ColumnKind::Text, 80},
                       {"usuario", "Usuario", ColumnKind::Text, 80},
                       {"id", "ID", ColumnKind::Integer, 50}});
    xb = named(new QLabel(this), QStringLiteral("xb"));
    xn = named(new QLabel(this), QStringLiteral("xn"));
    // Hidden until markNotOurs greys at least one row; clearList hides it again.
    xajenos = named(new QLabel(QStringLiteral("En gris: prestamos que registro una banca superior o de su propia banca: "
                                              "esta consola no los cambia ni los elimina"),
                               this),
                    QStringLiteral("xajenos"));
    xajenos->setWordWrap(true);
    xajenos->hide();

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    top->addWidget(xbr, 1);
    if (xba) {
        top->addWidget(new QLabel(QStringLiteral("Agencia:"), this));
        top->addWidget(xba, 1);
    }
    auto* status = new QGroupBox(QStringLiteral("Estado"), this);
    auto* statusRow = new QHBoxLayout(status);
    for (QRadioButton* rb : {rb1, rb2, rb3}) statusRow->addWidget(rb);
    top->addWidget(status);
    top->addWidget(BitBtn1);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    auto* totals = new gvb::ui::ColumnTotals(Tabla, this);   // each total under its column
    totals->caption(0, new QLabel(QStringLiteral("Totales :")));
    totals->place(0, QStringLiteral("monto"), xb);
    totals->place(0, QStringLiteral("saldo"), xn);
    outer->addWidget(totals);
    outer->addWidget(xajenos);
    // stretch() before "Cerrar" pushes that button apart from the others.
    gvb::ui::ButtonRow buttons(this);
    cmdInsertar = buttons.add(QStringLiteral("Insertar"), QStringLiteral("cmdInsertar"), [this] { cmdInsertarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn2 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    // Procesar always fills in list mode.
    on(BitBtn1, &QPushButton::clicked, [this] { Rellenar(kList); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    if (xba) on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    // The column of the double click is dropped; only the row matters.
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    resize(1000, 520);
}

TfrmPrestamos::~TfrmPrestamos() {
    if (frmPrestamos == this) frmPrestamos = nullptr;
}

// Resets the status to "Pendiente", empties the list and resets the receiver, and the agency
// choice follows an empty receiver text. Nothing is fetched until Procesar is pressed.
void TfrmPrestamos::FormShow() {
    TfrmData& d = data();
    rb1->setChecked(true);
    clearList();
    receiver_->reset(d);
    if (agency_) agency_->follow(d, QString());
}

// The rows go with their totals and the legend on the rows of other banks: none stays over an empty grid.
void TfrmPrestamos::clearList() {
    Tabla->ClearRows();
    xb->clear();
    xn->clear();
    xajenos->hide();
}

void TfrmPrestamos::xbrClick() {
    clearList();
    receiver_->pick(this);
}

void TfrmPrestamos::xbaClick() {
    clearList();
    agency_->pick(this);
}

// clearList runs first on both paths, so a print also leaves the grid empty; failures and empty
// results leave it empty as well.
void TfrmPrestamos::Rellenar(const QString& mode) {
    TfrmData& d = data();
    clearList();
    // The amounts show as the totals do: the console's money format, with its decimals.
    for (const char* c : {"monto", "abono", "saldo"}) Tabla->Columns(QString::fromLatin1(c)).setFormat(d.formato);
    const QString status = rb2->isChecked() ? QStringLiteral("cancelado") : rb3->isChecked() ? QStringLiteral("todos")
                                                                                             : QStringLiteral("pendiente");
    // Arguments in the order the procedure takes them: sub-bank code, agency code (empty on the
    // sub-bank form), status, "age" or "rec", then the console's bank, user and token.
    const gvb::Outcome r = d.call(
        gvb::Retry::Read, d.Query1, QStringLiteral("bl_prestamos"),
        {receiver_->code(), agency_ ? agency_->code() : QString(), status,
         kind_ == Kind::Agency ? QStringLiteral("age") : QStringLiteral("rec"), gvb::identity::bank(d),
         gvb::identity::cheuser(d), gvb::identity::token(d)});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // A call that returns no result set is treated like an empty one: the query is closed and the
    // message shown.
    if (!q.hasResultSet() || q.IsEmpty()) {
        q.Close();
        ShowMessage(QStringLiteral("No existen Datos!!!"));
        return;
    }
    if (mode == kPrint) {
        // The data set is built from the result before the query closes; the print path never
        // touches the grid or tree_.
        const auto printed = gvb::report::DataSet::fromResult(q.resultSet());
        q.Close();
        gvb::report::Report rep;
        buildReport(rep, {kind_ == Kind::Agency ? QStringLiteral("Prestamos Agencias") : QStringLiteral("Prestamos Receptor"),
                          d.NombreBanca, gvb::rep::shortDate(d.SDate()), d.cheuser2});
        gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
        return;
    }
    // Only monto and saldo are summed; abono gets no total, either on screen or in print.
    gvb::Decimal amounts, balances;
    // tree_ is rebuilt on each list fill. At the head office it stays empty, which notOurs reads
    // as every row being the console's.
    tree_.clear();
    if (!gvb::scope::isHeadOffice(d)) {
        // Codes of the banks whose ancestor is this console's bank.
        const gvb::Outcome t = d.select(gvb::Retry::Read, d.Query2,
                                        QStringLiteral("SELECT codigo FROM arbol_rec WHERE ancestro=") +
                                            d.Q(gvb::identity::bank(d)));
        // The main query is closed too, so neither query stays open after this failure.
        if (!t) {
            q.Close();
            gvb::showFailure(t);
            return;
        }
        for (gvb::Query& b = *t.query(); !b.Eof(); b.Next()) tree_ << b.FieldByName(QStringLiteral("codigo")).AsString();
        t.query()->Close();
    }
    // For each row the callback writes cod and nombre in upper case and adds monto and saldo to
    // the running sums.
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("cod"), row) = q.FieldByName(QStringLiteral("cod")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("nombre"), row) = q.FieldByName(QStringLiteral("nombre")).AsString().toUpper();
        amounts += q.FieldByName(QStringLiteral("monto")).AsDecimal();
        balances += q.FieldByName(QStringLiteral("saldo")).AsDecimal();
    });
    // Both totals use the console's format, the same one the amount columns got above.
    xb->setText(QString::fromStdString(gvb::formatFloat(d.formato.toStdString(), amounts)));
    xn->setText(QString::fromStdString(gvb::formatFloat(d.formato.toStdString(), balances)));
    // Runs after the grid is filled, because notOurs reads each row's cells and tree_ was just
    // rebuilt.
    markNotOurs();
}

// The loans this console may not change, in grey (a grey that reads on the grid's fill), with the legend
// that says why: the refusal comes before the click, not only on it.
void TfrmPrestamos::markNotOurs() {
    const QColor grey = gvb::ui::readableTint(Tabla->palette().color(QPalette::Base), QColor(128, 128, 128));
    bool any = false;
    for (int row = 0; row < Tabla->RowCount(); ++row) {
        if (notOurs(row).isEmpty()) continue;
        any = true;
        // Only the font colour of every cell in the row changes, not its background.
        for (int col = 0; col < Tabla->ColumnCount(); ++col) Tabla->Cells(col, row).setFontColor(grey);
    }
    // The legend shows only when some row was greyed; otherwise it stays hidden as clearList left
    // it.
    xajenos->setVisible(any);
    if (any) gvb::ui::textReadable(xajenos, grey);
}

// Static and fed only by PrintTexts, so it builds a report without any form state. Rellenar passes
// the kind's title, the bank name, the short business date and the user.
void TfrmPrestamos::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    using namespace gvb::report;
    r.title = t.title;
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(30);
    ph.label(0, 0, 110, t.title).bold().size(12);
    ph.label(0, 6, 110, t.bankName).bold();
    ph.label(120, 0, 35, QStringLiteral("Fecha de emisión:"));
    ph.label(155, 0, 35, t.date);
    ph.label(120, 6, 35, QStringLiteral("Fecha :"));
    ph.label(155, 6, 35, t.date);
    ph.label(120, 12, 35, QStringLiteral("Usuario :"));
    ph.label(155, 12, 35, t.user);
    // Column heads sit at y 22 inside the 30-high page header, below the title rows at 0, 6 and
    // 12.
    const double y = 22;
    // Amounts wide enough for ten millions; codes and texts cut with "…" short of the next column.
    ph.label(0, y, 17, QStringLiteral("Codigo")).bold();
    ph.label(18, y, 36, QStringLiteral("Nombre")).bold();
    ph.label(55, y, 23, QStringLiteral("Monto")).bold().right();
    ph.label(78, y, 22, QStringLiteral("Abono")).bold().right();
    ph.label(100, y, 23, QStringLiteral("Saldo")).bold().right();
    ph.label(126, y, 19, QStringLiteral("FECHA")).bold();
    ph.label(146, y, 16, QStringLiteral("LMMJVSD")).bold();
    ph.label(163, y, 33, QStringLiteral("DESCRIPCION")).bold();
    auto& det = r.detail(5);
    det.field(0, 0, 17, QStringLiteral("cod")).elide();
    // Name and description are cut at 22 and 20 characters before eliding.
    det.field(18, 0, 36, QStringLiteral("nombre")).maxChars(22).elide();
    det.field(55, 0, 23, QStringLiteral("monto")).mask(kPrinted).right();
    det.field(78, 0, 22, QStringLiteral("abono")).mask(kPrinted).right();
    det.field(100, 0, 23, QStringLiteral("saldo")).mask(kPrinted).right();
    det.field(126, 0, 19, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    det.field(146, 0, 16, QStringLiteral("LMMJVSD"));
    det.field(163, 0, 33, QStringLiteral("descripcion")).maxChars(20).elide();
    // The summary sums monto and saldo over the printed rows, the same two totals the screen
    // shows.
    auto& s = r.summary(10);
    s.label(20, 2, 30, QStringLiteral("Totales:")).bold();
    s.sum(51, 2, 27, QStringLiteral("monto")).mask(kPrinted).right().bold();
    s.sum(96, 2, 27, QStringLiteral("saldo")).mask(kPrinted).right().bold();
}

// Printing clears the grid, so the list is filled again right after; the server is queried twice.
void TfrmPrestamos::cmdReporteClick() {
    Rellenar(kPrint);
    Rellenar(kList);
}

// Exports the grid as it stands, so the file holds whatever the last fill left.
void TfrmPrestamos::BitBtn2Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte de Prestamos - Agencia");
    o.businessDate = data().SDate();
    // Columns A and B, from row 2 on, are listed as text ranges.
    o.textRanges = {QStringLiteral("A2:B")};
    o.headerLast = -2;   // every column but the last ("ID")
    o.cellLast = -2;
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}

// Worked cases: with tree_ empty, as at the head office, every row is changeable. On the sub-bank
// form of bank "B01", a row with cod "b01" is refused as the bank's own. Otherwise a row whose
// cod_ban_aut is in tree_ is changeable, and one registered by "X9" gets the message naming "X9".
// Both comparisons ignore case.
QString TfrmPrestamos::notOurs(int row) const {
    if (tree_.isEmpty()) return {};   // the head office's console
    const QString bank = gvb::identity::bank(data());
    if (kind_ == Kind::Receiver && Tabla->text(QStringLiteral("cod"), row).compare(bank, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Es un prestamo de su propia banca: solo lo cambia la banca de la que depende");
    const QString by = Tabla->text(QStringLiteral("cod_ban_aut"), row);
    if (tree_.contains(by, Qt::CaseInsensitive)) return {};
    return QStringLiteral("Lo registro la banca ") + by +
           QStringLiteral(": solo ella o una banca superior puede cambiarlo o eliminarlo");
}

void TfrmPrestamos::cmdEliminarClick() {
    const int row = Tabla->SelectedRow();
    // No selection, or a row past the end, does nothing.
    if (row < 0 || row >= Tabla->RowCount()) return;
    if (const QString why = notOurs(row); !why.isEmpty()) {
        ShowMessage(why);
        return;
    }
    TfrmData& d = data();
    const QString code = Tabla->text(QStringLiteral("cod"), row);
    // Only a confirmed deletion calls bl_prestamo_ope. It sends the id, the code, five empty
    // fields and "AE" or "RE", followed by the console's bank, user and token.
    if (Confirm(QStringLiteral("Información"), QStringLiteral("Esta seguro de eliminar: \r-La Agencia:") + code +
                                                    QStringLiteral("\r Sera Borrada la Toda la informacion de este prestamo"))) {
        const gvb::Outcome r =
            d.call(gvb::Retry::Write, d.Query2, QStringLiteral("bl_prestamo_ope"),
                   {Tabla->text(QStringLiteral("id"), row), code, QString(), QString(), QString(), QString(), QString(),
                    kind_ == Kind::Agency ? QStringLiteral("AE") : QStringLiteral("RE"), gvb::identity::bank(d),
                    gvb::identity::cheuser(d), gvb::identity::token(d)});
        if (!r) {
            gvb::showFailure(r);
        } else {
            // The procedure's "resul" field is shown, and Query2 is closed only on this successful
            // path.
            ShowMessage(r.value(QStringLiteral("resul")));
            d.Query2->Close();
        }
    }
    // The list is refilled whether the deletion went through, failed or was cancelled.
    Rellenar(kList);
}

// One shared instance per variant; the sub-bank's form is returned through the base-class
// reference.
TfrmCreaPresta& TfrmPrestamos::creationForm() const {
    if (kind_ == Kind::Agency) return gvb::ui::single<TfrmCreaPresta>();
    return gvb::ui::single<Tfrmcreapresta_re>();
}

// The same shared form serves both insert and edit. Insert therefore re-enables the borrower and
// amount that an edit disables, and sets the operation to "AA" or "RA" with id "0".
void TfrmPrestamos::cmdInsertarClick() {
    TfrmCreaPresta& e = creationForm();
    QPushButton* borrower = kind_ == Kind::Agency ? e.xba : e.xbr;
    borrower->setEnabled(true);
    e.Monto->setEnabled(true);
    e.xtipo->setText(kind_ == Kind::Agency ? QStringLiteral("AA") : QStringLiteral("RA"));
    e.Elid->setText(QStringLiteral("0"));
    // The creation form starts from the sub-bank picked on this screen.
    e.cLoteriar->setText(receiver_->code());
    e.ShowModal();
    // After the modal form closes, the agency choice goes back to its all-agencies title, both on
    // the button and in its hidden edit.
    if (agency_) {
        xba->setText(gvb::scope::kAllAgenciesTitle);
        cCodAgencia->setText(gvb::scope::kAllAgenciesTitle);
    }
    Rellenar(kList);
}

// Same row range check and refusal as delete, so a greyed row never opens the form.
void TfrmPrestamos::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    if (const QString why = notOurs(row); !why.isEmpty()) {
        ShowMessage(why);
        return;
    }
    TfrmCreaPresta& e = creationForm();
    QPushButton* borrower = kind_ == Kind::Agency ? e.xba : e.xbr;
    const auto cell = [&](const char* name) { return Tabla->text(QString::fromLatin1(name), row); };
    // An edit ("AM"/"RM") carries the row's id and disables the borrower and the amount, the
    // reverse of what insert sets.
    borrower->setEnabled(false);
    e.Monto->setEnabled(false);
    e.xtipo->setText(kind_ == Kind::Agency ? QStringLiteral("AM") : QStringLiteral("RM"));
    e.Elid->setText(cell("id"));
    // Shown as code and name joined by a space, e.g. "A12 JUAN", and copied to the borrower
    // button.
    e.cCodAgencia2->setText(cell("cod") + QLatin1Char(' ') + cell("nombre"));
    borrower->setText(e.cCodAgencia2->text());
    e.Concepto->setText(cell("descripcion"));
    // The exact amounts, not the whole numbers the list shows.
    e.Monto->setText(QString::fromStdString(Tabla->Cells(QStringLiteral("monto"), row).AsDecimal().toString()));
    e.Abono->setText(QString::fromStdString(Tabla->Cells(QStringLiteral("abono"), row).AsDecimal().toString()));
    // The row's day letters are turned into the number the form keeps in xdias.
    e.xdias->setText(QString::number(gvb::days::maskOfDayText(cell("LMMJVSD"))));
    e.ShowModal();
    // Refilled after the form closes, whatever was done there.
    Rellenar(kList);
}

// The sub-bank variant differs only by Kind::Receiver.
TfrmPrestamos_rece::TfrmPrestamos_rece(QWidget* parent) : TfrmPrestamos(parent, Kind::Receiver) {}

TfrmPrestamos_rece::~TfrmPrestamos_rece() {
    if (frmPrestamos_rece == this) frmPrestamos_rece = nullptr;
}
