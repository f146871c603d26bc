#include "sales/PlayAnalysisForm.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/GridTools.h"
#include "reports/PrintHeader.h"
#include "sales/Arbol.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

namespace gvb::sales {

QString lotteryClassCaption(gvb::rep::LotteryClass cls) {
    switch (cls) {
    case gvb::rep::LotteryClass::All: return gvb::scope::kAllItemF;
    case gvb::rep::LotteryClass::Lotteries: return QStringLiteral("Loterias");
    case gvb::rep::LotteryClass::Figures: return QStringLiteral("Figuras");
    }
    return {};
}

QRadioButton* groupedRadio(QWidget* parent, const QString& caption, const char* name, QButtonGroup* group) {
    auto* b = gvb::ui::named(new QRadioButton(caption, parent), QString::fromLatin1(name));
    group->addButton(b);
    return b;
}

gvb::rep::LotteryClass checkedClass(const QRadioButton* lotteries, const QRadioButton* figures) {
    if (lotteries->isChecked()) return gvb::rep::LotteryClass::Lotteries;
    if (figures->isChecked()) return gvb::rep::LotteryClass::Figures;
    return gvb::rep::LotteryClass::All;
}

void checkClass(gvb::rep::LotteryClass cls, QRadioButton* all, QRadioButton* lotteries, QRadioButton* figures) {
    (cls == gvb::rep::LotteryClass::Lotteries ? lotteries : cls == gvb::rep::LotteryClass::Figures ? figures : all)
        ->setChecked(true);
}

PlayAnalysisForm::PlayAnalysisForm(QWidget* parent, std::vector<Key> keys, const QString& shareMask, bool searchBoxes)
    : ReportForm(parent), keys_(std::move(keys)) {
    resize(1100, 620);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    std::vector<gvb::ui::GridColumn> columns;
    for (const Key& k : keys_) columns.push_back({k.name, k.header, ColumnKind::Text, 90});
    for (auto& c : play::figureColumns(QStringLiteral("#,##0.00"), shareMask)) columns.push_back(c);
    Tabla->SetColumns(columns);
    x1 = label("x1");
    x2 = label("x2");
    x3 = label("x3");
    x4 = label("x4");
    x5 = label("x5");
    for (QLabel* x : {x1, x2, x3, x4, x5}) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (searchBoxes) {
        pp = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp"));
        pp1 = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp1"));
        gvb::rep::bindSearch(this, pp1, Tabla, {keys_.at(0).name}, gvb::rep::SearchTrigger::Change);
        gvb::rep::bindSearch(this, pp, Tabla, {keys_.at(1).name}, gvb::rep::SearchTrigger::Change);
    }
}

void PlayAnalysisForm::layOut(QLayout* top, const QString& firstCaption, std::function<void()> first) {
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    if (pp) {
        auto* search = new QHBoxLayout;
        search->addWidget(pp1);
        search->addWidget(pp);
        search->addStretch(4);
        box->addLayout(search);
    }
    box->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : {x1, x2, x3, x4, x5}) foot->addWidget(x, 1);
    box->addLayout(foot);
    gvb::ui::ButtonRow buttons(this);
    if (first) firstButton_ = buttons.add(firstCaption, QStringLiteral("bsSkinButton1"), std::move(first));
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
}

void PlayAnalysisForm::Limpiar() {
    Tabla->ClearRows();
    for (QLabel* x : {x1, x2, x3, x4, x5}) x->clear();
    sums_.clear();
    if (pp) pp->clear();
    if (pp1) pp1->clear();
}

QString PlayAnalysisForm::keyText(int column, int row) const {
    if (row < 0 || row >= Tabla->RowCount()) return {};
    return Tabla->text(column, row);
}

bool PlayAnalysisForm::fill(const QString& statement, const QString& mode, const std::function<play::PrintSpec()>& spec) {
    Limpiar();
    TfrmData& d = data();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement), gvb::rep::kNoExistenDatos);
    if (!q) return false;
    // The rows to print are taken before the fill walks the result.
    const bool printing = mode == gvb::rep::kPrint && spec;
    const auto rowsToPrint = printing ? gvb::report::DataSet::fromResult(q->resultSet()) : gvb::report::DataSet();
    const std::vector<QLabel*> labels{x1, x2, x3, x4, x5};
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        for (const Key& k : keys_) Tabla->Cells(k.name, row) = q->FieldByName(k.field).AsString().toUpper();
        play::addFigures(*Tabla, row, *q, sums_, labels);
    });
    q->Close();
    if (printing) {
        gvb::report::Report report;
        play::buildReport(report, gvb::rep::PrintHeader::of(d, {}), d.formato, spec());
        gvb::report::preview(report.layout(rowsToPrint), gvb::report::PreviewWindow::Maximized, this);
    }
    return true;
}

void PlayAnalysisForm::showTree(int row) {
    const QString code = keyText(0, row);
    if (code.isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    auto& tree = gvb::ui::single<TfrmArbol>();
    tree.traigo->setText(code);
    tree.ShowModal();
}

}  // namespace gvb::sales
