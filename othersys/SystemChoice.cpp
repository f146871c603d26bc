#include "othersys/SystemChoice.h"

#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Form.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace gvb::othersys {

QString offerStatement(const TfrmData& d, const QString& code) {
    // The offer is the rows with es_sist>0 and niveles<>1 that are either available (disponible=0)
    // under the fixed bank code, or available under a bank for which esmirec(code, cod_banca)
    // answers 'si', or owned by code itself.
    const QString offered = QStringLiteral("select * from cargos_concepto where es_sist>0 and niveles<>1 and ((cod_banca=") +
                            d.Q("0001") + QStringLiteral(" and disponible=0) or (esmirec(") + d.Q(code) +
                            QStringLiteral(",cod_banca)=") + d.Q("si") + QStringLiteral(" and disponible=0) or cod_banca=") +
                            d.Q(code) + u')';
    // At the head office the offer is returned without the narrowing by the console's own bank.
    if (scope::isHeadOffice(d)) return offered;
    // Only what the console's own bank may work as well: its own systems and those the banks above it
    // make available (a system of a bank below it is that bank's to process).
    const QString bank = d.Q(d.BDBANCA);
    return offered + QStringLiteral(" and (cod_banca=") + bank + QStringLiteral(" or (disponible=0 and (cod_banca=") +
           d.Q("0001") + QStringLiteral(" or esmirec(") + bank + QStringLiteral(",cod_banca)=") + d.Q("si") +
           QStringLiteral(")))");
}

void exportGrid(gvb::ui::Grid& grid, const TfrmData& d, const QStringList& codes) {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Ventas Global Sistemas Consolidados ");
    o.businessDate = d.SDate();
    // Columns A and B from row 2 down, plus each caller's ranges, are sent as text; for example
    // codes {"G2:G"} gives {"A2:B", "G2:G"}.
    o.textRanges = QStringList{QStringLiteral("A2:B")} + codes;
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(grid, o);
}

SystemChoice::SystemChoice(TForm* form) {
    // Both widgets are children of form, which owns them; SystemChoice keeps only the pointers.
    ajustes = gvb::ui::named(new QComboBox(form), QStringLiteral("ajustes"));
    elid = gvb::ui::named(new QLabel(form), QStringLiteral("elid"));
    elid->hide();
    // The combo's own change signal stands for a user's choice: take() sets elid before the
    // handler runs, so the handler already sees the new id().
    form->on(ajustes, &QComboBox::currentIndexChanged, [this](int index) {
        take(index);
        if (handler_) handler_();
    });
}

bool SystemChoice::fill(TfrmData& d, const QString& code, Start start) {
    // The blocker lasts the whole fill, so clearing and refilling the combo and the final take()
    // never reach the choice handler.
    const QSignalBlocker quiet(ajustes);
    ajustes->clear();
    Memo1.clear();
    // The combo entries, Memo1 and owners must stay index-aligned, so all three are emptied
    // together.
    owners.clear();
    elid->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, offerStatement(d, code));
    // On a failed read the lists stay empty and elid blank, so chosen() is false afterwards.
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    if (start == Start::All) {
        ajustes->addItem(gvb::scope::kAllItem);
        Memo1 << gvb::scope::kAllItem;
        owners << QString();
    }
    gvb::fillCombo(*ajustes, *r.query(), [this](gvb::Query& q) {
        Memo1 << q.FieldByName("id").AsString();
        owners << q.FieldByName("cod_banca").AsString();
        return q.FieldByName("nombre").AsString().toUpper();
    });
    take(start == Start::Nothing ? -1 : 0);
    return true;
}

void SystemChoice::take(int index) {
    // The index is set only when it differs, and with signals blocked, so a call coming from
    // currentIndexChanged does not re-enter itself.
    if (ajustes->currentIndex() != index) {
        const QSignalBlocker quiet(ajustes);
        ajustes->setCurrentIndex(index);
    }
    // Any index outside Memo1, such as -1, leaves elid empty.
    elid->setText(index >= 0 && index < Memo1.size() ? Memo1[index] : QString());
}

QString SystemChoice::id() const { return elid->text(); }

bool SystemChoice::all() const { return id() == gvb::scope::kAllItem; }

// With no current entry the name is empty rather than whatever text the combo holds.
QString SystemChoice::name() const { return ajustes->currentIndex() < 0 ? QString() : ajustes->currentText(); }

QString SystemChoice::owner() const {
    const int i = ajustes->currentIndex();
    return i >= 0 && i < owners.size() ? owners[i] : QString();
}

}  // namespace gvb::othersys
