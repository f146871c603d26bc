#include "sales/RPTListas.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/ExcelExport.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"
#include "sales/PlaysAcross.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

using gvb::ui::ColumnKind;

TfrmRPTListas* frmRPTListas = nullptr;

namespace {

const QString kRptListasTodo = QStringLiteral("Todo");
const QString kRptListasTriples = QStringLiteral("Triples");
const QString kRptListasTerminales = QStringLiteral("Terminales");
const QString kRptListasCuadraple = QStringLiteral("Cuadraple");

}  // namespace

TfrmRPTListas::TfrmRPTListas(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLotia(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLotia"))),
      receiver(xbr, cLotia, {gvb::scope::kAllReceivers, 12, 80}) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRPTListas"));
    setCaption(QStringLiteral("Consulta de Jugadas General"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    xbr->setAutoDefault(false);
    cLotia->hide();
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));   // pick-only
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    Opcion = named(new QComboBox(this), QStringLiteral("Opcion"));
    Opcion->addItems({kRptListasTodo, kRptListasTriples, kRptListasTerminales, kRptListasCuadraple, QString()});
    triplesMayores = named(new QLineEdit(this), QStringLiteral("triplesMayores"));
    terminalesMayores = named(new QLineEdit(this), QStringLiteral("terminalesMayores"));
    triplesMayores->setMaxLength(15);
    terminalesMayores->setMaxLength(15);

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Receptor:"), xbr);
    form->addRow(QStringLiteral("Loteria:"), cLoteria);
    form->addRow(QStringLiteral("Fecha:"), fecha);
    form->addRow(QStringLiteral("Cifras: 2 / 3 /4 "), Opcion);
    form->addRow(QStringLiteral("Triples Mayores A:"), triplesMayores);
    form->addRow(QStringLiteral("Terminales Mayores A:"), terminalesMayores);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"valor", "Valor", ColumnKind::Money, 80, "###,###,##0.00", false},
                       {"numero", "Numero", ColumnKind::Text, 80},
                       {"monto", "Monto", ColumnKind::Money, 100, "###,###,##0.00"},
                       {"signo", "Signo/Anim.", ColumnKind::Text, 110}});

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { cmdProcesarClick(); });
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* top = new QHBoxLayout();
    top->addLayout(form);
    top->addWidget(Tabla, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(cLoteria, &QComboBox::currentIndexChanged, [this] { cLoteriaChange(); });
}

TfrmRPTListas::~TfrmRPTListas() {
    if (frmRPTListas == this) frmRPTListas = nullptr;
}

void TfrmRPTListas::elmiron(const QString& text) { data().audit(text); }

void TfrmRPTListas::FormShow() {
    TfrmData& d = data();
    imprimo = QStringLiteral("X");
    receiver.reset(d);
    cLoteria->blockSignals(true);
    cLoteria->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("SELECT codigo_lot,signo_lot FROM loterias_banca2 order by posicion"));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::fillCombo(*cLoteria, *r.query(), {{QStringLiteral("codigo_lot")}, {}, true});
    }
    cLoteria->setCurrentIndex(cLoteria->count() ? 0 : -1);
    cLoteria->blockSignals(false);
    fecha->setDate(d.SDate());
    Opcion->setCurrentIndex(0);
    triplesMayores->setText(QStringLiteral("0"));
    terminalesMayores->setText(QStringLiteral("0"));
    Limpiar();
    m1 = m2 = m3 = gvb::Decimal();
}

void TfrmRPTListas::cLoteriaChange() { Tabla->ClearRows(); }

void TfrmRPTListas::xbrClick() { receiver.pick(this); }

void TfrmRPTListas::cmdProcesarClick() {
    imprimo.clear();
    Rellenar(gvb::rep::kList);
}

void TfrmRPTListas::cmdReporteClick() {
    imprimo = QStringLiteral("X");
    Rellenar(gvb::rep::kPrint);
}

std::optional<gvb::Decimal> TfrmRPTListas::threshold(const QString& typed) {
    QString t = typed.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return std::nullopt;
    // One decimal mark, typed as a point or as a comma; no thousands separators.
    if (!t.contains(QLatin1Char('.'))) {
        const int comma = t.indexOf(QLatin1Char(','));
        if (comma >= 0) t[comma] = QLatin1Char('.');
    }
    if (t.contains(QLatin1Char(','))) return std::nullopt;
    return gvb::Decimal::parse(t.toStdString());
}

