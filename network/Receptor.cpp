#include "network/Receptor.h"

#include "core/Data.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "core/FormFields.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "reports/ExcelExport.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

TfrmReceptor* frmReceptor = nullptr;

namespace {

const QString kReceptorEditor = QStringLiteral("TfrmModifiRece");

// The receiver editor is reached by name until it is built: its mode MISION (1 create, 2 change) and
// its code box cCodigo are set through the form kit's fields.
bool receptorEditorExists() { return gvb::ui::FormRegistry::instance().openable(kReceptorEditor); }

QString receptorValue(const QTreeWidgetItem* node, const char* key) {
    return TQespSearchTreeview::NodeValue(node, QString::fromLatin1(key)).toString();
}

}  // namespace

TfrmReceptor::TfrmReceptor(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmReceptor"));
    setCaption(QStringLiteral("...::: Administrador de Receptorias :::..."));
    resize(760, 560);

    SearchBox = named(new QLineEdit(this), QStringLiteral("SearchBox"));
    cboFiltro = named(new QComboBox(this), QStringLiteral("cboFiltro"));
    cmdArbol = named(new QPushButton(QStringLiteral("Contraer Arbol"), this), QStringLiteral("cmdArbol"));
    cmdExportar = named(new QPushButton(QStringLiteral("Exportar a Excel"), this), QStringLiteral("cmdExportar"));
    for (QPushButton* b : {cmdArbol, cmdExportar}) b->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Buscar :"), this));
    top->addWidget(SearchBox, 1);
    top->addWidget(new QLabel(QStringLiteral("Filtrar :"), this));
    top->addWidget(cboFiltro);
    top->addWidget(cmdArbol);
    top->addWidget(cmdExportar);

    tv = named(new TQespSearchTreeview(this), QStringLiteral("tv"));
    tv->SetSearchBox(SearchBox);
    gvb::paintReceiverTree(*tv);

    receptorElegido = named(new QLabel(this), QStringLiteral("receptorElegido"));
    el_item = named(new QLabel(this), QStringLiteral("el_item"));
    receptorCreado = named(new QLabel(QStringLiteral("N"), this), QStringLiteral("receptorCreado"));
    for (QLabel* l : {receptorElegido, el_item, receptorCreado}) l->hide();

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdModificar =
        buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(tv, 1);
    outer->addLayout(buttons.layout());

    on(cmdArbol, &QPushButton::clicked, [this] { cmdArbolClick(); });
    on(cmdExportar, &QPushButton::clicked, [this] { cmdExportarClick(); });
    on(cboFiltro, &QComboBox::currentIndexChanged, [this] { cboFiltroChange(); });
    on(tv, &TQespSearchTreeview::OnLeafNodeChecked,
       [this](TQespSearchTreeview*, QTreeWidgetItem* node) { tvLeafNodeChecked(node); });
}

TfrmReceptor::~TfrmReceptor() {
    if (frmReceptor == this) frmReceptor = nullptr;
}

void TfrmReceptor::FormShow() {
    SearchBox->clear();
    receptorCreado->setText(QStringLiteral("N"));
    el_item->clear();
    {
        const QSignalBlocker quiet(cboFiltro);
        cboFiltro->clear();
        cboFiltro->addItems({QStringLiteral("Todos"), QStringLiteral("Activos"), QStringLiteral("Desactivos")});
        cboFiltro->setCurrentIndex(0);
    }
    Rellenao();
    setChangeButtons(false);
    cmdAgregar->setEnabled(receptorEditorExists());
    expan = 1;
    cmdArbol->setText(QStringLiteral("Contraer Arbol"));
}

void TfrmReceptor::FormClose() {
    // Arbol.txt lives from the first build until the administrator closes.
    if (QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());
}

void TfrmReceptor::setChangeButtons(bool enabled) {
    cmdModificar->setEnabled(enabled && receptorEditorExists());
    cmdEliminar->setEnabled(enabled);
}

void TfrmReceptor::Rellenao() {
    using Filter = gvb::ReceiverTreeOptions::Filter;
    const int i = cboFiltro->currentIndex();
    auto o = gvb::receiverTree::administrator(i == 1 ? Filter::Active : i == 2 ? Filter::Inactive : Filter::None);
    o.beforeSave = [this] { Cuento(); };
    if (!gvb::BuildReceiverTree(data(), *tv, o)) return;
    const QList<QTreeWidgetItem*> nodes = tv->AllNodes();
    bool ok = false;
    const int at = el_item->text().toInt(&ok);
    if (ok && at >= 0 && at < nodes.size()) {
        tv->scrollToItem(nodes[at]);
        tv->setCurrentItem(nodes[at]);
    } else if (!nodes.isEmpty()) {
        tv->scrollToItem(nodes.first());
    }
}

void TfrmReceptor::Cuento() {
    // Cleared first: a receiver the new tree no longer shows selects nothing.
    el_item->clear();
    const QString code = receptorElegido->text();
    if (code.isEmpty()) return;
    const QList<QTreeWidgetItem*> nodes = tv->AllNodes();
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (TQespSearchTreeview::NodeCode(nodes[i]).compare(code, Qt::CaseInsensitive) == 0)
            el_item->setText(QString::number(i));
}

