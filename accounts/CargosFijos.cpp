#include "accounts/CargosFijos.h"

#include "accounts/DayRows.h"
#include "accounts/EntryKit.h"
#include "core/Data.h"
#include "core/DayMask.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/QtRegional.h"
#include "platform/Report.h"
#include "platform/base/NumberMask.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAgrCargo* frmAgrCargo = nullptr;
TfrmEliCargo* frmEliCargo = nullptr;
TfrmRPTCargos* frmRPTCargos = nullptr;

namespace {

const QString kFillFields = QStringLiteral("Debe rellenar los campos");
const QString kAllAgencies = QStringLiteral("TODAS");
const QString kMoney = QStringLiteral("#,##0.00");
const QString kChargeColumns = QStringLiteral(
    "select cod_agencia,descripcion,monto,cualnombre(cod_agencia) AS nombre_age,fecha,CualBanca(cod_agencia) as "
    "codigo_ban,IF(estado = 'D', 'Desactivado', 'Activado') AS estado from desc_cargos_fijos");

// The agencies within the console's reach (every agency at the head office, its sub-tree's at a
// sub-bank console), added to the combo as `items` says; none chosen afterwards. A failed read is
// shown, and so is a reach without agencies: the combo is never empty without a word.
void fillOwnAgencies(QComboBox& combo, TfrmData& d, const gvb::ComboItems& items) {
    const int before = combo.count();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, gvb::scope::agenciesOfSubTree(d, QString(), QString()));
    if (r) gvb::fillCombo(combo, *r.query(), items);
    else gvb::showFailure(r);
    combo.setCurrentIndex(-1);
    if (r && combo.count() == before) ShowMessage(gvb::acc::kNoAgencies);
}

// "Aceptar"/"Borrar" and "Cerrar" under the form's fields.
void addButtons(TForm* form, QVBoxLayout* outer, const QString& action, QPushButton*& cmdAgregar, QPushButton*& cmdCerrar,
                std::function<void()> click) {
    gvb::ui::ButtonRow buttons(form);
    buttons.stretch();
    cmdAgregar = buttons.add(action, QStringLiteral("cmdAgregar"), std::move(click));
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [form] { form->Close(); });
    outer->addLayout(buttons.layout());
}

}  // namespace

// ---- adding ------------------------------------------------------------------------------------

