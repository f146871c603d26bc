#include "prizes/PrizeLoading.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Grid.h"
#include "platform/KeyFilter.h"

#include <QPointer>

#include <memory>

namespace gvb::prizes {

ui::Grid* drawGrid(TForm* form, const DrawGrid& spec) {
    using ui::ColumnKind;
    using ui::GridColumn;
    auto* grid = ui::named(new ui::Grid(form), QStringLiteral("Tabla"));
    grid->setRowSelect(false);
    std::vector<GridColumn> columns;
    if (spec.mark) columns.push_back({"marca", "Marca", ColumnKind::CheckBox, 50});
    columns.insert(columns.end(), {
        {"l", "Loteria", ColumnKind::Text, 150},
        GridColumn("num", "Nro", ColumnKind::Text, 70).asEditable().withMaxLength(spec.numberLength).unsortable(),
        GridColumn(spec.signColumn, "Signo", ColumnKind::List, 150).asEditable().unsortable(),
        {"fecha_pre", "Fecha Pre.", ColumnKind::Text, 90},
        {"hora_pre", "Hora Pre.", ColumnKind::Text, 80},
        {"veces", "Veces Pre.", ColumnKind::Text, 70},
        {"signo", "signo", ColumnKind::Text, 0, {}, false},
        {"hora", "hora", ColumnKind::Text, 0, {}, false},
        {"premiado", "Premiado", ColumnKind::Text, 70},
        {spec.lastHidden, "", ColumnKind::Text, 0, {}, false},
    });
    grid->SetColumns(columns);
    // Every key typed into the grid passes the number filter; a refused key is dropped.
    ui::KeyFilter keys([](QChar c) { return TfrmData::SoloNro(c).isEmpty(); }, ui::KeyFilter::Drop);
    grid->Columns(QStringLiteral("num")).setKeyFilter(&keys);
    grid->Columns(spec.signColumn).setKeyFilter(&keys);
    grid->setEditCheck([accept = spec.accept](int col, int row, QString& text) {
        bool accepted = true;
        ui::guarded([&] { accepted = accept(col, row, text); });
        return accepted;
    });
    return grid;
}

const QStringList& zodiacSigns() {
    static const QStringList l{"ARI", "TAU", "GEM", "CAN", "LEO", "VIR", "LIB", "ESC", "SAG", "CAP", "ACU", "PIC"};
    return l;
}

const QStringList& caSigns() {
    static const QStringList l{"Ca2", "Ca1", "CaM"};
    return l;
}

bool mayLoadResults(TfrmData& d, const QDate& fecha) {
    if (fecha > d.SDate()) {
        ShowMessage(QStringLiteral(" No Puede Premiar Fechas superiores..."));
        return false;
    }
    const Outcome r = d.select(Retry::Read, d.Query1,
                               QStringLiteral("SELECT fecha_pre FROM datos_banca where codigo_ban=") + d.Q(d.BDBANCA));
    if (!r) {
        showFailure(r);
        return false;
    }
    const QDate closed = r.query()->IsEmpty() || r.query()->FieldByName(QStringLiteral("fecha_pre")).IsNull()
                             ? QDate()
                             : r.query()->FieldByName(QStringLiteral("fecha_pre")).AsDate();
    d.Query1->Close();
    if (closed.isValid() && fecha <= closed &&
        !Confirm(QStringLiteral("Advertencia"),
                 QStringLiteral("Para la fecha indicada ya se realizo el cierre de la premiación,") + QChar(u'\r') +
                     QStringLiteral("los cambios a los premios produciran cambios en la administracion") + QChar(u'\r') +
                     QStringLiteral("¿Esta Seguro de continuar?")))
        return false;
    return true;
}

namespace {

// The message of each answer but 'X'; the outcome it counts as.
LoadOutcome answered(const QString& premia, const QString& lottery) {
    if (premia == u"X") return LoadOutcome::Loaded;
    if (premia == u"H")
        ShowMessage(QStringLiteral("Existe un problema con la hora de premiacion en el sorteo..."));
    else if (premia == u"F")
        ShowMessage(QStringLiteral("Esta fuera del rango de fechas de premiacion"));
    else if (premia == u"L")
        ShowMessage(QStringLiteral("Loteria  ") + lottery + QStringLiteral("  no juega este dia o no esta Cerrada..."));
    else if (premia == u"A")
        ShowMessage(QStringLiteral("No tiene permiso para premiar..."));
    else if (premia == u"N")
        ShowMessage(QStringLiteral("Numero o signo invalido para la Loteria  ") + lottery + QStringLiteral("..."));
    else
        ShowMessage(QStringLiteral("No se pudo premiar la Loteria  ") + lottery + QStringLiteral("..."));
    return LoadOutcome::NotLoaded;
}

SqlArgs premiunArgs(TfrmData& d, const QString& date, const QString& lottery, const QString& number,
                    const QString& sign) {
    return {date, lottery, number, sign, d.cheuser2, d.BDBANCA, d.BDID};
}

QString cellText(const std::vector<db::ResultSet>& results, std::size_t set) {
    if (results.size() <= set || results[set].rows.empty() || results[set].rows[0].empty() || !results[set].rows[0][0])
        return {};
    return QString::fromStdString(*results[set].rows[0][0]);
}

// A late result whose settlement would carry a code's balance out of its range sets that code aside
// and settles every other one: the codes come back in @acc_fuera_codigos of the connection.
void showSetAside(const QString& codes) {
    if (!codes.isEmpty())
        ShowMessage(QStringLiteral("Cuentas fuera del rango admitido, sin recalcular (quedan en la auditoria): ") + codes);
}

}  // namespace

LoadOutcome loadResult(TfrmData& d, const QString& date, const QString& lottery, const QString& number,
                       const QString& sign) {
    const Outcome r = d.function(Retry::Write, d.Query1, QStringLiteral("b_premiun"),
                                 premiunArgs(d, date, lottery, number, sign), QStringLiteral("premia"));
    if (!r) {
        showFailure(r);
        return LoadOutcome::Stop;
    }
    const QString premia = r.value(QStringLiteral("premia"));
    d.Query1->Close();
    const LoadOutcome o = answered(premia, lottery);
    if (o == LoadOutcome::Loaded) {
        const Outcome fuera = d.select(Retry::Read, d.Query1,
                                       QStringLiteral("SELECT IFNULL(@acc_fuera_codigos, '') AS fuera"));
        if (fuera) showSetAside(fuera.value(QStringLiteral("fuera")));
        d.Query1->Close();
    }
    return o;
}

void loadResultInBackground(TfrmData& d, const QString& date, const QString& lottery, const QString& number,
                            const QString& sign, std::function<void(LoadOutcome outcome, int kept)> done) {
    // b_premiun leaves the count of paid prizes it kept in @b_pre_conservados of its connection: both
    // statements run on the one connection of the query thread, in order.
    const auto quote = [&d](const QString& v) { return d.Q(v); };
    const QString load =
        functionText(QStringLiteral("b_premiun"), premiunArgs(d, date, lottery, number, sign), QStringLiteral("premia"), quote);
    RunStatementsWithWait(
        QStringLiteral("Premiando ") + lottery + QStringLiteral("..."), d.connectParams(),
        {load.toStdString(), "SELECT @b_pre_conservados AS conservados", "SELECT IFNULL(@acc_fuera_codigos, '') AS fuera"},
        [done, lottery](std::vector<db::ResultSet>& results) {
            const LoadOutcome o = answered(cellText(results, 0), lottery);
            if (o == LoadOutcome::Loaded) showSetAside(cellText(results, 2));
            done(o, o == LoadOutcome::Loaded ? cellText(results, 1).toInt() : 0);
        },
        [done](const Outcome& failure) {
            showFailure(failure);
            done(LoadOutcome::Stop, 0);
        });
}

std::optional<RowDraw> rowDraw(ui::Grid& grid, int row, const QString& signColumn) {
    RowDraw r;
    r.signo = grid.text(QStringLiteral("signo"), row);
    r.lottery = grid.text(QStringLiteral("l"), row);
    if (r.signo == u"NO") grid.Cells(signColumn, row) = QString();
    r.number = grid.text(QStringLiteral("num"), row);
    if (r.number.isEmpty()) {
        ShowMessage(QStringLiteral("Para ") + r.lottery +
                    QStringLiteral(" debe especificarse el numero, por favor corrigalo e intente de nuevo"));
        return std::nullopt;
    }
    r.sign = grid.text(signColumn, row);
    if (r.signo == u"SI" && r.sign.isEmpty()) {
        ShowMessage(QStringLiteral("Para ") + r.lottery +
                    QStringLiteral(" debe especificarse el signo, por favor corrigalo e intente de nuevo"));
        return std::nullopt;
    }
    return r;
}

namespace {

struct WalkState {
    TfrmData* d = nullptr;
    QPointer<ui::Grid> grid;
    QPointer<QObject> owner;
    ResultWalk walk;
    bool ticked = false, loaded = false;
    int kept = 0;
};

void walkFrom(const std::shared_ptr<WalkState>& st, int row) {
    if (!st->owner || !st->grid) return;
    ui::Grid& grid = *st->grid;
    for (; row < grid.RowCount(); ++row) {
        if (!st->walk.takes(row)) continue;
        st->ticked = true;
        const std::optional<RowDraw> draw = rowDraw(grid, row, st->walk.signColumn);
        if (!draw) return st->walk.finished(false, st->ticked, st->loaded, st->kept);
        loadResultInBackground(*st->d, st->walk.date, draw->lottery, st->walk.numberToSend(*draw), draw->sign,
                               [st, row](LoadOutcome outcome, int kept) {
                                   if (!st->owner || !st->grid) return;
                                   if (outcome == LoadOutcome::Stop)
                                       return st->walk.finished(false, st->ticked, st->loaded, st->kept);
                                   if (outcome == LoadOutcome::Loaded) {
                                       st->grid->Cells(QStringLiteral("premiado"), row) = QStringLiteral("X");
                                       st->grid->viewport()->update();
                                       st->loaded = true;
                                       st->kept += kept;
                                   }
                                   walkFrom(st, row + 1);
                               });
        return;
    }
    st->walk.finished(true, st->ticked, st->loaded, st->kept);
}

}  // namespace

void walkResults(TfrmData& d, ui::Grid& grid, QObject* owner, ResultWalk walk) {
    auto st = std::make_shared<WalkState>();
    st->d = &d;
    st->grid = &grid;
    st->owner = owner;
    st->walk = std::move(walk);
    walkFrom(st, 0);
}

}  // namespace gvb::prizes