void TfrmReceptor::tvLeafNodeChecked(QTreeWidgetItem* node) {
    if (!node) return;
    const TfrmData& d = data();
    receptorElegido->setText(TQespSearchTreeview::NodeCode(node));
    const QString parent = receptorValue(node, "padre").left(10);
    if (d.sicrea == u"1" || d.BDBANCA == u"0001") setChangeButtons(true);
    if (d.sicrea == u"2") setChangeButtons(parent.toUpper() != d.BDBANCA.toUpper());
}

void TfrmReceptor::cmdArbolClick() { expan = gvb::toggleReceiverTree(*tv, *cmdArbol, expan == 1) ? 1 : 0; }

void TfrmReceptor::cboFiltroChange() { Rellenao(); }

void TfrmReceptor::cmdAgregarClick() {
    if (!receptorEditorExists()) return;
    TForm& e = gvb::forms::form(kReceptorEditor);
    receptorCreado->setText(QStringLiteral("N"));
    gvb::forms::setField(e, "MISION", 1);
    e.ShowModal();
    if (receptorCreado->text() == u"S") {
        // The editor created a receiver (it sets receptorCreado only then, its code in cCodigo): the tree is
        // built again and shows it selected.
        receptorElegido->setText(gvb::forms::field(e, "cCodigo").toString().trimmed());
        Rellenao();
    }
}

void TfrmReceptor::cmdModificarClick() {
    if (!receptorEditorExists() || receptorElegido->text().isEmpty()) return;
    TForm& e = gvb::forms::form(kReceptorEditor);
    codigoba = receptorElegido->text();
    gvb::forms::setField(e, "MISION", 2);
    gvb::forms::setField(e, "cCodigo", codigoba);
    receptorCreado->setText(QStringLiteral("N"));
    e.ShowModal();
}

void TfrmReceptor::cmdEliminarClick() {
    const QString code = receptorElegido->text();
    if (code.isEmpty()) return;
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: \n-El Receptor:") + code +
                     QStringLiteral("\n Sera Borrada la Toda la informacion de este Receptor"),
                 gvb::ui::Icon::Question))
        return;
    TfrmData& d = data();
    const gvb::Outcome sales = d.select(gvb::Retry::Read, d.Query1,
                                        QStringLiteral("SELECT IFNULL(sum(monto),0) as v from ren_tickets where "
                                                       "Cualbanca(cod_agencia)=") +
                                            d.Q(code) + QStringLiteral(" and  anulado=") + d.Q("N"));
    if (!sales) {
        gvb::showFailure(sales);
        return;
    }
    if (!sales.query()->FieldByName(QStringLiteral("v")).AsDecimal().isZero()) {
        ShowMessage(QStringLiteral("Tiene jugada para el dia de hoy y no podra ser eliminado..."));
        return;
    }
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, QStringLiteral("b_rec_eli"), {code});
    if (!r) {
        gvb::showFailure(r);   // the server's refusal: the receiver and its node stay
        return;
    }
    d.Query->Close();
    // The node leaves the shown tree; the search storage and Arbol.txt keep it until the next build.
    for (QTreeWidgetItem* node : tv->AllNodes())
        if (TQespSearchTreeview::NodeCode(node).compare(code, Qt::CaseInsensitive) == 0) delete node;
    receptorElegido->clear();
    setChangeButtons(false);
    d.audit(QStringLiteral("Elimino El receptor -> ") + code + QStringLiteral(" a pesar de que se le advirtio"));
}

void TfrmReceptor::cmdExportarClick() {
    namespace xl = gvb::xl;
    xl::TableData t({QStringLiteral("NIVEL"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
                     QStringLiteral("ESTADO"), QStringLiteral("NIV"), QStringLiteral("PADRE"),
                     QStringLiteral("DESCRIPCIÓN (árbol)")});
    int row = 0;
    for (QTreeWidgetItem* node : tv->AllNodes()) {
        const int depth = TQespSearchTreeview::NodeLevel(node);
        const QString code = receptorValue(node, "codigo");
        const QString name = receptorValue(node, "nombre");
        const QVariant estado = TQespSearchTreeview::NodeValue(node, QStringLiteral("estado"));
        const QString status = !estado.isValid()                                            ? QString()
                               : estado.toString().trimmed().compare(u"A", Qt::CaseInsensitive) == 0 ? QStringLiteral("ACTIVO")
                                                                                            : QStringLiteral("DESACTIVO");
        t.addRow({QString::number(depth), code, name, status, receptorValue(node, "nivel"), receptorValue(node, "padre"),
                  QString(4 * depth, u' ') + code + QStringLiteral(" - ") + name});
        t.setColours(row++, 3, {xl::rgbFromExcelColour(status == u"ACTIVO" ? 30464 : 204), std::nullopt});
    }
    xl::ExportOptions o;
    o.title = QStringLiteral("Arbol de Receptores ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:G2000")};
    o.headerBold = true;
    o.headerFill = xl::rgbFromExcelColour(13434828);
    o.cellColours = true;
    o.askPlace = false;          // the working directory, as the file name says
    o.openAfterwards = false;
    o.emptyMessage = QStringLiteral("No hay información en el árbol para exportar...");
    o.savedMessage = QStringLiteral("Archivo grabado: %1");
    o.failedMessage = QStringLiteral("ERROR: No se pudo grabar el archivo: %2");
    o.notInstalledText = QStringLiteral(" No está instalado Excel: ");
    xl::ExportToExcel(t, o);
}

void TfrmReceptor::cmdCerrarClick() { Close(); }