QString TfrmRPTListas::optionCode(const QString& option) {
    if (option == kRptListasTriples) return QStringLiteral("1");
    if (option == kRptListasTerminales) return QStringLiteral("3");
    if (option == kRptListasTodo) return QStringLiteral("2");
    if (option == kRptListasCuadraple) return QStringLiteral("4");
    return {};
}

QString TfrmRPTListas::statement(const TfrmData& d, const QString& option, const QString& table,
                                 const QString& lottery, const QDate& day, const std::optional<QString>& agencies) {
    const QString L = d.Q(day);
    // The agency list is ShwMisAge's answer: every code quoted by the server, "''" when there is none.
    const QString in = agencies ? QStringLiteral("and cod_agencia in (") + *agencies + QStringLiteral(")") : QString();
    const QString head = QStringLiteral("SELECT numero, signo, sum(monto) as monto,sig_lot(cod_loteria) as sorte FROM ") +
                         table + QStringLiteral(" WHERE cod_loteria=") + d.Q(lottery) + QStringLiteral(" and anulado=") +
                         d.Q("N");
    auto ofLength = [&](int n) {
        return head + QStringLiteral(" and LENGTH(numero)=") + QString::number(n) + QStringLiteral(" AND fecha =") + L +
               (agencies ? in : QString()) + QStringLiteral(" GROUP by numero,signo order by numero");
    };
    if (option == kRptListasTriples) return ofLength(3);
    if (option == kRptListasTerminales) return ofLength(2);
    if (option == kRptListasCuadraple) return ofLength(4);
    if (option == kRptListasTodo) {
        if (!agencies) return head + QStringLiteral(" AND fecha =") + L +
                              QStringLiteral(" GROUP by numero,signo order by length(numero),numero,signo");
        return head + QStringLiteral(" AND fecha =") + L + QStringLiteral(" ") + in +
               QStringLiteral(" GROUP by numero,signo order by numero");
    }
    return {};
}

void TfrmRPTListas::Rellenar(const QString& mode) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    Tabla->ClearRows();
    const auto tri = threshold(triplesMayores->text());
    const auto ter = threshold(terminalesMayores->text());
    if (!tri || !ter) {
        ShowMessage(QStringLiteral("Monto no valido: ") + (!tri ? triplesMayores->text() : terminalesMayores->text()));
        return;
    }
    trimayo = *tri;
    termayo = *ter;
    m1 = m2 = m3 = gvb::Decimal();

    const QDate day = fecha->Date();
    const QString table = gvb::rep::ticketLinesTable(day, d.SDate());
    std::optional<QString> agencies;
    if (d.Tipo == QStringLiteral("R") || !gvb::scope::meansAll(cLotia->text(), gvb::scope::kAllReceivers)) {
        const gvb::Outcome a = d.function(gvb::Retry::Read, d.Query1, QStringLiteral("ShwMisAge"),
                                          {TfrmData::mino(cLotia->text())}, QStringLiteral("Yeap"));
        if (!a) {
            gvb::showFailure(a);
            return;
        }
        agencies = a.value(QStringLiteral("Yeap"));
        a.query()->Close();
    }
    const QString sql = statement(d, Opcion->currentText(), table, cLoteria->currentText(), day, agencies);
    if (sql.isEmpty()) {
        ShowMessage(gvb::rep::kNoExistenRegistros);
        return;
    }
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query, sql), gvb::rep::kNoExistenRegistros);
    if (!q) return;
    Tabla->BeginUpdate();
    for (; !q->Eof(); q->Next()) {
        const QString numero = q->FieldByName(QStringLiteral("numero")).AsString();
        const bool terminal = numero.size() == 2;
        const gvb::Decimal excess = q->FieldByName(QStringLiteral("monto")).AsDecimal() - (terminal ? termayo : trimayo);
        if (excess <= gvb::Decimal()) continue;
        (terminal ? m2 : m1) += excess;
        const QString label = d.valida4(numero, q->FieldByName(QStringLiteral("signo")).AsString(),
                                        q->FieldByName(QStringLiteral("sorte")).AsString());
        const int star = label.indexOf(QLatin1Char('*'));
        const int row = Tabla->AddRow();
        Tabla->Cells(QStringLiteral("valor"), row) = excess;
        Tabla->Cells(QStringLiteral("numero"), row) = star < 0 ? label : label.left(star);
        Tabla->Cells(QStringLiteral("monto"), row) = excess;
        Tabla->Cells(QStringLiteral("signo"), row) = star < 0 ? QString() : label.mid(star + 1);
    }
    Tabla->EndUpdate();
    q->Close();
    m3 = m1 + m2;
    if (mode == gvb::rep::kPrint && imprimo == QStringLiteral("X")) print(day);
    imprimo = QStringLiteral("X");
}

