#include "othersys/Preve.h"

#include "core/Diro.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/QtRegional.h"
#include "reports/ReportForm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmPreve* frmPreve = nullptr;
TfrmPreve1* frmPreve1 = nullptr;

using gvb::ui::ColumnKind;
using gvb::ui::named;
namespace pv = gvb::othersys::preview;

namespace {

QString columnName(int i) { return QStringLiteral("c%1").arg(i); }

}  // namespace

TfrmPreve1::TfrmPreve1(QWidget* parent)
    : TypedConfirmForm(parent, {QStringLiteral("frmPreve1"), QStringLiteral(".:: Mensaje de Advertencia ::."),
                                {{QStringLiteral("** ADVERTENCIA **")},
                                 {QStringLiteral("SERA PROCESADA LA INFORMACION")},
                                 {QStringLiteral("PREVISUALIZADA EN ESTE REPORTE")},
                                 {{}, QStringLiteral("xproce")},
                                 {{}, QStringLiteral("xquien")},
                                 {{}, QStringLiteral("xsistema")},
                                 {{}, QStringLiteral("xfilas")},
                                 {QStringLiteral("ESTA COMPLETAMENTE SEGURO DE PROCESAR??")},
                                 {QStringLiteral("SI o NO??")}}}) {
    xproce = label(QStringLiteral("xproce"));
    xquien = label(QStringLiteral("xquien"));
    xsistema = label(QStringLiteral("xsistema"));
    xfilas = label(QStringLiteral("xfilas"));
}

TfrmPreve1::~TfrmPreve1() {
    if (frmPreve1 == this) frmPreve1 = nullptr;
}