TfrmAgrCargo::TfrmAgrCargo(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAgrCargo"));
    setCaption(QStringLiteral("Agregar Cargo"));
    cCodAgencia = named(new QComboBox(this), QStringLiteral("cCodAgencia"));
    Concepto = named(new QLineEdit(this), QStringLiteral("Concepto"));
    Concepto->setMaxLength(200);
    Monto = named(new gvb::ui::AmountBox(this, QStringLiteral("Monto"), {.integers = 12, .places = 2}), QStringLiteral("Monto"));
    Monto->setText(QStringLiteral("0"));
    Listado = gvb::days::makeDayList(this);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    DiaLoteria = named(new QLineEdit(this), QStringLiteral("DiaLoteria"));
    DiaLoteria->hide();

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 0, 0);
    grid->addWidget(cCodAgencia, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Concepto:"), this), 1, 0);
    grid->addWidget(Concepto, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Monto:"), this), 2, 0);
    grid->addWidget(Monto, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dias de Cobro:"), this), 3, 0, Qt::AlignTop);
    grid->addWidget(Listado, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Estado:"), this), 4, 0);
    grid->addWidget(ccEstado, 4, 1);
    outer->addLayout(grid);
    addButtons(this, outer, QStringLiteral("Aceptar"), cmdAgregar, cmdCerrar, [this] { cmdAgregarClick(); });
    resize(440, 380);
}

TfrmAgrCargo::~TfrmAgrCargo() {
    if (frmAgrCargo == this) frmAgrCargo = nullptr;
}

void TfrmAgrCargo::FormShow() {
    TfrmData& d = data();
    Listado->setAllChecked(true);
    cCodAgencia->clear();
    fillOwnAgencies(*cCodAgencia, d, {{QStringLiteral("codigo_age"), QStringLiteral("nombre_age")}, QStringLiteral("  "), true});
    Concepto->clear();
    Monto->setText(QStringLiteral("0"));
    ccEstado->setCurrentIndex(0);
}

void TfrmAgrCargo::cmdAgregarClick() {
    TfrmData& d = data();
    const int mask = gvb::days::maskOfTicks(*Listado);
    DiaLoteria->setText(QString::number(mask));
    const QString agency = cCodAgencia->currentText();
    if (agency.isEmpty()) {
        ShowMessage(kFillFields + QStringLiteral(" (Agencia)"));
        return;
    }
    // The amount goes into the call as a number, so it must read as one above zero first.
    const auto amount = Monto->takeNonZero(QStringLiteral("El Monto del Cargo debe ser mayor a Cero"));
    if (!amount) return;
    // The form stays open after a save with its concept cleared: a charge is never stored without one.
    if (Concepto->text().trimmed().isEmpty()) {
        ShowMessage(kFillFields + QStringLiteral(" (Concepto)"));
        Concepto->setFocus();
        return;
    }
    const QString state = ccEstado->currentText();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, QStringLiteral("AgrCarAge"),
                                  {TfrmData::mino(agency), Concepto->text(), gvb::SqlValue::number(*amount),
                                   gvb::SqlValue::number(qint64(mask)), state});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    ShowMessage(QStringLiteral("Cargo Fue Agregado Exitosamente"));
    d.audit(QStringLiteral("Agrego Cargo a: ") + agency + QStringLiteral(" - ") + Concepto->text() + QStringLiteral(" - ") +
            Monto->text() + QStringLiteral(" - ") + QString::number(mask) + QStringLiteral(" - ") + state);
    Monto->setText(QStringLiteral("0"));
    Concepto->clear();
}

// ---- deleting ----------------------------------------------------------------------------------

TfrmEliCargo::TfrmEliCargo(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmEliCargo"));
    setCaption(QStringLiteral("Eliminar Cargo"));
    cCodAgencia = named(new QComboBox(this), QStringLiteral("cCodAgencia"));
    Concepto = named(new QComboBox(this), QStringLiteral("Concepto"));
    Concepto->setEditable(true);
    Concepto->setInsertPolicy(QComboBox::NoInsert);
    idsCargos = named(new QPlainTextEdit(this), QStringLiteral("idsCargos"));
    idsCargos->hide();

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 0, 0);
    grid->addWidget(cCodAgencia, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cargo:"), this), 1, 0);
    grid->addWidget(Concepto, 1, 1);
    outer->addLayout(grid);
    addButtons(this, outer, QStringLiteral("Borrar"), cmdAgregar, cmdCerrar, [this] { cmdAgregarClick(); });
    on(cCodAgencia, &QComboBox::activated, [this] { cCodAgenciaChange(); });
    resize(440, 150);
}

TfrmEliCargo::~TfrmEliCargo() {
    if (frmEliCargo == this) frmEliCargo = nullptr;
}

void TfrmEliCargo::FormShow() {
    TfrmData& d = data();
    Concepto->clear();
    idsCargos->clear();
    cCodAgencia->clear();
    fillOwnAgencies(*cCodAgencia, d, {{QStringLiteral("codigo_age")}});
    Concepto->setEditText(QString());
}

// The charges a sub-bank's console may delete: those its bank, or a bank below it, entered (the server
// refuses the others); the head office's deletes every one.
static QString ownCharges(const TfrmData& d) {
    if (gvb::scope::isHeadOffice(d)) return {};
    const QString bank = d.Q(gvb::identity::bank(d));
    return QStringLiteral(" and (banca=") + bank + QStringLiteral(" or esmirec(banca,") + bank + QStringLiteral(")=") +
           d.Q("SI") + QLatin1Char(')');
}

void TfrmEliCargo::cCodAgenciaChange() {
    TfrmData& d = data();
    Concepto->clear();
    idsCargos->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("select id,cod_agencia,descripcion,monto from desc_cargos_fijos "
                                                   "WHERE cod_agencia=") +
                                        d.Q(cCodAgencia->currentText()) + ownCharges(d));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    QStringList ids;
    for (q.First(); !q.Eof(); q.Next()) {
        // The amount as every amount shows: thousands grouped ("LUZ(BS. 1,250,000.50)").
        const QString amount = QString::fromStdString(
            gvb::formatFloat(kMoney.toStdString(), q.FieldByName(QStringLiteral("monto")).AsDecimal()));
        Concepto->addItem(
            (q.FieldByName(QStringLiteral("descripcion")).AsString() + QStringLiteral("(Bs. ") + amount + QLatin1Char(')'))
                .toUpper());
        ids << q.FieldByName(QStringLiteral("id")).AsString();
    }
    q.Close();
    idsCargos->setPlainText(ids.join(QLatin1Char('\n')));
    if (Concepto->count() > 0) Concepto->setCurrentIndex(0);
    else Concepto->setEditText(QString());
}

void TfrmEliCargo::cmdAgregarClick() {
    const QString typed = Concepto->currentText();
    // A charge typed in that is not one of the agency's has no id to delete.
    const int pos = typed.isEmpty() ? -1 : Concepto->findText(typed, Qt::MatchExactly);
    const QStringList ids = idsCargos->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool idOk = false;
    const qint64 id = pos >= 0 && pos < ids.size() ? ids[pos].toLongLong(&idOk) : 0;
    if (cCodAgencia->currentText().isEmpty() || !idOk) {
        ShowMessage(kFillFields);
        return;
    }
    TfrmData& d = data();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, QStringLiteral("EliCarAge"), {gvb::SqlValue::number(id)});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    QStringList rest = ids;
    rest.removeAt(pos);
    Concepto->removeItem(pos);
    idsCargos->setPlainText(rest.join(QLatin1Char('\n')));
    ShowMessage(QStringLiteral("Cargo Fue Eliminado Exitosamente"));
    Concepto->setCurrentIndex(-1);
    Concepto->setEditText(QString());
}