void TfrmRPTListas::print(const QDate& day) {
    TfrmData& d = data();
    const bool all = gvb::scope::meansAll(cLotia->text(), gvb::scope::kAllReceivers);
    const QString shownReceiver = all ? d.BDBANCA : cLotia->text();
    const auto time = gvb::rep::serverTime(d);
    if (!time) return;

    const QString a1 = all ? gvb::scope::kAllLotteries : cLotia->text();
    const QString lottery = cLoteria->currentText();
    const QString a5 = QString::fromStdString(trimayo.toString());
    const QString a6 = QString::fromStdString(termayo.toString());
    const gvb::Outcome c = d.function(gvb::Retry::Write, d.Query2, QStringLiteral("valilist"),
                                      {a1, lottery, day, optionCode(Opcion->currentText()), a5, a6},
                                      QStringLiteral("paver"));
    if (!c) {
        gvb::showFailure(c, QStringLiteral("La lista no fue emitida"));
        return;
    }
    const QString serial = c.value(QStringLiteral("paver"));
    c.query()->Close();
    if (serial.isEmpty()) {
        ShowMessage(QStringLiteral("La lista no fue emitida: el servidor no dio su codigo de control"));
        return;
    }
    elmiron(QStringLiteral("Listas Generales: ") + a1 + QStringLiteral("  ") + lottery + QStringLiteral("  ") +
            gvb::rep::shortDate(d.SDate()) + QStringLiteral("  ") + QStringLiteral("Triple > a: ") + a5 +
            QStringLiteral(" Termi.> a: ") + a6 + QStringLiteral(" -- ") + *time);

    gvb::report::Report report;
    buildReport(report, d.NombreBanca, d.cheuser2, d.SDate(), *time, lottery, day, shownReceiver, serial,
                triplesMayores->text(), terminalesMayores->text(), gvb::rep::money(m1 + m2), d.formato);
    gvb::report::preview(report.layout(gvb::sales::playsOf(*Tabla)), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTListas::buildReport(gvb::report::Report& r, const QString& bankName, const QString& user,
                                const QDate& issued, const QString& time, const QString& lottery, const QDate& played,
                                const QString& receiverText, const QString& serial, const QString& triples,
                                const QString& terminals, const QString& total, const QString& mask) {
    r.title = QStringLiteral("Generales por Loterías");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;   // a list with no number above its thresholds still prints its header and totals
    gvb::rep::PrintHeader h;
    h.title = r.title;
    h.bankName = bankName;
    h.issued = issued;
    h.time = time;
    h.user = user;
    h.filters = {{QStringLiteral("Lotería:"), lottery},
                 {QStringLiteral("Jugado el dia:"), gvb::rep::shortDate(played)},
                 {QStringLiteral("Receptor:"), receiverText},
                 {QStringLiteral("Serial:"), serial},
                 {QStringLiteral("Triples > a:"), triples},
                 {QStringLiteral("Terminal. > a:"), terminals}};
    gvb::rep::addPrintHeader(r, h);

    gvb::sales::addPlaysAcross(r, mask, total);
}

void TfrmRPTListas::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    QString lottery = cLoteria->currentText();
    const int dot = lottery.indexOf(QLatin1Char('.'));
    if (dot >= 0) lottery[dot] = QLatin1Char('_');
    o.title = QStringLiteral("Lista ");
    o.beforeDate = lottery + QStringLiteral(" ");
    o.businessDate = data().SDate();
    o.afterDate = QStringLiteral(" ") + Opcion->currentText();
    o.textRanges = {QStringLiteral("B2:B")};
    o.headerFirst = o.cellFirst = 1;   // the hidden "Valor" column stays out: sheet column A is empty
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