TfrmPreve::TfrmPreve(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmPreve"));
    setCaption(QStringLiteral(".:: Previsualizar Reportes Otros Sistemas ::."));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    xruta = named(new QLineEdit(this), QStringLiteral("xruta"));
    xfecha = named(new QLabel(this), QStringLiteral("xfecha"));
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    std::vector<gvb::ui::GridColumn> cols;
    for (int i = 0; i <= 10; ++i) cols.push_back({columnName(i), QString::number(i), ColumnKind::Text, i == 0 ? 30 : 90});
    cols.push_back({QStringLiteral("accion"), QStringLiteral("Accion"), ColumnKind::Text, 70});
    cols.push_back({QStringLiteral("M"), QStringLiteral("M"), ColumnKind::Integer, 0, {}, false});
    Lista->SetColumns(cols);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 0, 0);
    top->addWidget(fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this), 0, 2);
    top->addWidget(xbr, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Sistema Alterno:"), this), 1, 0);
    top->addWidget(systems.ajustes, 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Ruta Archivo :"), this), 2, 0);
    top->addWidget(xruta, 2, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Fecha del Archivo :"), this), 3, 0);
    top->addWidget(xfecha, 3, 1, 1, 3);

    auto* totals = new QHBoxLayout;
    totals->addSpacing(120);
    for (int i = 2; i <= 10; ++i) {
        xt[i] = named(new QLabel(this), QStringLiteral("xt%1").arg(i));
        xt[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(xt[i], 1);
    }
    totals->addStretch(1);

    Panel4 = named(new QFrame(this), QStringLiteral("Panel4"));
    Ga = named(new QProgressBar(Panel4), QStringLiteral("Ga"));
    (new QVBoxLayout(Panel4))->addWidget(Ga);
    Panel4->hide();

    gvb::ui::ButtonRow buttons(this);
    busco = buttons.add(QStringLiteral("Pre-Visualizar"), QStringLiteral("busco"), [this] { buscoClick(); });
    Button2 = buttons.add(QStringLiteral("Explorar..."), QStringLiteral("Button2"), [this] { Button2Click(); });
    proce = buttons.add(QStringLiteral("Procesar"), QStringLiteral("proce"), [this] { proceClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lista, 1);
    outer->addLayout(totals);
    outer->addWidget(Panel4);
    outer->addLayout(buttons.layout());
    resize(1100, 560);

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    systems.onChoose([this] { ajustesChange(); });
    on(fecha, &QDateEdit::dateChanged, [this] { Lista->ClearRows(); });
    on(xruta, &QLineEdit::textChanged, [this] { Lista->ClearRows(); });
}

TfrmPreve::~TfrmPreve() {
    if (frmPreve == this) frmPreve = nullptr;
}

void TfrmPreve::limpio() {
    Panel4->hide();
    proce->setEnabled(false);
    Lista->ClearRows();
    for (int i = 2; i <= 10; ++i) xt[i]->clear();
}

void TfrmPreve::FormShow() {
    TfrmData& d = data();
    limpio();
    systems.ajustes->clear();
    xruta->clear();
    xfecha->clear();
    layout_.reset();
    layoutProblem_.clear();
    xno = 0;
    fecha->setDate(d.SDate());
    cLoteriar->setText(d.BDBANCA + u' ');
    xbr->setText(cLoteriar->text());
    systems.fill(d, d.BDBANCA);
}

void TfrmPreve::xbrClick() {
    TfrmData& d = data();
    const bool subBank = gvb::scope::isSubBankConsole(d);
    const auto a = gvb::pickReceiver(
        xbr, cLoteriar,
        {gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow), this, 180, 90, subBank ? d.BDBANCA : QString()});
    if (!a.chosen()) return;
    xfecha->clear();
    xruta->clear();
    limpio();
    layout_.reset();
    layoutProblem_.clear();
    systems.fill(d, a.code);
}

void TfrmPreve::showFileDate() {
    const QFileInfo f(xruta->text());
    xfecha->setText(f.isFile() ? gvb::regional::shortDateTime(f.lastModified()) : QString());
}

void TfrmPreve::ajustesChange() {
    TfrmData& d = data();
    limpio();
    xfecha->clear();
    layout_.reset();
    layoutProblem_ = QStringLiteral("El sistema no tiene formato de importacion definido");
    // The chosen entry's own row: its id names it whatever bank owns it.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("select * from cargos_concepto where id=") + d.Q(systems.id()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (!q.Eof()) {
        pv::LayoutRow row;
        row.lineaIni = q.FieldByName("linea_ini").AsString().toStdString();
        if (q.hasField(QStringLiteral("cargo_data"))) row.cargoData = q.FieldByName("cargo_data").AsString().toStdString();
        for (int i = 1; i <= 10; ++i) row.c[i] = q.FieldByName(columnName(i)).AsString().toStdString();
        xruta->setText(q.FieldByName("ruta_def").AsString());
        pv::LayoutResult l = pv::layoutOf(row);
        layout_ = l.layout;
        layoutProblem_ = QString::fromStdString(l.problem);
    }
    q.Close();
    if (QFileInfo(xruta->text()).isFile()) {
        showFileDate();
    } else {
        ShowMessage(QStringLiteral("El Archivo definido en la configuracion...No Existe..."));
        xruta->clear();
    }
}

void TfrmPreve::buscoClick() {
    if (!systems.chosen()) {
        ShowMessage(QStringLiteral("Debe seleccionar un Sistema Alterno..."));
        return;
    }
    if (!layout_) {
        ShowMessage(layoutProblem_);
        return;
    }
    const pv::SheetResult s = pv::readSheet(xruta->text().toStdString(), layout_->firstRow);
    if (!s.sheet) {
        ShowMessage(QString::fromStdString(s.problem));
        return;
    }
    const pv::Preview p = pv::build(*layout_, *s.sheet);
    if (!p.problem.empty()) {
        ShowMessage(QString::fromStdString(p.problem));
        return;
    }
    Lista->BeginUpdate();
    const auto resume = qScopeGuard([this] { Lista->EndUpdate(); });
    Lista->ClearRows();
    xno = p.ignored;
    for (const pv::GridRow& line : p.rows) {
        const int row = Lista->AddRow();
        Lista->Cells(QStringLiteral("M"), row) = QStringLiteral("0");
        for (int i = 1; i < pv::kGridColumns - 1; ++i)
            if (!line[i].empty()) Lista->Cells(i, row) = QString::fromStdString(line[i]);
    }
    proce->setEnabled(Lista->RowCount() >= 2);
    for (int i = 2; i <= 10; ++i) xt[i]->setText(gvb::rep::money(p.totals[i]));
}

void TfrmPreve::Button2Click() {
    auto& f = gvb::ui::single<TfrmDiro>();
    f.ShowModal();
    if (f.sena != 1) return;
    xruta->setText(f.chosenPath());
    showFileDate();
}

QString TfrmPreve::summary() const {
    QString s = QStringLiteral("Procesado el archivo : ") + xruta->text() + QStringLiteral(" para el Sitema : ") +
                systems.name() + QStringLiteral(" en la fecha : ") + gvb::regional::shortDate(fecha->Date()) +
                QStringLiteral(" Filas Ignoradas = ") + QString::number(xno) +
                QStringLiteral(" Con los siguientes Totales : C2= ") + xt[2]->text();
    for (int i = 3; i <= 10; ++i) s += QStringLiteral(" C%1= ").arg(i) + xt[i]->text();
    return s;
}

void TfrmPreve::proceClick() {
    TfrmData& d = data();
    const QString code = TfrmData::mino(cLoteriar->text());
    const QDate day = fecha->Date();
    const gvb::Outcome before = d.select(gvb::Retry::Read, d.Query1,
                                         QStringLiteral("select * from cierres_sistemas where ide_sistema=") +
                                             d.Q(systems.id()) + QStringLiteral(" and fecha=") + d.Q(day) +
                                             QStringLiteral(" and banca=") + d.Q(code));
    if (!before) {
        gvb::showFailure(before);
        return;
    }
    auto& ask = gvb::ui::single<TfrmPreve1>();
    ask.xquien->clear();
    gvb::Query& q = *before.query();
    if (q.Eof()) {
        ask.xproce->setText(QStringLiteral("Por Primera Vez..."));
    } else {
        ask.xproce->setText(QStringLiteral("Reemplazara al Cierre del : ") +
                               gvb::regional::shortDateTime(q.FieldByName("fecha_eje").AsDateTime()));
        ask.xquien->setText(QStringLiteral("Ejecutado Por : ") + q.FieldByName("quien").AsString());
    }
    q.Close();
    ask.xsistema->setText(systems.name() + QStringLiteral(" Para Fecha : ") + gvb::regional::shortDate(day));
    ask.xfilas->setText(QStringLiteral("FILAS IGNORADAS : ") + QString::number(xno));
    ask.ShowModal();
    if (ask.marca != 1) {
        limpio();
        return;
    }

    const int sent = layout_ ? layout_->codeColumn : 1;
    const std::array<int, 11> xc = layout_ ? layout_->sent : std::array<int, 11>{};
    Panel4->show();
    Ga->resize(406, 46);
    Ga->setRange(0, Lista->RowCount());
    Ga->setValue(0);
    const auto hide = qScopeGuard([this] { Panel4->hide(); });
    for (int row = 0; row < Lista->RowCount(); ++row) {
        gvb::SqlArgs args{systems.id(), day, Lista->text(columnName(sent), row)};
        for (int i = 2; i <= 10; ++i)
            args.emplace_back(xc[i] >= 1 ? TfrmData::cambio(Lista->text(columnName(i), row)) : QString());
        args.emplace_back(gvb::identity::cheuser(d));
        args.emplace_back(gvb::identity::bank(d));
        args.emplace_back(gvb::identity::token(d));
        const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("his_sistemas_pro"), args);
        if (!r) {
            // Nothing is closed: the preview stays, to be sent again whole.
            gvb::showFailure(r, QStringLiteral("Fila %1 (%2)").arg(row + 1).arg(Lista->text(columnName(sent), row)));
            return;
        }
        Ga->setValue(row + 1);
    }
    Panel4->hide();

    const gvb::Outcome fin = d.function(gvb::Retry::Write, d.Query1, QStringLiteral("his_sistemas_fin"),
                                        {day, systems.id(), summary(), QStringLiteral("A"), gvb::identity::cheuser(d),
                                         gvb::identity::bank(d), gvb::identity::token(d)},
                                        QStringLiteral("baca"));
    if (!fin) {
        gvb::showFailure(fin);
        return;
    }
    const QString baca = fin.value();
    if (baca == u"0") ShowMessage(QStringLiteral("No se Realizo el Cierre..."));
    else if (baca == u"1") ShowMessage(QStringLiteral("Se Ejecutaron Correctamente los Calculos..."));
    limpio();
}

void TfrmPreve::BitBtn1Click() { gvb::othersys::exportGrid(*Lista, data()); }