// ---- the report --------------------------------------------------------------------------------

TfrmRPTCargos::TfrmRPTCargos(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRPTCargos"));
    setCaption(QStringLiteral("Cargos Fijos"));
    cCodAgencia = named(new QComboBox(this), QStringLiteral("cCodAgencia"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 0, 0);
    grid->addWidget(cCodAgencia, 0, 1);
    outer->addLayout(grid);
    addButtons(this, outer, QStringLiteral("Reportes"), cmdReporte, cmdCerrar, [this] { cmdReporteClick(); });
    resize(360, 120);
}

TfrmRPTCargos::~TfrmRPTCargos() {
    if (frmRPTCargos == this) frmRPTCargos = nullptr;
}

void TfrmRPTCargos::FormShow() {
    TfrmData& d = data();
    cCodAgencia->clear();
    cCodAgencia->addItem(kAllAgencies);
    fillOwnAgencies(*cCodAgencia, d, {{QStringLiteral("codigo_age")}});
    cCodAgencia->setCurrentIndex(0);   // "TODAS" until the user chooses one agency
}

QString TfrmRPTCargos::statement() const {
    const TfrmData& d = data();
    const QString chosen = cCodAgencia->currentText();
    if (chosen != kAllAgencies) return kChargeColumns + QStringLiteral(" WHERE cod_agencia=") + d.Q(chosen);
    // Every charge at the head office; at a sub-bank console those of the agencies its lists offer.
    if (!gvb::scope::isSubBankConsole(d)) return kChargeColumns;
    return kChargeColumns + QStringLiteral(" WHERE ") + gvb::acc::inSubTree(d, d.BDBANCA);
}

void TfrmRPTCargos::cmdReporteClick() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement());
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (!q.hasResultSet() || q.IsEmpty()) {
        q.Close();
        ShowMessage(QStringLiteral("No existen registros!!!"));
        return;
    }
    const auto printed = gvb::report::DataSet::fromResult(q.resultSet());
    q.Close();
    gvb::report::Report rep;
    buildReport(rep, {d.NombreBanca, gvb::regional::longTime(d.NowTime()), gvb::rep::shortDate(d.SDate())});
    gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTCargos::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    using namespace gvb::report;
    r.title = QStringLiteral("Cargos Fijos");
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(30);
    ph.label(0, 0, 110, QStringLiteral("Cargos Fijos")).bold().size(12);
    ph.label(0, 6, 110, t.bankName).bold();
    ph.label(120, 0, 35, QStringLiteral("Hora de Emisión:"));
    ph.label(155, 0, 35, t.time);
    ph.label(120, 6, 35, QStringLiteral("Fecha de emisión:"));
    ph.label(155, 6, 35, t.date);
    const double y = 22;
    ph.label(0, y, 24, QStringLiteral("Fecha")).bold();
    ph.label(24, y, 24, QStringLiteral("Banca/Rec.")).bold();
    ph.label(48, y, 26, QStringLiteral("Cod. Agencia")).bold();
    ph.label(76, y, 60, QStringLiteral("Descripción del Cargo")).bold();
    ph.label(136, y, 24, QStringLiteral("Estado")).bold();
    ph.label(160, y, 30, QStringLiteral("Monto")).bold().right();
    auto& det = r.detail(5);
    det.field(0, 0, 24, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    det.field(24, 0, 24, QStringLiteral("codigo_ban"));
    det.field(48, 0, 26, QStringLiteral("cod_agencia"));
    det.field(76, 0, 60, QStringLiteral("descripcion")).maxChars(34);
    det.field(136, 0, 24, QStringLiteral("estado"));
    det.field(160, 0, 30, QStringLiteral("monto")).mask(kMoney).right();
    auto& s = r.summary(10);
    s.label(120, 2, 30, QStringLiteral("Total:")).bold();
    s.sum(160, 2, 30, QStringLiteral("monto")).mask(kMoney).right().bold();
}
